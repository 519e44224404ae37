/*
 * Makes the labels of one menu unique. Each clashing entry moves to its next fuller form, with
 * clashes counted against both the other entries and the taken labels. Anything still alike at its
 * fullest form is numbered.
 */
#include "records/menuLabels.h"

#include <QHash>

namespace {

// Counts occurrences across taken and labels together, so a label equal to one taken label already
// counts two and is a clash.
QHash<QString, int> counted(const QStringList &taken, const QStringList &labels)
{
    QHash<QString, int> count;
    for (const QString &label : taken)
        ++count[label];
    for (const QString &label : labels)
        ++count[label];
    return count;
}

} // namespace

QStringList distinctMenuLabels(const QList<QStringList> &forms, const QStringList &taken)
{
    // Each entry's forms without repeats, so that every step changes its label.
    QList<QStringList> steps;
    steps.reserve(forms.size());
    for (const QStringList &entry : forms) {
        QStringList distinct;
        for (const QString &form : entry) {
            // Only adjacent repeats are dropped: ["Rex", "Rex", "Rex #4"] becomes ["Rex", "Rex
            // #4"], so each advance changes the label.
            if (distinct.isEmpty() || distinct.last() != form)
                distinct.append(form);
        }
        // An entry with no forms gets one empty form, so first() and level 0 stay valid.
        if (distinct.isEmpty())
            distinct.append(QString());
        steps.append(distinct);
    }
    QList<qsizetype> level(steps.size(), 0);
    QStringList labels;
    for (const QStringList &entry : steps)
        labels.append(entry.first());
    // Each pass recounts, then advances every clashing entry that still has a further form. The
    // loop ends after a pass that moves nothing, which must come because levels only grow up to
    // each entry's last form.
    for (bool moved = true; moved;) {
        moved = false;
        const QHash<QString, int> count = counted(taken, labels);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (count.value(labels.at(i)) > 1 && level.at(i) + 1 < steps.at(i).size()) {
                labels[i] = steps.at(i).at(++level[i]);
                moved = true;
            }
        }
    }
    const QHash<QString, int> count = counted(taken, labels);
    QHash<QString, int> seen;
    // Still-alike labels get " (1)", " (2)" in list order, and a label matching a taken one is
    // numbered even when it is alone.
    for (QString &label : labels) {
        if (count.value(label) > 1)
            label += QStringLiteral(" (%1)").arg(++seen[label]);
    }
    return labels;
}

QString labelWithId(const QString &label, const QString &id)
{
    return label + QStringLiteral(" #") + id;
}
