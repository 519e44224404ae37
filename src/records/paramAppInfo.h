#pragma once

#include "records/recordFields.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The salon's parameters.
struct ParamAppInfo
{
    RecordText heureRappel;      // hour at which reminders are sent
    RecordText noTPS;
    RecordText tauxNegTPS;
    RecordText noTVQ;
    RecordText tauxNegTVQ;
    RecordText nomSalon;         // sender name of receipts
    RecordText urlRdv;
    RecordText nbJourRetroAndro;
    RecordText nbJourRetroWin;
    RecordText afficherAdresse;  // "1" to show addresses
    RecordText noTVH;
    RecordText msgRappel;        // text of the reminder SMS
    RecordText msgTermine;       // text of the care-finished SMS
    RecordText msgConfirmation;  // text of the confirmation SMS
    RecordText msgLegende;
    RecordText tauxTVH;
    RecordText tauxTPS;          // a fraction, negative when prices include taxes
    RecordText tauxTVQ;          // likewise
    RecordText hreOuverture;     // "HH:mm"
    RecordText hreFermeture;     // "HH:mm"
    RecordText htmlReceipt;      // HTML template of receipts
    RecordText urlLogo;
    RecordText adresseInitiale;  // start and end of mileage legs
    RecordText labelNote1;
    RecordText labelNote2;
    RecordText labelNote3;
    RecordText labelNote4;
    RecordText password;         // the administrator password: never logged nor shown
    RecordText idkey;            // key of the invoices page
    RecordText token;            // token of the invoices page

    // The fields in the service's order, each with its JSON key.
    static RecordFieldTable<ParamAppInfo> fields();

    // Nothing when a value is neither a text, null nor missing.
    static std::optional<ParamAppInfo> fromJson(const QJsonObject &object);
    // Every field under its key, an absent one as null.
    QJsonObject toJson() const;

    // heureRappel; an absent field shows as nothing.
    QString toString() const;

    bool operator==(const ParamAppInfo &) const = default;
};
