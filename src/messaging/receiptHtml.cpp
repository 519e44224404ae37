/*
 * Builds one appointment's receipt as HTML and as an e-mail subject. receiptAmounts turns the
 * record's stored prices and tax rates into money lines. getHtmlReceipt escapes every value with
 * htmlEscaped and fills the salon's template in one pass of substitutePlaceholders, so no inserted
 * value is read as template. There is no receipt when the template is missing or a rate cannot be
 * read.
 */
#include "messaging/receiptHtml.h"

#include "messaging/smsRules.h"
#include "utils/utils.h"

#include <cmath>

QString htmlEscaped(const QString &text)
{
    QString out;
    // Reserves an eighth more than the text for the entities, so most texts grow without a second
    // allocation.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<ReceiptAmounts> receiptAmounts(const ParamAppInfo &param, const CaseHoraire &record)
{
    // An absent rate is read from an empty text; a rate that does not read as a number gives no
    // receipt.
    const std::optional<double> tps = readDecimal(record.tauxTPS.value_or(QString()));
    const std::optional<double> tvq = readDecimal(record.tauxTVQ.value_or(QString()));
    if (!tps || !tvq)
        return std::nullopt;
    // The rates' sign carries the mode, and only their absolute values serve as rates below; with
    // one rate negative and the other not, neither adjustment below applies and both lines keep
    // the record's formatted prices.
    const bool taxesIncluded = *tps < 0 && *tvq < 0;
    ReceiptAmounts amounts;
    amounts.montantTotal = getMoneyFormat(taxesIncluded ? record.prixAvTx : record.prixFinal);
    amounts.grandTotal = getMoneyFormat(taxesIncluded ? record.prixFinal : record.prixAvTx);
    // The taxes are computed on the amount as the receipt writes it, each to the
    // cent; when they are added to it, the total is the sum of the lines.
    const double beforeTaxes = readDecimal(amounts.montantTotal).value_or(0);
    const double rateTps = std::fabs(*tps);
    const double rateTvq = std::fabs(*tvq);
    // Each tax is rounded on its own, so the tax lines shown are the ones the totals are built
    // from.
    const double taxTps = roundedTax(beforeTaxes, rateTps);
    const double taxTvq = roundedTax(beforeTaxes, rateTvq);
    // With both rates positive or zero, the total with taxes is recomputed from the written amount
    // instead of taken from the record.
    if (*tps >= 0 && *tvq >= 0)
        amounts.grandTotal = getMoneyFormat(
            numberText(calculateApresTaxes(amounts.montantTotal, numberText(rateTps), numberText(rateTvq))));
    // Taxes included: the amount paid holds the two taxes, so the line before
    // them is what remains of it once they are taken out, and the lines add up
    // to what was paid (100.00 with 4.35 and 8.68 is 86.97 before taxes, where
    // the stored 86.98 would add up to 100.01).
    if (taxesIncluded && readDecimal(record.prixFinal.value_or(QString())))
        amounts.montantTotal =
            roundedText(amountLessTaxes(readDecimal(amounts.grandTotal).value_or(0), taxTps, taxTvq), 2);
    const QString noTPS = param.noTPS.value_or(QString());
    const QString noTVQ = param.noTVQ.value_or(QString());
    // A tax line appears only with the salon's number for that tax; without it, the line and its
    // amount stay empty, though the totals still include the tax.
    if (!noTPS.isEmpty()) {
        amounts.noTps = QStringLiteral("TPS: ") + noTPS + QStringLiteral(" (") + roundedText(rateTps * 100, 0)
                        + QStringLiteral("%)");
        amounts.montantTps = roundedText(taxTps, 2);
    }
    if (!noTVQ.isEmpty()) {
        // The TVQ rate keeps three decimals and the TPS rate none, so 0.09975 shows as 9.975% and
        // 0.05 as 5%.
        amounts.noTvq = QStringLiteral("TVQ: ") + noTVQ + QStringLiteral(" (") + roundedText(rateTvq * 100, 3)
                        + QStringLiteral("%)");
        amounts.montantTvq = roundedText(taxTvq, 2);
    }
    return amounts;
}

std::optional<QString> getHtmlReceipt(const ParamAppInfo &param, const CaseHoraire &record)
{
    // No template means no receipt, before any amount is computed.
    if (!param.htmlReceipt)
        return std::nullopt;
    const std::optional<ReceiptAmounts> amounts = receiptAmounts(param, record);
    if (!amounts)
        return std::nullopt;
    auto text = [](const std::optional<QString> &value) { return htmlEscaped(value.value_or(QString())); };
    // CRLF becomes a single newline so each break gives one <br>; escaping comes before the <br>
    // is inserted, or the tag itself would turn into &lt;br&gt;.
    QString note = record.noteRDV.value_or(QString());
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    note = htmlEscaped(note);
    note.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Every value is escaped here, so a name holding markup shows as text.
    return substitutePlaceholders(*param.htmlReceipt,
                                  {
                                      {QStringLiteral("vNomSalon"), text(param.nomSalon)},
                                      {QStringLiteral("vNomClient"), text(record.nomClient)},
                                      {QStringLiteral("vPrenomClient"), text(record.prenomClient)},
                                      {QStringLiteral("vDateJour"), text(record.dateJour)},
                                      {QStringLiteral("vNomAnimal"), text(record.nomAnimal)},
                                      {QStringLiteral("vUrlLogo"), text(param.urlLogo)},
                                      {QStringLiteral("vNoFacture"), text(record.idRecu)},
                                      {QStringLiteral("vSoins"), text(record.descSoins)},
                                      {QStringLiteral("vNoteRdv"), note},
                                      {QStringLiteral("vMontantTotal"), htmlEscaped(amounts->montantTotal)},
                                      {QStringLiteral("vGrandTotal"), htmlEscaped(amounts->grandTotal)},
                                      {QStringLiteral("vNoTps"), htmlEscaped(amounts->noTps)},
                                      {QStringLiteral("vNoTvq"), htmlEscaped(amounts->noTvq)},
                                      {QStringLiteral("vMontantTps"), htmlEscaped(amounts->montantTps)},
                                      {QStringLiteral("vMontantTvq"), htmlEscaped(amounts->montantTvq)},
                                  });
}

QString receiptSubject(const ParamAppInfo &param, const CaseHoraire &record)
{
    // A missing id or salon name leaves its part empty, e.g. "Reçu no 42 - ".
    return QStringLiteral("Reçu") + QStringLiteral(" no ") + record.idCaseHoraire.value_or(QString())
           + QStringLiteral(" - ") + param.nomSalon.value_or(QString());
}
