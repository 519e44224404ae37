#pragma once

#include "service/serviceClient.h"
#include "widgets/navigation.h"

#include <optional>

class LoadingOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
struct AccountKeyRead;
struct ServiceAnswer;

// The sign-in screen: the e-mail address ("courriel") and the password ("mot de
// passe") go to "validateLicenseKeyAndOptions.php"; the account key that comes
// back is stored protected under "licenseKey" and the main screen opens with it.
//
// `fromStart` is true when the start-up screen opens it, false when the main screen
// does after a refused session. Opened from the start-up screen with a key stored,
// it goes on to the main screen at once; opened by the main screen it waits for the
// user even though the refused key is still stored.
//
// The sign-in screen is a root: its openers push it as the only page
// (Navigator::pushAsRoot), so that back leads nowhere from it.
//
// Neither the e-mail address nor the password is stored or logged.
class LoginPage : public Page
{
    Q_OBJECT
public:
    explicit LoginPage(bool fromStart, QWidget *parent = nullptr);

    bool fromStart() const { return m_fromStart; }
    bool isLoading() const { return m_loading; }

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *connexionButton() const { return m_submit; }
    QPushButton *privacyLink() const { return m_privacyLink; }

    // productPagesBaseUrl + "/terms.html"
    static QString termsUrl();

    static constexpr auto kScript = "validateLicenseKeyAndOptions.php";
    static constexpr auto kRefusedMessage = "ÉCHEC D'AUTHENTIFICATION";
    static constexpr auto kRefusedButton = "Fermer";
    // What a sign-in without a usable answer says: no answer, a status other
    // than 200 with its code, or an answer without the account key.
    static QString signInFailureText(ServiceAnswer answer);
    static constexpr auto kIncompleteAnswerText = "Réponse inattendue du service. Réessayez.";
    static constexpr auto kLinkFailedText = "Impossible d'ouvrir la page des politiques de confidentialité.";
    static inline const QColor kBackground = QColor::fromRgba(0xFF94004A);

Q_SIGNALS:
    // The sign-in exchange has been handled (refused, failed or accepted).
    void signInFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadSharedPref();
    void onKeyRead(const AccountKeyRead &read);
    void getData_validateLicenseKey();
    void onSignInAnswer(const ServiceAnswer &answer);
    void openMainScreen(const QString &accountKey);
    void setLoading(bool loading);
    void openTerms();
    QPushButton *_submitButton();

    bool m_fromStart;
    bool m_loading = false;
    bool m_signInStarted = false;
    std::optional<QString> m_storedKey;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_privacyLink = nullptr;
    QWidget *m_proportionalSpace = nullptr;
    LoadingOverlay *m_overlay = nullptr;
};
