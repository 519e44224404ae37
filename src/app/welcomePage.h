#pragma once

#include "widgets/navigation.h"

#include <optional>

class LoadingOverlay;
struct AccountKeyRead;

// The start-up screen: a waiting page that reads the stored account key and
// sends the user on. With no key (or one that cannot be recovered) it gives way to
// the sign-in screen, which becomes the only page; with a key, even an empty one, it opens the main
// screen with that key, and on every platform but Windows it closes itself first.
// It is also the page that sign-out opens.
class WelcomePage : public Page
{
    Q_OBJECT
public:
    explicit WelcomePage(QWidget *parent = nullptr);

    bool hasReadStore() const { return m_readDone; }

    static constexpr auto kWaitingText = "Vostrel chargement en cours ...";
    static inline const QColor kBackground = QColor::fromRgba(0xFF940C4B);

Q_SIGNALS:
    void storeRead();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadSharedPref();
    void onKeyRead(const AccountKeyRead &read);

    LoadingOverlay *m_overlay;
    std::optional<QString> m_storedKey;
    bool m_waitForFirstFrame = false;
    bool m_readStarted = false;
    bool m_readDone = false;
};
