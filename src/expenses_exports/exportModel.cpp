/*
 * Keeps the export screen's choices as plain strings and flags and turns them into the form fields
 * each service request sends. The constructor sets both dates to today and the groomer to the
 * all-groomers entry. setStoredQueries puts the query titles after the four built-in kinds.
 * selectExtraction maps a menu position to an ExportKind and a query index, and decides which
 * fields are shown. Dates are held as "yyyy-MM-dd" text and read back with readServiceDay when
 * they are compared. The form builders read this state, so a choice only reaches a request once it
 * has been made on the model.
 */
#include "expenses_exports/exportModel.h"

#include "records/menuLabels.h"
#include "records/toiletteurInfo.h"
#include "utils/utils.h"

#include <iterator>

namespace {

using FixedTexts::s;

// The same "yyyy-MM-dd" text is what the fields show and what the requests send as dateDebut and
// dateFin.
QString serviceDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The all-groomers entry is appended only when its id is missing. Ids that already hold it keep
// their own place and label, and in that case no name is appended either.
ExportModel::ExportModel(const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &params,
                         const QDate &today)
    : m_ids(groomerIds), m_names(groomerNames), m_params(params)
{
    // The all-groomers choice ends the lists, once: it is known by its id.
    if (!m_ids.contains(s(kAllGroomersId))) {
        m_ids.append(s(kAllGroomersId));
        m_names.append(s(kAllGroomersLabel));
    }
    m_dateDebut = serviceDate(today);
    m_dateFin = serviceDate(today);
    m_toiletteur = s(kAllGroomersLabel);
    m_toiletteurId = s(kAllGroomersId);
    m_extraction = s(kKindRevenue);
    // m_kind keeps its default Revenue, which matches m_extraction, the first built-in kind.
    m_kinds = builtInKinds();
}

QStringList ExportModel::builtInKinds()
{
    return {s(kKindRevenue), s(kKindClients), s(kKindMileage), s(kKindExpenses)};
}

void ExportModel::setStoredQueries(const QList<RequeteInfo> &queries)
{
    m_queries = queries;
    QList<QStringList> forms;
    for (const RequeteInfo &query : queries) {
        const QString title = query.titreRequete.value_or(QString());
        // Each query offers distinctMenuLabels two forms: its bare title and its title joined with
        // its id. Built-in kinds are passed alongside them.
        forms.append({title, labelWithId(title, query.idRequete.value_or(QString()))});
    }
    // The built-in kinds always lead the list. Positions 0 to 3 therefore stay the built-in kinds
    // whatever queries arrive, and selectExtraction relies on that.
    m_kinds = builtInKinds() + distinctMenuLabels(forms, builtInKinds());
}

void ExportModel::selectExtraction(int position)
{
    // This must stay in the order of builtInKinds, because a position indexes both.
    static constexpr ExportKind kBuiltIn[] = {ExportKind::Revenue, ExportKind::Clients, ExportKind::Mileage,
                                              ExportKind::Expenses};
    // An out-of-range position leaves every choice as it was.
    if (position < 0 || position >= m_kinds.size())
        return;
    m_extraction = m_kinds.at(position);
    const int builtIn = int(std::size(kBuiltIn));
    // With four built-in kinds, position 5 gives StoredQuery and m_query 1, the second stored
    // query.
    m_kind = position < builtIn ? kBuiltIn[position] : ExportKind::StoredQuery;
    m_query = position < builtIn ? -1 : position - builtIn;
    // Only labels and visibility are cleared. m_freeText keeps what was typed, and storedQueryForm
    // still sends it.
    const auto hideFree = [this] {
        for (int n = 0; n < kFreeFields; ++n) {
            m_freeShown[n] = false;
            m_freeLabel[n].clear();
        }
    };
    switch (m_kind) {
    case ExportKind::Revenue:
    case ExportKind::Mileage:
        m_toiletteurShown = m_dateDebutShown = m_dateFinShown = true;
        hideFree();
        break;
    case ExportKind::Expenses:
        m_toiletteurShown = false;
        m_dateDebutShown = m_dateFinShown = true;
        hideFree();
        break;
    case ExportKind::Clients:
        m_toiletteurShown = m_dateDebutShown = m_dateFinShown = false;
        hideFree();
        break;
    case ExportKind::StoredQuery: {
        // storedQuery() reads the m_kind and m_query just set. If it finds nothing, the empty
        // RequeteInfo hides every optional field.
        const RequeteInfo query = storedQuery().value_or(RequeteInfo());
        const auto lower = [](const std::optional<QString> &text) { return text.value_or(QString()).toLower(); };
        // Parameters 1 to 3 are compared case-insensitively against fixed names. Parameters 4 to 6
        // carry the free fields' captions.
        m_toiletteurShown = lower(query.param1) == QLatin1String("toiletteur");
        m_dateDebutShown = lower(query.param2) == QLatin1String("datedebut");
        m_dateFinShown = lower(query.param3) == QLatin1String("datefin");
        const std::optional<QString> labels[kFreeFields] = {query.param4, query.param5, query.param6};
        for (int n = 0; n < kFreeFields; ++n) {
            // A free field is shown only when its caption is non-empty.
            m_freeShown[n] = !labels[n].value_or(QString()).isEmpty();
            m_freeLabel[n] = labels[n].value_or(QString());
        }
        break;
    }
    }
}

void ExportModel::chooseDateDebut(const QDate &date)
{
    m_dateDebut = serviceDate(date);
    // The texts are compared as days read back. A start chosen after the end pulls the end up to
    // it, so both hold the same day.
    if (readServiceDay(m_dateDebut) > readServiceDay(m_dateFin))
        m_dateFin = m_dateDebut;
}

void ExportModel::chooseDateFin(const QDate &date)
{
    m_dateFin = serviceDate(date);
    // Mirror of chooseDateDebut: an end chosen before the start pulls the start back to it.
    if (readServiceDay(m_dateDebut) > readServiceDay(m_dateFin))
        m_dateDebut = m_dateFin;
}

QDate ExportModel::pickerInitialDate() const
{
    return readServiceDay(m_dateFin);
}

void ExportModel::selectToiletteurId(const QString &id)
{
    // An id absent from m_ids yields an empty label, and the current groomer is kept.
    const QString label = groomerLabelOf(m_ids, m_names, id);
    if (label.isEmpty())
        return;
    m_toiletteur = label;
    m_toiletteurId = id;
}

QString ExportModel::groomerId() const
{
    return m_toiletteurId;
}

std::optional<RequeteInfo> ExportModel::storedQuery() const
{
    // Any kind other than StoredQuery, or an index outside m_queries, gives nothing.
    if (m_kind != ExportKind::StoredQuery || m_query < 0 || m_query >= m_queries.size())
        return std::nullopt;
    return m_queries.at(m_query);
}

bool ExportModel::hasHomeAddress() const
{
    // A missing address and an empty one both count as none.
    return !m_params.adresseInitiale.value_or(QString()).isEmpty();
}

FormFields ExportModel::storedQueriesForm(const QString &license)
{
    return {{QStringLiteral("license"), license}};
}

FormFields ExportModel::revenueForm(const QString &license) const
{
    return {{QStringLiteral("license"), license},
            {QStringLiteral("dateDebut"), m_dateDebut},
            {QStringLiteral("dateFin"), m_dateFin},
            {QStringLiteral("idToiletteur"), groomerId()}};
}

FormFields ExportModel::clientsForm(const QString &license)
{
    return {{QStringLiteral("license"), license}, {QStringLiteral("search"), QString()}};
}

FormFields ExportModel::expensesForm(const QString &license) const
{
    return {{QStringLiteral("license"), license},
            {QStringLiteral("dateDebut"), m_dateDebut},
            {QStringLiteral("dateFin"), m_dateFin}};
}

FormFields ExportModel::mileageForm(const QString &license) const
{
    return revenueForm(license);
}

std::optional<FormFields> ExportModel::storedQueryForm(const QString &license) const
{
    const std::optional<RequeteInfo> query = storedQuery();
    if (!query)
        return std::nullopt;
    // param1 to param3 always carry the groomer and both dates, even when the query hides those
    // fields. param4 to param6 carry the free texts.
    return FormFields{{QStringLiteral("license"), license},
                      {QStringLiteral("idRequete"), query->idRequete.value_or(QString())},
                      {QStringLiteral("param1"), groomerId()},
                      {QStringLiteral("param2"), m_dateDebut},
                      {QStringLiteral("param3"), m_dateFin},
                      {QStringLiteral("param4"), m_freeText[0]},
                      {QStringLiteral("param5"), m_freeText[1]},
                      {QStringLiteral("param6"), m_freeText[2]}};
}

QString ExportModel::fileNameOf(const QString &kind)
{
    QString name = kind;
    // Only blanks are replaced. For example, "Calcul Kilométrage" becomes
    // "Calcul-Kilométrage.csv".
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name + QStringLiteral(".csv");
}

QString ExportModel::fileName() const
{
    return fileNameOf(m_extraction);
}

QString ExportModel::subject() const
{
    QString kind = m_extraction;
    // For a stored query, the subject takes the query's own title rather than the menu text, which
    // may carry its id.
    if (m_kind == ExportKind::StoredQuery) {
        if (const std::optional<RequeteInfo> query = storedQuery())
            kind = query->titreRequete.value_or(QString());
    }
    return s(kExportTitle) + QLatin1Char(' ') + kind;
}
