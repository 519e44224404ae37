/*
 * Table-driven checks of MultiSelectSelection<QString>, the model that decides the order of picked
 * values. Each row gives optional start values and a list of tick and untick steps. The steps are
 * applied in order through setTicked, values() is compared with the expected order, and every
 * expected value must also report isTicked. The rows show the rules: start values keep their order
 * and a repeat appears once, a new tick goes to the end, an untick removes the value, and ticking
 * a value that is already ticked adds nothing.
 */
#include "widgets/multiSelectSelection.h"

#include <QStringList>
#include <QTest>

using OptList = std::optional<QStringList>;
// Registers the optional list so QTest can carry it in a data column.
Q_DECLARE_METATYPE(OptList)

class TestMultiSelectSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
};

void TestMultiSelectSelection::order_data()
{
    QTest::addColumn<OptList>("start");
    QTest::addColumn<QStringList>("steps"); // "+X" ticks X, "-X" unticks X
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("start C, tick B then A") << OptList(QStringList{"C"}) << QStringList{"+B", "+A"}
                                            << QStringList{"C", "B", "A"};
    // Unticking A takes it out, and ticking it again appends it after B and C.
    QTest::newRow("untick then tick moves to the end")
        << OptList(QStringList{"A", "B", "C"}) << QStringList{"-A", "+A"} << QStringList{"B", "C", "A"};
    QTest::newRow("no start values") << OptList() << QStringList{"+B", "+A"} << QStringList{"B", "A"};
    QTest::newRow("ticked in the dialog, unticked, ticked again")
        << OptList() << QStringList{"+A", "+B", "-A", "+A"} << QStringList{"B", "A"};
    QTest::newRow("start values kept in their order") << OptList(QStringList{"Z", "A", "M"}) << QStringList{}
                                                      << QStringList{"Z", "A", "M"};
    QTest::newRow("every value unticked") << OptList(QStringList{"A", "B"}) << QStringList{"-A", "-B"}
                                          << QStringList{};
    QTest::newRow("ticking twice keeps one") << OptList(QStringList{"A"}) << QStringList{"+A", "+B", "+B"}
                                             << QStringList{"A", "B"};
    // The repeated A is kept once, at its first position.
    QTest::newRow("repeated start value once") << OptList(QStringList{"A", "B", "A"}) << QStringList{}
                                               << QStringList{"A", "B"};
}

void TestMultiSelectSelection::order()
{
    QFETCH(OptList, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    MultiSelectSelection<QString> selection(start);
    for (const QString &step : steps)
        selection.setTicked(step.mid(1), step.startsWith(u'+'));
    QCOMPARE(selection.values(), expected);
    for (const QString &value : expected)
        QVERIFY(selection.isTicked(value));
}

QTEST_GUILESS_MAIN(TestMultiSelectSelection)
#include "tst_multiSelectSelection.moc"
