// Icon buttons in a real window: a flat tool button keeps its icon visible when
// the pointer is over it, while it is pressed, and after its menu has closed;
// then no highlight stays on it. The pixels are those of the X server's screen.

#include "app/calendarApp.h"
#include "widgets/appIcons.h"
#include "screenFixture.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

const QColor kPurple = QColor::fromRgba(0xFF800080);
const QColor kLight = QColor::fromRgba(0xFFFAFAFA);

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of the icon's box that show the icon's colour, and those that show
// something else than both the icon and the background.
struct Census
{
    int icon = 0;
    int background = 0;
    int other = 0;
};

Census census(const QImage &image, const QColor &icon, const QColor &background)
{
    Census c;
    const QRect box(image.width() / 2 - 12, image.height() / 2 - 12, 24, 24);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, icon) < 40)
                ++c.icon;
            else if (distance(pixel, background) < 40)
                ++c.background;
            else
                ++c.other;
        }
    }
    return c;
}

} // namespace

class TestIconButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void iconStaysVisible_data();
    void iconStaysVisible();
    void noHighlightStaysAfterItsMenu_data();
    void noHighlightStaysAfterItsMenu();

private:
    void build(bool darkBar);

    std::unique_ptr<QWidget> m_window;
    QToolButton *m_buttons[2] = {nullptr, nullptr}; // on the light form, on the purple bar
    QToolButton *m_button = nullptr;
    QColor m_icon;
    QColor m_background;
};

void TestIconButtons::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CalendarApp::applyApplicationSettings(); // the program's style and palette
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 240);
    auto *column = new QVBoxLayout(m_window.get());
    for (const bool dark : {false, true}) {
        auto *bar = new QWidget;
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, dark ? kPurple : kLight);
        bar->setPalette(palette);
        bar->setFixedHeight(56);
        auto *row = new QHBoxLayout(bar);
        auto *button = new QToolButton;
        // Made as the screens make theirs: a flat button with an icon of one colour.
        button->setIcon(appIcon(QStringLiteral("download"), dark ? QColor(Qt::white) : QColor(0x45, 0x45, 0x45)));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setFixedSize(48, 48);
        row->addWidget(button);
        row->addStretch(1);
        column->addWidget(bar);
        m_buttons[dark] = button;
    }
    column->addStretch(1);
    QVERIFY(ScreenFixture::showActive(m_window.get()));
}

void TestIconButtons::init()
{
    // The pointer rests on the window, away from the buttons.
    QWidget *away = m_window.get();
    const QPoint corner(away->width() - 10, away->height() - 10);
    QCursor::setPos(away->mapToGlobal(corner));
    QTest::mouseMove(away, corner);
    QTRY_VERIFY(!m_buttons[0]->underMouse() && !m_buttons[1]->underMouse());
}

void TestIconButtons::cleanup()
{
    if (m_button && m_button->menu()) {
        delete m_button->menu();
        m_button->setPopupMode(QToolButton::DelayedPopup);
    }
    m_button = nullptr;
}

void TestIconButtons::build(bool darkBar)
{
    m_button = m_buttons[darkBar];
    m_background = darkBar ? kPurple : kLight;
    m_icon = darkBar ? QColor(Qt::white) : QColor(0x45, 0x45, 0x45);
}

void TestIconButtons::iconStaysVisible_data()
{
    QTest::addColumn<bool>("darkBar");
    QTest::addColumn<QString>("state");
    QTest::newRow("purple bar, at rest") << true << "rest";
    QTest::newRow("purple bar, under the pointer") << true << "hovered";
    QTest::newRow("purple bar, pressed") << true << "pressed";
    QTest::newRow("light form, under the pointer") << false << "hovered";
    QTest::newRow("light form, pressed") << false << "pressed";
}

void TestIconButtons::iconStaysVisible()
{
    QFETCH(bool, darkBar);
    QFETCH(QString, state);
    build(darkBar);
    if (state != QLatin1String("rest")) {
        QVERIFY(ScreenFixture::movePointerOnto(m_button));
    }
    if (state == QLatin1String("pressed"))
        m_button->setDown(true);
    const QImage image = ScreenFixture::grabFromScreen(m_button);
    const Census c = census(image, m_icon, m_background);
    m_button->setDown(false);
    const QString seen = QStringLiteral("icon %1, background %2, other %3").arg(c.icon).arg(c.background).arg(c.other);
    // The icon shows, and around it the bar's colour (under a light highlight at most).
    QVERIFY2(c.icon >= 40, qPrintable(seen));
    QVERIFY2(c.background + c.other >= 200, qPrintable(seen));
    // What is not the icon stays close to the bar's colour: no light panel hides a white icon.
    const QColor corner = image.pixelColor(image.width() / 2 - 11, image.height() / 2 - 11);
    QVERIFY2(distance(corner, m_icon) > 120, qPrintable(seen + QStringLiteral(", corner ") + corner.name()));
}

void TestIconButtons::noHighlightStaysAfterItsMenu_data()
{
    QTest::addColumn<bool>("darkBar");
    QTest::newRow("purple bar") << true;
    QTest::newRow("light form") << false;
}

void TestIconButtons::noHighlightStaysAfterItsMenu()
{
    QFETCH(bool, darkBar);
    build(darkBar);
    auto *menu = new QMenu(m_window.get());
    QAction *chosen = menu->addAction(QStringLiteral("Sophie"));
    menu->addAction(QStringLiteral("Tous"));
    m_button->setMenu(menu);
    m_button->setPopupMode(QToolButton::InstantPopup);
    const QImage atRest = ScreenFixture::grabFromScreen(m_button);

    QVERIFY(ScreenFixture::chooseFromMenuWithPointer(m_button, menu, chosen));
    // The pointer is gone from the button: it shows as at rest, its icon visible.
    QTRY_VERIFY(!m_button->underMouse());
    const QImage after = ScreenFixture::grabFromScreen(m_button);
    const Census c = census(after, m_icon, m_background);
    QVERIFY2(c.icon >= 40, qPrintable(QStringLiteral("icon %1").arg(c.icon)));
    const QColor corner = after.pixelColor(after.width() / 2 - 14, after.height() / 2 - 14);
    QVERIFY2(distance(corner, m_background) < 12, qPrintable(corner.name()));
    QCOMPARE(after, atRest);
}

QTEST_MAIN(TestIconButtons)
#include "tst_iconButtons.moc"
