/*
 * Parses the ids, decimal amounts, flags and create-or-update targets that catalogue saves send,
 * and builds their refusal answer.
 */
#include "catalogueWrites.h"

#include "utils/utils.h"

namespace CatalogueWrites {

std::optional<qint64> recordId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // The round trip through QString::number rejects other spellings: "007", "+5" and " 5" all
    // fail because the text must equal the canonical number.
    if (!ok || id <= 0 || text != QString::number(id))
        return std::nullopt;
    return id;
}

std::optional<double> amount(const QString &text)
{
    return readDecimalPointOnly(text);
}

bool isFlag(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("1");
}

StandinResponse refused(const QString &why)
{
    return StandinResponse::text(QStringLiteral("error: ") + why);
}

std::optional<SaveTarget> saveTarget(const QString &text)
{
    // "0" must be tested first, since recordId refuses zero.
    if (text == QLatin1String("0"))
        return SaveTarget{true, 0};
    if (const std::optional<qint64> id = recordId(text))
        return SaveTarget{false, *id};
    return std::nullopt;
}

QString invalidField(const StandinRequest &request, const QStringList &amounts, const QStringList &flags)
{
    // Amounts are checked before flags, so a bad amount is reported even when a flag is bad too.
    for (const QString &field : amounts) {
        if (!amount(request.field(field)))
            return field + QStringLiteral(" invalide");
    }
    for (const QString &field : flags) {
        if (!isFlag(request.field(field)))
            return field + QStringLiteral(" invalide");
    }
    return {};
}

} // namespace CatalogueWrites
