/*
 * Binds the salon's thirty settings to their JSON keys in one table that fromJson and toJson walk,
 * and gives the reminder hour as the record's text form.
 */
#include "records/paramAppInfo.h"

namespace {

// No entry clears writtenBack, so toJson sends password, idkey and token back along with the rest.
// An entry marked false would still be read by fromJson but left out of toJson.
constexpr RecordField<ParamAppInfo> _fields[] = {
    {u"heureRappel", &ParamAppInfo::heureRappel},
    {u"noTPS", &ParamAppInfo::noTPS},
    {u"tauxNegTPS", &ParamAppInfo::tauxNegTPS},
    {u"noTVQ", &ParamAppInfo::noTVQ},
    {u"tauxNegTVQ", &ParamAppInfo::tauxNegTVQ},
    {u"nomSalon", &ParamAppInfo::nomSalon},
    {u"urlRdv", &ParamAppInfo::urlRdv},
    {u"nbJourRetroAndro", &ParamAppInfo::nbJourRetroAndro},
    {u"nbJourRetroWin", &ParamAppInfo::nbJourRetroWin},
    {u"afficherAdresse", &ParamAppInfo::afficherAdresse},
    {u"noTVH", &ParamAppInfo::noTVH},
    {u"msgRappel", &ParamAppInfo::msgRappel},
    {u"msgTermine", &ParamAppInfo::msgTermine},
    {u"msgConfirmation", &ParamAppInfo::msgConfirmation},
    {u"msgLegende", &ParamAppInfo::msgLegende},
    {u"tauxTVH", &ParamAppInfo::tauxTVH},
    {u"tauxTPS", &ParamAppInfo::tauxTPS},
    {u"tauxTVQ", &ParamAppInfo::tauxTVQ},
    {u"hreOuverture", &ParamAppInfo::hreOuverture},
    {u"hreFermeture", &ParamAppInfo::hreFermeture},
    {u"htmlReceipt", &ParamAppInfo::htmlReceipt},
    {u"urlLogo", &ParamAppInfo::urlLogo},
    {u"adresseInitiale", &ParamAppInfo::adresseInitiale},
    {u"labelNote1", &ParamAppInfo::labelNote1},
    {u"labelNote2", &ParamAppInfo::labelNote2},
    {u"labelNote3", &ParamAppInfo::labelNote3},
    {u"labelNote4", &ParamAppInfo::labelNote4},
    {u"password", &ParamAppInfo::password},
    {u"idkey", &ParamAppInfo::idkey},
    {u"token", &ParamAppInfo::token},
};

} // namespace

RecordFieldTable<ParamAppInfo> ParamAppInfo::fields()
{
    return _fields;
}

std::optional<ParamAppInfo> ParamAppInfo::fromJson(const QJsonObject &object)
{
    return recordFromJson<ParamAppInfo>(object, _fields);
}

// A null value still keeps its key in the object, so the result always holds every key of the
// table.
QJsonObject ParamAppInfo::toJson() const
{
    return recordToJson<ParamAppInfo>(*this, _fields);
}

// The text form holds only heureRappel, so nothing else, the password included, reaches it; an
// absent hour gives an empty text.
QString ParamAppInfo::toString() const
{
    return shownText(heureRappel);
}
