// The loading overlay in a real window: turned on and off while the widget it
// covers is hidden (a tab not shown), who holds the keyboard focus, and what
// each look draws.
#include "widgets/loadingOverlay.h"
#include "screenFixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with two tabs, a field on each; the overlay covers the second tab.
struct TwoTabs
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QTabWidget *tabs = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    LoadingOverlay *overlay = nullptr;

    explicit TwoTabs(LoadingOverlay::Look look = LoadingOverlay::Look::Dimmed)
    {
        auto *column = new QVBoxLayout(window.get());
        tabs = new QTabWidget;
        column->addWidget(tabs);
        for (QLineEdit **edit : {&first, &second}) {
            auto *page = new QWidget;
            page->setAutoFillBackground(true);
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, QColor(100, 100, 100));
            page->setPalette(palette);
            auto *pageColumn = new QVBoxLayout(page);
            *edit = new QLineEdit;
            pageColumn->addWidget(*edit);
            pageColumn->addStretch(1);
            tabs->addTab(page, QStringLiteral("page"));
        }
        overlay = new LoadingOverlay(tabs->widget(1), look);
        window->resize(400, 300);
    }
};

QColor shownAt(QWidget *widget, const QPoint &point)
{
    QWidget *window = widget->window();
    const QImage image = window->grab().toImage();
    return image.pixelColor(widget->mapTo(window, point) * window->devicePixelRatioF());
}

} // namespace

class TestLoadingOverlay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onAndOffWhileHidden_data();
    void onAndOffWhileHidden();
    void focusOnlyWhileShown();
    void looks_data();
    void looks();
};

void TestLoadingOverlay::onAndOffWhileHidden_data()
{
    QTest::addColumn<QString>("steps"); // "on", "off", "show" (its tab), "hide" (the other tab)
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("visible"); // with its tab shown at the end
    QTest::newRow("on and off hidden") << "on off show" << false << false;
    QTest::newRow("on hidden") << "on show" << true << true;
    QTest::newRow("on shown, off hidden") << "show on hide off show" << false << false;
    QTest::newRow("on hidden, off shown") << "on show off" << false << false;
    QTest::newRow("on, off, on hidden") << "on off on show" << true << true;
}

void TestLoadingOverlay::onAndOffWhileHidden()
{
    QFETCH(QString, steps);
    QFETCH(bool, active);
    QFETCH(bool, visible);
    TwoTabs screen;
    QVERIFY(ScreenFixture::showActive(screen.window.get()));
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("on"))
            screen.overlay->setActive(true);
        else if (step == QLatin1String("off"))
            screen.overlay->setActive(false);
        else
            screen.tabs->setCurrentIndex(step == QLatin1String("show") ? 1 : 0);
    }
    screen.tabs->setCurrentIndex(1);
    QCOMPARE(screen.overlay->isActive(), active);
    QCOMPARE(screen.overlay->isVisible(), visible);
}

void TestLoadingOverlay::focusOnlyWhileShown()
{
    TwoTabs screen;
    QVERIFY(ScreenFixture::showActive(screen.window.get()));
    QWindow *window = screen.window->windowHandle();
    screen.first->setFocus();
    QTRY_VERIFY(screen.first->hasFocus());

    // On behind the tab not shown: the field keeps the focus and its keys.
    screen.overlay->setActive(true);
    QVERIFY(screen.first->hasFocus());
    QTest::keyClick(window, 'a');
    QCOMPARE(screen.first->text(), QStringLiteral("a"));
    screen.overlay->setActive(false);
    QVERIFY(screen.first->hasFocus());

    // On over the tab shown: it takes the focus and every key, and gives it back.
    screen.tabs->setCurrentIndex(1);
    screen.second->setFocus();
    QTRY_VERIFY(screen.second->hasFocus());
    screen.overlay->setActive(true);
    QVERIFY(screen.overlay->hasFocus());
    QTest::keyClick(window, 'b');
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(screen.overlay->hasFocus());
    QCOMPARE(screen.second->text(), QString());
    screen.overlay->setActive(false);
    QVERIFY(screen.second->hasFocus());
    QTest::keyClick(window, 'c');
    QCOMPARE(screen.second->text(), QStringLiteral("c"));

    // Shown again while on (its tab comes back): it takes the focus then.
    screen.tabs->setCurrentIndex(0);
    screen.first->setFocus();
    screen.overlay->setActive(true);
    QVERIFY(screen.first->hasFocus());
    screen.tabs->setCurrentIndex(1);
    QVERIFY(screen.overlay->hasFocus());
    // ...and its tab hidden again before it ends: the focus is not left on it.
    screen.tabs->setCurrentIndex(0);
    screen.overlay->setActive(false);
    QVERIFY(!qobject_cast<LoadingOverlay *>(QApplication::focusWidget()));
}

void TestLoadingOverlay::looks_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<QColor>("layer");     // the grey (100, 100, 100) of the tab seen through it
    QTest::addColumn<QColor>("indicator"); // at full coverage, or invalid: the palette's
    QTest::newRow("dimmed") << int(LoadingOverlay::Look::Dimmed) << QColor(60, 60, 60) << QColor(0x80, 0, 0x80);
    QTest::newRow("half white") << int(LoadingOverlay::Look::HalfWhite) << QColor(178, 178, 178) << QColor();
    QTest::newRow("clear") << int(LoadingOverlay::Look::Clear) << QColor(100, 100, 100) << QColor(0x80, 0, 0x80);
}

void TestLoadingOverlay::looks()
{
    QFETCH(int, look);
    QFETCH(QColor, layer);
    QFETCH(QColor, indicator);
    TwoTabs screen{LoadingOverlay::Look(look)};
    QVERIFY(ScreenFixture::showActive(screen.window.get()));
    screen.tabs->setCurrentIndex(1);
    screen.overlay->setActive(true);
    QTRY_VERIFY(screen.overlay->isVisible());
    ScreenFixture::settleWindow(screen.window.get());
    const QColor seen = shownAt(screen.overlay, QPoint(4, screen.overlay->height() - 4));
    QVERIFY2(std::abs(seen.red() - layer.red()) <= 2 && std::abs(seen.green() - layer.green()) <= 2
                 && std::abs(seen.blue() - layer.blue()) <= 2,
             qPrintable(seen.name()));
    if (!indicator.isValid())
        indicator = screen.overlay->palette().color(QPalette::Highlight);
    const QImage image = screen.window->grab().toImage();
    const qreal ratio = screen.window->devicePixelRatioF();
    const QPoint centre = screen.overlay->mapTo(screen.window.get(), screen.overlay->rect().center());
    int drawn = 0;
    for (int y = centre.y() - 24; y <= centre.y() + 24; ++y) {
        for (int x = centre.x() - 24; x <= centre.x() + 24; ++x) {
            const QColor c = image.pixelColor(QPoint(x, y) * ratio);
            if (std::abs(c.red() - indicator.red()) <= 6 && std::abs(c.green() - indicator.green()) <= 6
                && std::abs(c.blue() - indicator.blue()) <= 6)
                ++drawn;
        }
    }
    QVERIFY2(drawn > 40, qPrintable(QString::number(drawn)));
}

QTEST_MAIN(TestLoadingOverlay)
#include "tst_loadingOverlay.moc"
