#pragma once

// The read again of a catalogue record before its save: the editor's own load
// script, its one record as StoredRecord (Found with the form's values of it,
// Gone when the answer holds no record, Failed when it cannot be read).

#include "app/saveRoad.h"
#include "service/serviceClient.h"

#include <functional>

template<class T>
void readStoredRecord(const QString &script, const FormFields &fields, QObject *context,
                      std::function<QList<std::pair<int, QString>>(const T &)> values, std::function<void(const T &)> keep,
                      std::function<void(const StoredRecord &)> done)
{
    ServiceClient::instance().post(script, fields, context, [values, keep, done](const ServiceAnswer &answer) {
        const std::optional<std::optional<T>> record = singleRecordAnswer<T>(answer, StatusCheck::Require200);
        if (!record) {
            done({StoredRecord::State::Failed, {}});
            return;
        }
        if (!*record) {
            done({StoredRecord::State::Gone, {}});
            return;
        }
        keep(**record);
        done({StoredRecord::State::Found, values(**record)});
    });
}
