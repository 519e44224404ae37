#pragma once

#include "records/recordFields.h"

#include <QList>
#include <QString>
#include <QStringList>

// The labels of one menu, no two alike. Each entry gives its forms, from the
// plainest to the fullest (its name, then what tells it apart from a namesake,
// then its id); an entry whose label another entry shows too, or one of the
// `taken` labels (such as "Tous"), takes its next form, until no two labels are
// alike. Entries still alike at their fullest (one id twice) are numbered.
QStringList distinctMenuLabels(const QList<QStringList> &forms, const QStringList &taken = {});

// The fullest form of an entry: its label followed by its id.
QString labelWithId(const QString &label, const QString &id);

// The labels of a menu of records, in the list's order: each record's `name`;
// where that is alike, `toldApart` of the record (its name with what tells it
// apart from a namesake, empty when it has nothing more); where that is still
// alike, followed by its `id`.
template<class Record, class ToldApart>
QStringList recordMenuLabels(const QList<Record> &records, RecordText Record::*name, RecordText Record::*id,
                             ToldApart toldApart, const QStringList &taken = {})
{
    QList<QStringList> forms;
    forms.reserve(records.size());
    for (const Record &record : records) {
        const QString plain = shownText(record.*name);
        const QString fuller = toldApart(record);
        const QString told = fuller.isEmpty() ? plain : fuller;
        forms.append({plain, told, labelWithId(told, shownText(record.*id))});
    }
    return distinctMenuLabels(forms, taken);
}
