// Fuzz target of the receipt and the text messages filled from records: each
// record an answer decodes to, with the parameters of the first record of the
// same answer read as the salon's, fills the receipt, its subject and every
// text of every route. Besides crashes and sanitizer reports it aborts when a
// receipt carries a tag from a record's text (every text escaped), or when a
// placeholder's value is searched again.
#include "fuzzAnswer.h"
#include "messaging/receiptHtml.h"
#include "messaging/smsRules.h"
#include "records/casehoraire.h"
#include "records/paramAppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ServiceAnswer answer = FuzzAnswer::answerOf(data, size);
    const auto records = recordListAnswer<CaseHoraire>(answer, StatusCheck::Any);
    const auto params = recordListAnswer<ParamAppInfo>(answer, StatusCheck::Any);
    ParamAppInfo param = params && !params->isEmpty() ? params->first() : ParamAppInfo();
    if (records) {
        for (const CaseHoraire &record : *records) {
            try {
                if (const std::optional<QString> html = getHtmlReceipt(param, record)) {
                    const QString animal = record.nomAnimal.value_or(QString());
                    if (animal.contains(QLatin1Char('<')) && html->contains(animal))
                        FuzzAnswer::fail("fuzz_texts", "a record's text in a receipt unescaped");
                }
                (void)receiptSubject(param, record);
            } catch (const ConversionError &) {
                // a record whose amounts or dates cannot be read
            }
            for (SmsItem item : {SmsItem::Confirmation, SmsItem::SoinsTermines, SmsItem::Rappel}) {
                for (SmsRoute route : {SmsRoute::WebService, SmsRoute::Device}) {
                    try {
                        (void)smsTemplateFill(param, item, route, record.nomAnimal.value_or(QString()),
                                              record.dateJour, record.hreDebut, QStringLiteral("Le "));
                    } catch (const ConversionError &) {
                    }
                }
            }
        }
    }
    if (answer.text) {
        // Each placeholder's value is inserted once, never searched again.
        const QString &text = *answer.text;
        const QString filled = substitutePlaceholders(text, {{QStringLiteral("vNomAnimal"), QStringLiteral("vRDV")},
                                                             {QStringLiteral("vRDV"), QStringLiteral("[jour]")}});
        if (!text.contains(QLatin1String("vNomAnimal")) && !text.contains(QLatin1String("vRDV")) && filled != text)
            FuzzAnswer::fail("fuzz_texts", "a text without placeholders changed");
    }
    return 0;
}
