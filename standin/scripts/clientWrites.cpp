// "insertClientV2.php" and "updateClientV1.php": the client editor's save of one
// client of the account. The insertion records a new client and answers
// "succes~" + its id; the update changes the account's client "idClient" and
// answers "succes". A phone number that another client of the account already
// has answers "doublon"; any other refusal is a text with "error".
#include "appointmentEditorRecords.h"

#include <QDate>
#include <QStringList>

namespace {

// The form fields of the save and the columns they go to.
const QList<std::pair<QString, QString>> kColumns{
    {QStringLiteral("actif"), QStringLiteral("actif")},
    {QStringLiteral("prenom"), QStringLiteral("prenomClient")},
    {QStringLiteral("nom"), QStringLiteral("nomClient")},
    {QStringLiteral("telMaison"), QStringLiteral("telMaison")},
    {QStringLiteral("telCell"), QStringLiteral("telCell")},
    {QStringLiteral("courriel"), QStringLiteral("courriel")},
    {QStringLiteral("anniversaire"), QStringLiteral("anniversaire")},
    {QStringLiteral("adresseDep"), QStringLiteral("adresseDep")},
    {QStringLiteral("noteClient"), QStringLiteral("note")},
    {QStringLiteral("noteClient2"), QStringLiteral("note2")},
    {QStringLiteral("noteClient3"), QStringLiteral("note3")},
    {QStringLiteral("noteClient4"), QStringLiteral("note4")},
    {QStringLiteral("disableWeb"), QStringLiteral("disableWeb")},
};

// Whether another client of the account (any but `self`) has one of the form's numbers.
bool phoneTaken(const StandinRequest &request, const StandinStore &store, qint64 account, qint64 self)
{
    for (const QString &name : {QStringLiteral("telMaison"), QStringLiteral("telCell")}) {
        const QString phone = request.field(name).trimmed();
        if (phone.isEmpty())
            continue;
        if (store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? AND idClient <> ?"
                                           " AND (telMaison = ? OR telCell = ?)"),
                            {account, self, phone, phone}))
            return true;
    }
    return false;
}

StandinResponse saveClient(const StandinRequest &request, StandinStore &store, bool insert)
{
    const qint64 account = *request.accountId;
    qint64 id = 0;
    if (!insert) {
        const std::optional<qint64> client = AppointmentEditorRecords::positiveId(request.field(QStringLiteral("idClient")));
        if (!client
            || !store.selectOne(QStringLiteral("SELECT idClient FROM client WHERE accountId = ? AND idClient = ?"),
                                {account, *client}))
            return StandinResponse::text(QStringLiteral("error: client introuvable"));
        id = *client;
    }
    if (phoneTaken(request, store, account, id))
        return StandinResponse::text(QStringLiteral("doublon"));
    QStringList columns;
    QVariantList values;
    for (const auto &[field, column] : kColumns) {
        columns.append(column);
        values.append(request.field(field));
    }
    if (insert) {
        // A new client carries every field of a client, as those the editors'
        // other saves record.
        columns << QStringLiteral("codeSMS") << QStringLiteral("creePar") << QStringLiteral("dateCreation")
                << QStringLiteral("rappelAutorise") << QStringLiteral("animaux") << QStringLiteral("balance")
                << QStringLiteral("accountId");
        values << (request.field(QStringLiteral("telCell")).trimmed().isEmpty() ? QStringLiteral("0")
                                                                                  : QStringLiteral("1"))
               << QString() << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) << QStringLiteral("1")
               << QString() << QStringLiteral("0.00") << account;
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        if (!store.exec(QStringLiteral("INSERT INTO client (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values))
            return StandinResponse::text(QStringLiteral("error: client non enregistré"));
        return StandinResponse::text(QStringLiteral("succes~") + QString::number(store.lastInsertId()));
    }
    values << account << id;
    if (!store.exec(QStringLiteral("UPDATE client SET %1 = ? WHERE accountId = ? AND idClient = ?")
                        .arg(columns.join(QStringLiteral(" = ?, "))),
                    values))
        return StandinResponse::text(QStringLiteral("error: client non enregistré"));
    return StandinResponse::text(QStringLiteral("succes"));
}

} // namespace

void registerInsertClientV2(StandinServer &server)
{
    server.addScript(QStringLiteral("insertClientV2.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) { return saveClient(request, store, true); });
}

void registerUpdateClientV1(StandinServer &server)
{
    server.addScript(QStringLiteral("updateClientV1.php"), KeyPolicy::Required,
                     [](const StandinRequest &request, StandinStore &store) { return saveClient(request, store, false); });
}
