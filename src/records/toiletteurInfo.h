#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A groomer.
struct ToiletteurInfo
{
    RecordText idToiletteur;
    RecordText prenomToiletteur;    // the name shown in menus and columns
    RecordText nomToiletteur;
    RecordText telMaison;
    RecordText telCell;
    RecordText courriel;
    RecordText blocHoraire;
    RecordText actif;
    RecordText idSalon;
    RecordText tailles;             // read and written under "Tailles"
    RecordText codeToiletteur;
    RecordText codeSoinsToiletteur;
    RecordText dispoWebToiletteur;

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ToiletteurInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ToiletteurInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    bool operator==(const ToiletteurInfo &) const = default;
};

// The choice of every groomer at the end of the groomer lists: the id the service
// reads as all the groomers, and its label. The choice is known by its id alone.
inline constexpr auto kAllGroomersId = "1001";
inline constexpr auto kAllGroomersLabel = "Tous";
inline bool isAllGroomersId(QStringView id)
{
    return id == QLatin1String(kAllGroomersId);
}

// The label of each groomer in the menus that choose one, in the list's order:
// its first name; where another groomer (or one of the `taken` labels, such as
// "Tous") shows the same, its first and last names; where that is still alike,
// followed by its id. A menu entry carries the groomer's id; the label only
// tells the entries apart.
QStringList groomerMenuLabels(const QList<ToiletteurInfo> &groomers, const QStringList &taken = {});

// The label at the place of `id` among `ids` (parallel lists); empty when the id
// is not listed.
QString groomerLabelOf(const QStringList &ids, const QStringList &labels, const QString &id);

// The groomer a loaded record names, among parallel `ids` and `labels`: its id
// when the id is listed, shown by that groomer's label. A record whose id is not
// listed names no listed groomer (a first name may be several groomers'): no
// id, and the record's first name as it came.
struct RecordGroomer
{
    std::optional<QString> id;
    QString label;
};
RecordGroomer recordGroomer(const QStringList &ids, const QStringList &labels, const RecordText &idToiletteur,
                            const RecordText &prenomToiletteur);
