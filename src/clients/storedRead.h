#pragma once

// What the client-records editors share of the save road's read: the record
// read again, as stored now, by the read its editor's load makes, and the
// form's text of a box in the values of a record.

#include "app/saveRoad.h"
#include "service/serviceClient.h"

#include <QObject>
#include <QString>

#include <functional>

// Posts `script` with `fields` (the load's own read) and tells `done` what it
// found: no record is a record gone; a failed read (no answer, a status other
// than 200, an answer that does not decode) is Failed. `keep` is given the
// record found and answers its values by field.
template<class T>
void readStoredRecord(const QString &script, const FormFields &fields, QObject *context,
                      std::function<QList<std::pair<int, QString>>(const T &)> keep,
                      std::function<void(const StoredRecord &)> done)
{
    ServiceClient::instance().post(script, fields, context, [keep, done](const ServiceAnswer &answer) {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record)
            done({StoredRecord::State::Failed, {}});
        else if (!*record)
            done({StoredRecord::State::Gone, {}});
        else
            done({StoredRecord::State::Found, keep(**record)});
    });
}

// A box as the form's text of it, which the question on a record changed
// elsewhere shows.
inline QString boxText(bool ticked)
{
    return ticked ? QStringLiteral("oui") : QStringLiteral("non");
}

inline bool boxTicked(const QString &text)
{
    return text == QLatin1String("oui");
}
