/*
 * The sign-in screen. It builds a scrolled column holding a splash image, the e-mail and password
 * fields, a privacy link and the "Connexion" button. Opened from the start, it also reads the
 * stored account key and goes straight to the main screen when one is found. A sign-in posts the
 * typed fields and checks the answer's status and refusal text. It then takes the account key from
 * the '~'-separated answer, stores it, and replaces this page with the main screen. `m_loading`
 * stops a second send while one is out, and `m_signInStarted` stops a late key read from
 * navigating over a sign-in.
 */
#include "app/loginPage.h"

#include "app/mainScreenFactory.h"
#include "platform/appSettings.h"
#include "platform/platform.h"
#include "platform/secretStore.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "widgets/appStyle.h"
#include "widgets/dialogs.h"
#include "widgets/loadingOverlay.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 20;
constexpr int kSplashHeight = 200;
// Share of the page's height given to the spacer above the button on top of kFixedSpace: an 800 px
// tall page gets qRound(800 × 0.055) = 44 px, plus 20 fixed.
constexpr double kSpaceShareOfHeight = 0.055;
constexpr int kFixedSpace = 20;
// The answer field that holds the account key, counted from 0.
constexpr int kAccountKeyField = 5;

// White bold caption placed above each input, with no indent so it lines up with the field's left
// edge.
QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setIndent(0);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 15px; font-weight: bold;"
                                        " background: transparent; padding: 10px 0px 6px 0px; }"));
    return label;
}

// White rounded input, at least 48 px high; `name` becomes its object name, and the selection
// takes the theme accent colour.
QLineEdit *filledField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setMinimumHeight(48);
    field->setStyleSheet(QStringLiteral(
        "QLineEdit { background: white; color: rgba(0, 0, 0, 222); border: none; border-radius: 4px;"
        " padding: 0px 12px; font-size: 16px; selection-background-color: %1;"
        " lineedit-password-character: 8226; }")
                             .arg(kThemeAccentColor.name()));
    return field;
}

// A missing resource gives back the null pixmap untouched. Otherwise the image is scaled in device
// pixels and tagged with the ratio: at ratio 2 it is 400 px tall but draws 200 logical px, the
// label's fixed height.
QPixmap splashPixmap(qreal devicePixelRatio)
{
    QPixmap splash(QStringLiteral(":/images/splash.png"));
    if (splash.isNull())
        return splash;
    QPixmap scaled = splash.scaledToHeight(qRound(kSplashHeight * devicePixelRatio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

} // namespace

// `fromStart` decides whether the stored account key is read, and so whether the page may skip
// itself.
LoginPage::LoginPage(bool fromStart, QWidget *parent)
    : Page(parent)
    , m_fromStart(fromStart)
{
    setObjectName(QStringLiteral("loginPage"));
    setStyleSheet(QStringLiteral("LoginPage { background: %1; }").arg(kBackground.name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    // The stretches added before the splash and after the button share the spare height, so the
    // content sits centred vertically and scrolls once the window is shorter than it.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("loginColumn"));
    column->setAutoFillBackground(false);
    column->setStyleSheet(QStringLiteral("#loginColumn { background: transparent; }"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(0);
    layout->addStretch(1);

    auto *splash = new QLabel(column);
    splash->setObjectName(QStringLiteral("splash"));
    splash->setAlignment(Qt::AlignCenter);
    splash->setFixedHeight(kSplashHeight);
    splash->setPixmap(splashPixmap(devicePixelRatioF()));
    splash->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    layout->addWidget(splash);

    layout->addWidget(fieldLabel(QStringLiteral("courriel"), column));
    m_email = filledField(QStringLiteral("courriel"), column);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(m_email);

    layout->addWidget(fieldLabel(QStringLiteral("mot de passe"), column));
    m_password = filledField(QStringLiteral("motDePasse"), column);
    // Shown as "•"; a password field lets its text be pasted and selected, never
    // copied, cut or dragged out.
    m_password->setEchoMode(QLineEdit::Password);
    // The page filters the password field's keys so that its cut and copy shortcuts do nothing
    // (see eventFilter).
    m_password->installEventFilter(this);
    layout->addWidget(m_password);

    m_privacyLink = new QPushButton(QStringLiteral("Politiques de confidentialités"), column);
    m_privacyLink->setObjectName(QStringLiteral("privacyLink"));
    m_privacyLink->setFlat(true);
    m_privacyLink->setCursor(Qt::PointingHandCursor);
    m_privacyLink->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 13px; text-decoration: underline; border: none;"
        " background: transparent; padding: 8px 0px; }"
        "QPushButton:focus { color: %1; }")
                                     .arg(kThemeAccentColor.name()));
    connect(m_privacyLink, &QPushButton::clicked, this, &LoginPage::openTerms);
    layout->addWidget(m_privacyLink, 0, Qt::AlignRight);

    // Starts 0 px high; resizeEvent gives it its share of the page's height.
    m_proportionalSpace = new QWidget(column);
    m_proportionalSpace->setFixedHeight(0);
    layout->addWidget(m_proportionalSpace);
    layout->addSpacing(kFixedSpace);

    m_submit = _submitButton();
    layout->addWidget(m_submit);
    layout->addStretch(1);
    scroll->setWidget(column);

    // Enter in either field signs in, as the button does.
    connect(m_email, &QLineEdit::returnPressed, this, &LoginPage::getData_validateLicenseKey);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPage::getData_validateLicenseKey);

    m_overlay = new LoadingOverlay(this, LoadingOverlay::Look::HalfWhite);
    // Focus given to the page lands in the e-mail field.
    setFocusProxy(m_email);

    if (m_fromStart)
        loadSharedPref();
}

// Built without a parent: adding it to the layout places it in the column. A click starts the
// sign-in, as Enter in either field does.
QPushButton *LoginPage::_submitButton()
{
    auto *button = new QPushButton(QStringLiteral("Connexion"));
    button->setObjectName(QStringLiteral("connexion"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(52);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 20px; border: none; border-radius: 5px;"
        " background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #39c9bb, stop: 1 #009688); }"
        "QPushButton:pressed { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0,"
        " stop: 0 #2fb3a6, stop: 1 #00796b); }"
        "QPushButton:focus { border: 2px solid white; }"));
    connect(button, &QPushButton::clicked, this, &LoginPage::getData_validateLicenseKey);
    return button;
}

QString LoginPage::termsUrl()
{
    return AppSettings::instance().productPagesBaseUrl + QStringLiteral("/terms.html");
}

// Recomputes the proportional spacer from the new page height at each resize, so the gap above the
// button follows the window.
void LoginPage::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    m_proportionalSpace->setFixedHeight(qRound(event->size().height() * kSpaceShareOfHeight));
}

bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's password field already copies nothing, and its menu offers neither copy
    // nor cut; but its cut shortcut still deletes the selection. Both shortcuts do
    // nothing here.
    if (watched == m_password
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)) {
            // Accepting the ShortcutOverride keeps the window's shortcut from firing and sends the
            // keys on as a key press. That press is then eaten (true) before the line edit sees
            // it, so nothing is cut or copied.
            key->accept();
            return event->type() == QEvent::KeyPress;
        }
    }
    return Page::eventFilter(watched, event);
}

void LoginPage::openTerms()
{
    if (!launchURL(termsUrl()))
        showFailureAlert(this, QString::fromUtf8(kLinkFailedText));
}

// The read answers later through onKeyRead, and only while this page lives as the context.
void LoginPage::loadSharedPref()
{
    AccountKeyStore::instance().read(this, [this](const AccountKeyRead &read) { onKeyRead(read); });
}

// The key is kept even when it is not used here.
void LoginPage::onKeyRead(const AccountKeyRead &read)
{
    if (read.found())
        m_storedKey = read.key;
    // A sign-in under way has the last word.
    if (!m_storedKey || !m_fromStart || m_signInStarted || isClosing())
        return;
    Navigator *nav = navigator();
    if (!nav)
        return;
    const QString key = *m_storedKey;
    // Outside Windows the login page leaves the stack before the main screen is pushed; on Windows
    // it stays beneath it. The navigator is fetched first because the page is being closed.
    if (!Platform::isWindows())
        closePage();
    if (Page *mainScreen = createMainScreen(key))
        nav->push(mainScreen);
}

// Drives the overlay and the flag that guards against a second send.
void LoginPage::setLoading(bool loading)
{
    m_loading = loading;
    m_overlay->setActive(loading);
    update();
}

void LoginPage::getData_validateLicenseKey()
{
    // A click plus Enter, or a page being closed, sends nothing more while a request is out.
    if (m_loading || isClosing())
        return;
    // Never cleared: from here a stored key read that answers late no longer opens the main
    // screen.
    m_signInStarted = true;
    setLoading(true);
    // Sent exactly as typed: no trimming, no check that they are filled in.
    const FormFields fields = {
        {QStringLiteral("license"), QString()},
        {QStringLiteral("username"), m_email->text()},
        {QStringLiteral("password"), m_password->text()},
    };
    ServiceClient::instance().post(QLatin1String(kScript), fields, this,
                                   [this](const ServiceAnswer &answer) { onSignInAnswer(answer); });
}

// Takes the answer by copy because decodeAnswerText changes it. No answer or a timeout gives the
// no-answer text, and a status other than 200 gives the status text. A 200 whose text could not be
// read counts as incomplete.
QString LoginPage::signInFailureText(ServiceAnswer answer)
{
    if (!answer.answered || answer.timedOut)
        return QString::fromUtf8(kNoAnswerText);
    // A gateway's or the service's error: said with its code.
    if (answer.status != 200) {
        decodeAnswerText(answer);
        return unexpectedStatusText(QStringLiteral("la connexion"), answer);
    }
    return QString::fromUtf8(kIncompleteAnswerText);
}

// Each failure path clears loading, alerts, emits signInFinished and leaves the page open for
// another try. Only success navigates.
void LoginPage::onSignInAnswer(const ServiceAnswer &answer)
{
    // The status first: only the service's own answer (200) can refuse the
    // password or give the key; a gateway's error page that holds "error" is no
    // refusal.
    const std::optional<QString> text = plainTextAnswer(answer, StatusCheck::Require200);
    if (!text) {
        setLoading(false);
        showFailureAlert(this, signInFailureText(answer));
        Q_EMIT signInFinished();
        return;
    }
    if (actionAnswerFailed(*text)) {
        setLoading(false);
        showSimpleAlert(this, QString(), QString::fromUtf8(kRefusedMessage), QLatin1String(kRefusedButton));
        Q_EMIT signInFinished();
        return;
    }
    // "a~b~c~d~e~K" splits into 6 fields and index 5 gives "K". An answer of 5 fields or fewer has
    // no key.
    const QStringList fields = text->split(QLatin1Char('~'));
    if (fields.size() <= kAccountKeyField) {
        // No account key in it: nothing is stored, the screen stays for another try.
        setLoading(false);
        showFailureAlert(this, QString::fromUtf8(kIncompleteAnswerText));
        Q_EMIT signInFinished();
        return;
    }
    const QString accountKey = fields.at(kAccountKeyField);
    AccountKeyStore::instance().write(accountKey); // not waited for
    setLoading(false);
    Q_EMIT signInFinished();
    openMainScreen(accountKey);
}

// The navigator is taken before closePage; without one the page still closes but nothing is
// pushed.
void LoginPage::openMainScreen(const QString &accountKey)
{
    Navigator *nav = navigator();
    closePage();
    if (!nav)
        return;
    if (Page *mainScreen = createMainScreen(accountKey))
        nav->push(mainScreen);
}
