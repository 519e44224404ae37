// "updateCaseNA_V3.php": creates ("idCaseHoraire" "0" or "") or changes one
// slot that is not an appointment: its day "dateJour", its times "hreDebut" and
// "hreFin" (decimal hours; the end may pass midnight, up to 48), its kind
// "typeCaseHoraire", its groomer "idToiletteur" and its note "noteRDV". A
// groomer's day holds one day note ("-99"): a second one is a "doublon".
// Answers "succes~" with the slot's id, day, start, end and groomer.
#include "salonRecords.h"
#include "slotWrites.h"

StandinResponse SlotWrites::updateSlot(const StandinRequest &request, StandinStore &store)
{
    const qint64 account = *request.accountId;
    const QString idText = request.field(QStringLiteral("idCaseHoraire"));
    // When creating, id stays 0, so the later day-note query's "idCaseHoraire <> 0" leaves no slot
    // out.
    const bool creating = idText.isEmpty() || idText == QLatin1String("0");
    qint64 id = 0;
    if (!creating) {
        const auto ids = SlotWrites::idList(idText);
        // idList reads "12;" as one id, so the ';' test is what turns list forms away: "12"
        // passes, "12;" and "12;13" do not.
        if (!ids || ids->size() != 1 || idText.contains(QLatin1Char(';')))
            return StandinResponse::text(QStringLiteral("erreur: plage introuvable"));
        id = ids->first();
        const auto row = store.selectOne(QStringLiteral("SELECT typeCase FROM caseHoraire"
                                                        " WHERE accountId = ? AND idCaseHoraire = ?"),
                                         {account, id});
        // The slot must exist in the account and must not be an appointment (typeCase "1").
        if (!row || row->value(QStringLiteral("typeCase")).toString() == QLatin1String("1"))
            return StandinResponse::text(QStringLiteral("erreur: plage introuvable"));
    }
    const QString kind = request.field(QStringLiteral("typeCaseHoraire"));
    bool kindOk = false;
    const int kindNumber = kind.toInt(&kindOk);
    // The kind must be a negative integer in its plain form: "-5" passes; "-05" reads as -5 but
    // differs from "-5" and fails, as do "0", "5" and "-98", the animal reminders that
    // updateAnimalRappel removes.
    if (!kindOk || kindNumber >= 0 || kind != QString::number(kindNumber) || kind == QLatin1String("-98"))
        return StandinResponse::text(QStringLiteral("erreur: type de plage inconnu"));
    const std::optional<QDate> day = serviceDate(request.field(QStringLiteral("dateJour")));
    if (!day)
        return StandinResponse::text(QStringLiteral("erreur: date invalide"));
    const auto start = SlotWrites::hoursField(request.field(QStringLiteral("hreDebut")));
    const auto end = SlotWrites::hoursField(request.field(QStringLiteral("hreFin")));
    // The start must be before 24 and the end after it, up to 48: 22 to 26 passes and ends at
    // 02:00 the next day, 8 to 8 fails, 10 to 49 fails.
    if (!start || !end || *start >= 24 || *end <= *start || *end > 48)
        return StandinResponse::text(QStringLiteral("erreur: heures invalides"));
    const auto groomer =
        SlotWrites::groomerOf(store, account, request.field(QStringLiteral("idToiletteur")));
    if (!groomer)
        return StandinResponse::text(QStringLiteral("erreur: toiletteur inconnu"));
    const QString note = request.field(QStringLiteral("noteRDV"));

    // Only for day notes: another "-99" slot of the same groomer and day is a duplicate; leaving
    // the slot's own id out lets a saved note be saved again.
    if (kind == QLatin1String("-99")) {
        const auto other = store.selectOne(QStringLiteral("SELECT idCaseHoraire FROM caseHoraire"
                                                          " WHERE accountId = ? AND idToiletteur = ?"
                                                          " AND dateJour = ? AND typeCase = '-99'"
                                                          " AND idCaseHoraire <> ?"),
                                           {account, groomer->id, serviceDateText(*day), id});
        if (other)
            return StandinResponse::text(QStringLiteral("doublon: une note existe déjà ce jour-là"));
    }
    if (creating) {
        // insertSlot returns 0 on failure, so 0 is the only failure this path tests.
        id = SlotWrites::insertSlot(store, account, kind, *day, *groomer, *start, *end, note);
        if (id == 0)
            return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
    } else {
        // A change rewrites the place and the kind together with the name and colours derived from
        // the kind; the values follow the marks in order: placeValues for kPlaceAssignments, then
        // the five SET values, then account and id for the WHERE.
        const SlotWrites::SlotLook look = SlotWrites::slotLook(store, account, kind);
        QVariantList values = SlotWrites::placeValues(*day, *start, *end, *groomer);
        values << kind << look.name << look.colour << look.colourName << note << account << id;
        if (!store.exec(QStringLiteral("UPDATE caseHoraire SET ") + SlotWrites::kPlaceAssignments
                            + QStringLiteral(", typeCase = ?, descFr = ?, couleur = ?, descCouleur = ?,"
                                             " noteRDV = ? WHERE accountId = ? AND idCaseHoraire = ?"),
                        values))
            return StandinResponse::text(QStringLiteral("erreur: enregistrement impossible"));
    }
    // The times come back in hoursText form: a start of 8.5 and an end of 17.0 return "8.5" and
    // "17".
    return StandinResponse::text(QStringList{QStringLiteral("succes"), QString::number(id),
                                             serviceDateText(*day), SlotWrites::hoursText(*start),
                                             SlotWrites::hoursText(*end), groomer->id}
                                     .join(QLatin1Char('~')));
}

void registerUpdateCaseNA_V3(StandinServer &server)
{
    // updateSlot itself is the handler, so this script's answers are exactly those of
    // SlotWrites::updateSlot.
    server.addScript(QStringLiteral("updateCaseNA_V3.php"), KeyPolicy::Required, &SlotWrites::updateSlot);
}
