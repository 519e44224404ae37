#pragma once

// How a creation of unknown outcome is looked for: one of the program's reads,
// and how its answer gives the records found. The save road looks before it
// sends again; the pending writes look for twins after the editor has gone.

#include "service/formCodec.h"
#include "service/serviceClient.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A record found by a look for a creation: its id, how the user knows it (the
// text that names it when two were made), and what the editor does to take it.
struct FoundRecord
{
    QString id;
    QString description;
    std::function<void()> take;
};
using FoundRecords = std::optional<QList<FoundRecord>>; // none: the read failed

// One of the program's reads, and how its answer gives the records found.
struct CreationLook
{
    QString script;
    FormFields fields;
    std::function<FoundRecords(const ServiceAnswer &)> read;
};

// A look over a read that answers a list of T (status 200 required): the
// records `matches` accepts, each with its id, its description, and `take`.
template<class T>
CreationLook creationLookIn(const QString &script, const FormFields &fields, std::function<bool(const T &)> matches,
                            std::function<QString(const T &)> id, std::function<QString(const T &)> describe,
                            std::function<void(const T &)> take)
{
    return {script, fields, [matches, id, describe, take](const ServiceAnswer &answer) -> FoundRecords {
                const std::optional<QList<T>> records = recordListAnswer<T>(answer, StatusCheck::Require200);
                if (!records)
                    return std::nullopt;
                QList<FoundRecord> found;
                for (const T &record : *records) {
                    if (matches(record))
                        found.append({id(record), describe(record), [take, record] {
                                          if (take)
                                              take(record);
                                      }});
                }
                return found;
            }};
}
