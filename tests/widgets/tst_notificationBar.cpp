/*
 * Tests of NotificationBar, created through the static showBar on a screen widget with
 * NotificationBarOptions. Bars sit at the bottom of the screen, stack upwards and move down when
 * one below goes away. Their phase runs Showing, Shown, Hiding. twoTexts builds options with two
 * texts shared 1:3 and chosen animation times. settled waits for every bar to finish animating
 * before the geometry checks. Covered here: action button, dismiss (once only), time limit,
 * setting aside, replacing the message, swiping away and closing with the screen.
 */
#include "widgets/notificationBar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Both animations default to 0 ms. Tests that check the phases pass non-zero times.
NotificationBarOptions twoTexts(int showMs = 0, int hideMs = 0)
{
    NotificationBarOptions options;
    NotificationText left;
    left.text = QStringLiteral("09:00 - 10:00\nC 514-555-1234");
    left.pixelSize = 13;
    // The stretches 1 and 3 give the left text a quarter of the row's width and the right text
    // three quarters.
    left.stretch = 1;
    NotificationText right;
    right.text = QStringLiteral("NC: Très nerveux");
    right.pixelSize = 12;
    right.stretch = 3;
    options.message = {left, right};
    options.background = QColor(0xFF757575);
    options.actionIcon = NotificationBar::cancelIcon(Qt::white, 24);
    options.actionToolTip = QStringLiteral("Terminer");
    options.showAnimationMs = showMs;
    options.hideAnimationMs = hideMs;
    return options;
}

// Waits until the animations of the bars of `screen` have run to their end
// (every bar shown, or gone), then applies the layouts they asked.
bool settled(QWidget *screen)
{
    // qWaitFor processes events while polling and returns false if a bar is still animating when
    // it gives up.
    const bool still = QTest::qWaitFor([screen] {
        for (const NotificationBar *bar : screen->findChildren<NotificationBar *>()) {
            if (bar->phase() == NotificationBar::Phase::Showing || bar->phase() == NotificationBar::Phase::Hiding)
                return false;
        }
        return true;
    });
    QCoreApplication::sendPostedEvents();
    return still;
}

} // namespace

class TestNotificationBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void cleanup() { m_screen.reset(); }

    void showsTextsInARowAtTheBottom()
    {
        NotificationBar *bar = NotificationBar::showBar(m_screen.get(), twoTexts());
        QVERIFY(bar);
        // With 0 ms animations, the bar reaches Shown as soon as events are processed.
        QVERIFY(settled(m_screen.get()));
        QCOMPARE(bar->phase(), NotificationBar::Phase::Shown);
        QCOMPARE(bar->messageTexts(),
                 QStringList({QStringLiteral("09:00 - 10:00\nC 514-555-1234"), QStringLiteral("NC: Très nerveux")}));
        QCOMPARE(bar->geometry().bottom(), m_screen->rect().bottom());
        QCOMPARE(bar->width(), m_screen->width());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->actionButton()->toolTip(), QStringLiteral("Terminer"));
        QCOMPARE(NotificationBar::barsOf(m_screen.get()), QList<NotificationBar *>({bar}));
        // The widths follow the shares: one quarter and three quarters of the message row.
        const QList<QLabel *> labels = bar->findChildren<QLabel *>(QStringLiteral("notificationText"));
        QCOMPARE(labels.size(), 2);
        // With stretches 3 and 1, widths such as 600 and 200 px give a ratio of 3.0. The range 2.6
        // to 3.4 allows for margins and spacing.
        const double ratio = double(labels.at(1)->width()) / labels.at(0)->width();
        QVERIFY2(ratio > 2.6 && ratio < 3.4, qPrintable(QString::number(ratio)));

        QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
        dir.mkpath(QStringLiteral("."));
        QVERIFY(m_screen->grab().save(dir.absoluteFilePath(QStringLiteral("notificationBar.png"))));
    }

    void actionRunsAndMayDismiss()
    {
        NotificationBarOptions options = twoTexts();
        QPointer<NotificationBar> bar;
        int runs = 0;
        options.onAction = [&] {
            ++runs;
            // bar is captured by reference and filled after showBar returns, so it is set by the
            // time the click runs the action.
            NotificationBar::dismissBar(bar);
        };
        bar = NotificationBar::showBar(m_screen.get(), options);
        QVERIFY(settled(m_screen.get()));
        QSignalSpy dismissed(bar.data(), &NotificationBar::dismissed);
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(bar->isDismissed());
        // A dismissed bar leaves barsOf at once, while its deletion comes later, hence the QTRY.
        QVERIFY(NotificationBar::barsOf(m_screen.get()).isEmpty());
        QTRY_VERIFY(bar.isNull());
        // Dismissing a bar that is gone is harmless.
        NotificationBar::dismissBar(bar);
    }

    void dismissTwiceIsHarmless()
    {
        // A 100 ms hide keeps the bar in Hiding, so the second dismiss meets a bar that still
        // exists. dismissed is emitted only for the first.
        NotificationBar *bar = NotificationBar::showBar(m_screen.get(), twoTexts(0, 100));
        QSignalSpy dismissed(bar, &NotificationBar::dismissed);
        bar->dismiss();
        bar->dismiss();
        QCOMPARE(dismissed.count(), 1);
        QCOMPARE(bar->phase(), NotificationBar::Phase::Hiding);
    }

    void timeLimitDismisses_data()
    {
        QTest::addColumn<std::optional<int>>("duration");
        QTest::addColumn<bool>("gone");
        // With no duration, the bar stays until it is dismissed.
        QTest::newRow("no limit stays") << std::optional<int>() << false;
        QTest::newRow("limit of 10 ms") << std::optional<int>(10) << true;
    }
    void timeLimitDismisses()
    {
        QFETCH(std::optional<int>, duration);
        QFETCH(bool, gone);
        NotificationBarOptions options = twoTexts();
        options.durationMs = duration;
        QPointer<NotificationBar> bar = NotificationBar::showBar(m_screen.get(), options);
        if (gone) {
            QTRY_VERIFY(bar.isNull());
            return;
        }
        // A bar of 10 ms shown after it has come and gone: the first is still there.
        NotificationBarOptions brief = twoTexts();
        brief.durationMs = 10;
        // The brief bar's own limit removes only that bar, so the first bar, which has no limit,
        // stays.
        QPointer<NotificationBar> other = NotificationBar::showBar(m_screen.get(), brief);
        QTRY_VERIFY(other.isNull());
        QVERIFY(!bar.isNull());
    }

    void animationTimesAreKept()
    {
        NotificationBar *bar = NotificationBar::showBar(m_screen.get(), twoTexts(100, 100));
        QCOMPARE(bar->options().showAnimationMs, 100);
        QCOMPARE(bar->options().hideAnimationMs, 100);
        // With a 100 ms show, the phase is Showing right after showBar and Shown once the
        // animation ends, with no slide offset left.
        QCOMPARE(bar->phase(), NotificationBar::Phase::Showing);
        QTRY_COMPARE(bar->phase(), NotificationBar::Phase::Shown);
        QCOMPARE(bar->slideOffset(), 0);
    }

    void barsStackUpwards()
    {
        NotificationBar *first = NotificationBar::showBar(m_screen.get(), twoTexts());
        NotificationBar *second = NotificationBar::showBar(m_screen.get(), twoTexts());
        QVERIFY(settled(m_screen.get()));
        QCOMPARE(first->geometry().bottom(), m_screen->rect().bottom());
        // QRect's bottom is top + height - 1, so a bottom one pixel above the first bar's top
        // means the second bar sits directly on it.
        QCOMPARE(second->geometry().bottom(), first->geometry().top() - 1);
        first->dismiss();
        QVERIFY(settled(m_screen.get()));
        // Once the first bar is dismissed, the second moves down to the screen's bottom.
        QCOMPARE(second->geometry().bottom(), m_screen->rect().bottom());
    }

    void asideTakesNoRoom()
    {
        NotificationBar *first = NotificationBar::showBar(m_screen.get(), twoTexts());
        NotificationBar *second = NotificationBar::showBar(m_screen.get(), twoTexts());
        QVERIFY(settled(m_screen.get()));
        // The top edge of the stack while both bars take room.
        const int both = NotificationBar::stackTop(m_screen.get());
        // Setting a bar aside hides it and frees its room without dismissing it. The second bar
        // drops to the bottom, and the stack's top becomes its top.
        first->setAside(true);
        QVERIFY(!first->isVisible());
        QVERIFY(!first->isDismissed());
        QCOMPARE(second->geometry().bottom(), m_screen->rect().bottom());
        QCOMPARE(NotificationBar::stackTop(m_screen.get()), second->geometry().top());
        // Brought back, the first bar takes the bottom again with the second above it, and the
        // stack's top returns to its earlier value.
        first->setAside(false);
        QVERIFY(first->isVisible());
        QCOMPARE(first->geometry().bottom(), m_screen->rect().bottom());
        QCOMPARE(second->geometry().bottom(), first->geometry().top() - 1);
        QCOMPARE(NotificationBar::stackTop(m_screen.get()), both);
    }

    void messageReplacedInPlace()
    {
        NotificationBar *bar = NotificationBar::showBar(m_screen.get(), twoTexts());
        QVERIFY(settled(m_screen.get()));
        NotificationBarOptions longer = twoTexts();
        longer.message[1].text = QStringLiteral("NC: Très nerveux\nNA: Mord\nNR: Arrive en retard");
        bar->setMessage(longer.message);
        QCOMPARE(bar->messageTexts().value(1), longer.message.at(1).text);
        const QList<QLabel *> labels = bar->findChildren<QLabel *>(QStringLiteral("notificationText"));
        // Laid out at once with room for every new line, not the height of the text it replaced.
        QVERIFY2(bar->height() >= labels.value(1)->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(bar->height()).arg(labels.value(1)->sizeHint().height())));
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(1)->text(), longer.message.at(1).text);
        QVERIFY(settled(m_screen.get()));
        // Taller for its lines, still resting on the bottom.
        QCOMPARE(bar->geometry().bottom(), m_screen->rect().bottom());
        QVERIFY(bar->rect().contains(labels.at(1)->geometry()));
        QVERIFY(labels.at(1)->height() >= labels.at(1)->sizeHint().height());
        // Two texts can be replaced by a single one.
        bar->setMessage({NotificationText{QStringLiteral("Un seul texte")}});
        QCOMPARE(bar->messageTexts(), QStringList{QStringLiteral("Un seul texte")});
    }

    void swipeAcrossDismisses()
    {
        NotificationBarOptions options = twoTexts();
        options.swipeToDismiss = true;
        NotificationBar *bar = NotificationBar::showBar(m_screen.get(), options);
        QVERIFY(settled(m_screen.get()));
        QSignalSpy swiped(bar, &NotificationBar::swipedAway);
        // A drag of 400 px to the right inside the bar. The move carries the left button as held,
        // so the bar sees a drag between press and release.
        const QPoint start(100, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(400, 0)), bar->mapToGlobal(QPointF(start + QPoint(400, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(400, 0));
        QCOMPARE(swiped.count(), 1);
        QVERIFY(bar->isDismissed());
    }

    void closedWithItsScreen()
    {
        QPointer<NotificationBar> bar = NotificationBar::showBar(m_screen.get(), twoTexts());
        // Destroying the screen deletes its bars at once, with no wait. showBar refuses a null
        // screen and returns null.
        m_screen.reset();
        QVERIFY(bar.isNull());
        QVERIFY(!NotificationBar::showBar(nullptr, twoTexts()));
    }

private:
    std::unique_ptr<QWidget> m_screen;
};

QTEST_MAIN(TestNotificationBar)
#include "tst_notificationBar.moc"
