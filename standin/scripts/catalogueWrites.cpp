#include "catalogueWrites.h"

#include "foundation/utils.h"

namespace CatalogueWrites {

std::optional<qint64> recordId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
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

} // namespace CatalogueWrites
