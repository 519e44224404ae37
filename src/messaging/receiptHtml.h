#pragma once

// The receipt of one appointment: the salon's HTML template ("htmlReceipt") with
// its placeholders filled from the appointment record and the parameters.

#include "records/casehoraire.h"
#include "records/paramAppInfo.h"

#include <QString>

#include <optional>

// The text as HTML text: "&", "<", ">", '"' and "'" written as entities, so that
// it reads as the same characters in an element or in a quoted attribute.
QString htmlEscaped(const QString &text);

// The money lines of a receipt, as the placeholders receive them (before escaping).
struct ReceiptAmounts
{
    QString montantTotal; // "vMontantTotal": the amount before taxes
    QString grandTotal;   // "vGrandTotal": the amount with taxes
    QString noTps;        // "vNoTps": "TPS: " + number + " (5%)", "" without a TPS number
    QString noTvq;        // "vNoTvq": "TVQ: " + number + " (9.975%)", "" without a TVQ number
    QString montantTps;   // "vMontantTps", "" without a TPS number
    QString montantTvq;   // "vMontantTvq", "" without a TVQ number
};

// The amounts from the record's own copy of the prices and rates. When both rates
// are negative the prices include the taxes: "prixAvTx" is the amount before taxes
// and "prixFinal" the amount with them; otherwise the other way round. The taxes
// are the rates without their sign times the amount before taxes as written with
// two decimals, each rounded to the cent. The lines add up whatever the record
// holds: when both rates are positive or zero the amount with taxes is the sum
// of those lines; when the prices include the taxes the amount before taxes is
// the amount paid less the two taxes.
// Nothing when a rate is not a number (no receipt can be made).
std::optional<ReceiptAmounts> receiptAmounts(const ParamAppInfo &param, const CaseHoraire &record);

// The receipt: every placeholder of the template ("vNomSalon", "vNomClient",
// "vPrenomClient", "vDateJour", "vNomAnimal", "vUrlLogo", "vNoFacture", "vSoins",
// "vNoteRdv", "vMontantTotal", "vGrandTotal", "vNoTps", "vNoTvq", "vMontantTps",
// "vMontantTvq") replaced by its value written as HTML text; the note's line breaks
// become "<br>". The template itself is kept as the salon wrote it, and an inserted
// value is never searched for placeholders again. Nothing when the parameters have
// no template or the amounts cannot be made.
std::optional<QString> getHtmlReceipt(const ParamAppInfo &param, const CaseHoraire &record);

// The e-mail's subject: "Reçu no " + the appointment's id + " - " + the salon's name.
QString receiptSubject(const ParamAppInfo &param, const CaseHoraire &record);

// The preview file in the documents folder.
inline const QString kReceiptPreviewFile = QStringLiteral("recu.html");
