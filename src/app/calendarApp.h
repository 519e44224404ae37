#pragma once

#include "widgets/appStyle.h"
#include "widgets/navigation.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QTranslator;

// The application shell: the program's title, theme and locale, and the window
// whose first page is the start-up screen (WelcomePage).
//
// - title "Vostrel", the window icon of the program;
// - theme: primary colour 0xFF800080, accent 0xFF39C9BB, the same look on every
//   platform (the Fusion style with the theme's palette);
// - French (Canada), fr_CA, as the only locale, with Qt's own French texts for its
//   standard dialogs (qtbase_fr.qm from Qt's translations folder);
// - every way out asks the editors with unsaved edits first: the window's close
//   and quit, a termination signal (SIGTERM, SIGHUP, SIGINT: the window's
//   close), the desktop session's end (the session manager's commit request).
class CalendarApp : public QObject
{
    Q_OBJECT
public:
    static inline const QColor kPrimaryColor = kThemePrimaryColor;
    static inline const QColor kAccentColor = kThemeAccentColor;
    static constexpr auto kTitle = "Vostrel";

    // Applies the program-wide settings (once) and builds the window with the
    // start-up screen as its home page. The window is not shown yet.
    explicit CalendarApp(QObject *parent = nullptr);
    ~CalendarApp() override;

    Navigator *window() const { return m_window; }
    void show();

    // The program-wide settings alone: name, style, palette, font, locale and
    // the French texts of Qt. Safe to call more than once.
    static void applyApplicationSettings();
    // Whether Qt's French texts are installed.
    static bool qtTranslationsLoaded();

    // The whole program: the shell, its event loop, and on quitting the wait for
    // the account key's write (so that the next start finds it).
    static int run(int argc, char **argv);

private:
    void showSessionOnlyNotice();

    QPointer<Navigator> m_window;
};
