/*
 * Tests that drive a MultiSelectDialog<int> on a shown window by clicking its check boxes and
 * buttons, then check what its callback received. Every test opens the dialog through the open
 * helper, which builds the same three rows and records the number of callback calls and the last
 * result in shared fields. init resets those fields and shows a fresh window, and cleanup destroys
 * it. OK yields an engaged list, which may be empty. Cancel and a click outside yield nullopt, and
 * deleting the screen yields no call at all.
 */
#include "widgets/multiSelectDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using Result = std::optional<QList<int>>;

// A click on the box itself, at the start of the row.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

class TestMultiSelectDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tickingOrder();
    void untickedStartValueMovesToTheEnd();
    void okWithNothingTickedGivesEmpty();
    void cancelAndOutsideGiveNothing();
    void closedScreenGetsNoResult();

private:
    // The dialog object is a local that is destroyed on return, yet the tests go on using the
    // returned view and still get callbacks, so the open dialog lives on without it.
    MultiSelectDialogView *open(const std::optional<QList<int>> &start, const std::optional<QString> &title)
    {
        const QList<MultiSelectDialogItem<int>> items{{1, QStringLiteral("Amélie")},
                                                      {2, QStringLiteral("Benoît")},
                                                      {3, QStringLiteral("Chloé")}};
        MultiSelectDialog<int> dialog(items, start, title);
        // Every call is counted, so a test can check that exactly one result arrives each time the
        // dialog closes.
        return dialog.open(m_window.get(), [this](const Result &result) {
            ++m_calls;
            m_result = result;
        });
    }

    std::unique_ptr<QWidget> m_window;
    int m_calls = 0;
    Result m_result;
};

void TestMultiSelectDialog::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    // Clicks and grabs only reach the children once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_calls = 0;
    // Clearing these stops a result left by an earlier test from satisfying a check.
    m_result.reset();
}

void TestMultiSelectDialog::cleanup()
{
    // Destroying the window takes anything opened on it down as well, so no dialog carries into
    // the next test.
    m_window.reset();
}

void TestMultiSelectDialog::tickingOrder()
{
    // Start value 3 (C) and 99, which has no row: tick B, then A.
    MultiSelectDialogView *view = open(QList<int>{3, 99}, QStringLiteral("Toiletteurs"));
    QCOMPARE(view->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Toiletteurs"));
    const QList<QCheckBox *> boxes = view->checkBoxes();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(0)->text(), QStringLiteral("Amélie"));
    QCOMPARE(boxes.at(2)->text(), QStringLiteral("Chloé"));
    QVERIFY(!boxes.at(0)->isChecked());
    QVERIFY(!boxes.at(1)->isChecked());
    QVERIFY(boxes.at(2)->isChecked());
    QCOMPARE(view->cancelButton()->text(), QStringLiteral("CANCEL"));
    QCOMPARE(view->okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(view->buttons(), (QList<QPushButton *>{view->cancelButton(), view->okButton()}));

    tick(boxes.at(1));
    tick(boxes.at(0));
    QVERIFY(boxes.at(0)->isChecked() && boxes.at(1)->isChecked());
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    QVERIFY(m_window->grab().save(dir.absoluteFilePath(QStringLiteral("multiSelect.png"))));

    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    QCOMPARE(m_calls, 1);
    // Start values come first in their own order, and 99 is kept though no row shows it. Ticks
    // follow in click order, B (2) then A (1), which gives {3, 99, 2, 1}.
    QCOMPARE(m_result, Result(QList<int>{3, 99, 2, 1}));
    // Pressing OK also closes the dialog.
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestMultiSelectDialog::untickedStartValueMovesToTheEnd()
{
    MultiSelectDialogView *view = open(QList<int>{1, 2, 3}, std::nullopt);
    // A nullopt title creates no title label at all.
    QCOMPARE(view->findChild<QLabel *>(QStringLiteral("dialogTitle")), nullptr); // empty title
    // Unticking value 1 and ticking it again removes it from its start position and appends it, so
    // {1, 2, 3} becomes {2, 3, 1}.
    tick(view->checkBoxes().at(0));
    tick(view->checkBoxes().at(0));
    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    QCOMPARE(m_result, Result(QList<int>{2, 3, 1}));
}

void TestMultiSelectDialog::okWithNothingTickedGivesEmpty()
{
    MultiSelectDialogView *view = open(QList<int>{2}, std::nullopt);
    // Row 1 holds value 2, the only start value, so after this untick nothing is ticked. OK still
    // gives an engaged, empty list.
    tick(view->checkBoxes().at(1));
    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    QCOMPARE(m_calls, 1);
    QVERIFY(m_result.has_value());
    QVERIFY(m_result->isEmpty());

    open(std::nullopt, std::nullopt);
    // With no view pointer kept, the dialog is found through openDialogs. Its last button is OK,
    // since tickingOrder checks the order cancel, OK.
    QTest::mouseClick(OverlayDialog::openDialogs(m_window.get()).first()->buttons().last(), Qt::LeftButton);
    QCOMPARE(m_calls, 2);
    QCOMPARE(m_result, Result(QList<int>{}));
}

void TestMultiSelectDialog::cancelAndOutsideGiveNothing()
{
    MultiSelectDialogView *view = open(QList<int>{1}, std::nullopt);
    // Cancel discards this tick.
    tick(view->checkBoxes().at(2));
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_calls, 1);
    QVERIFY(!m_result.has_value());

    // This is pre-set to an engaged value, so the next check proves the outside click wrote
    // nullopt rather than leaving the field alone.
    m_result = QList<int>{};
    view = open(QList<int>{1}, std::nullopt);
    // A press at the view's top-left corner counts as a click outside, which closes the dialog
    // just as cancel does.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(m_calls, 2);
    QVERIFY(!m_result.has_value());
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
}

void TestMultiSelectDialog::closedScreenGetsNoResult()
{
    auto *screen = new QWidget(m_window.get());
    MultiSelectDialog<int> dialog({{1, QStringLiteral("A")}}, std::nullopt, std::nullopt);
    dialog.open(screen, [this](const Result &) { ++m_calls; });
    // Deleting the screen the dialog was opened on closes the dialog without ever calling back.
    delete screen;
    QVERIFY(OverlayDialog::openDialogs(m_window.get()).isEmpty());
    QCOMPARE(m_calls, 0);
}

QTEST_MAIN(TestMultiSelectDialog)
#include "tst_multiSelectDialog.moc"
