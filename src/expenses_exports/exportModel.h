#pragma once

// The export screen's state without its widgets: the kinds of extraction and the
// stored queries, the groomer, the dates, the free fields and what is shown, the
// requests each kind sends and the names of the file it gives.

#include "expenses_exports/mileage.h"
#include "records/paramAppInfo.h"
#include "records/requeteInfo.h"
#include "records/toiletteurInfo.h"
#include "service/formCodec.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

inline constexpr auto kKindRevenue = "Revenu-Service";
inline constexpr auto kKindClients = "Liste clients";
inline constexpr auto kKindMileage = "Calcul Kilométrage";
inline constexpr auto kKindExpenses = "Calcul dépenses";
inline constexpr auto kExportTitle = "Export CSV (Excel)";
inline constexpr auto kNoHomeAddress = kHomeAddressProblem;

enum class ExportKind { Revenue, Clients, Mileage, Expenses, StoredQuery };


class ExportModel
{
public:
    static constexpr int kFreeFields = 3;

    ExportModel(const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &params,
                const QDate &today);

    // The "Extraction" menu: the four built-in kinds, then the stored queries'
    // titles, each told apart from the others (a query titled as a built-in kind
    // or as another query shows its id).
    const QStringList &kinds() const { return m_kinds; }
    const QStringList &groomerNames() const { return m_names; }
    const QStringList &groomerIds() const { return m_ids; }
    const ParamAppInfo &params() const { return m_params; }

    // The stored queries of the account, in the order of the answer.
    void setStoredQueries(const QList<RequeteInfo> &queries);

    // The entry at `position` in kinds(): the kind follows the place chosen, never its text.
    void selectExtraction(int position);
    // The "Toiletteur" menu: the id of the entry chosen, shown by its label.
    void selectToiletteurId(const QString &id);
    // A date chosen in a picker; "Date début" never lies after "Date fin".
    void chooseDateDebut(const QDate &date);
    void chooseDateFin(const QDate &date);
    // Both pickers open on "Date fin", between these limits.
    QDate pickerInitialDate() const;
    static QDate pickerFirstDate() { return QDate(2000, 1, 1); }
    static QDate pickerLastDate() { return QDate(2101, 1, 1); }

    QString extraction() const { return m_extraction; }
    QString toiletteur() const { return m_toiletteur; }
    QString dateDebut() const { return m_dateDebut; }
    QString dateFin() const { return m_dateFin; }
    QString freeText(int n) const { return m_freeText[n]; }
    void setFreeText(int n, const QString &text) { m_freeText[n] = text; }
    QString freeLabel(int n) const { return m_freeLabel[n]; }
    bool isFreeShown(int n) const { return m_freeShown[n]; }
    bool isToiletteurShown() const { return m_toiletteurShown; }
    bool isDateDebutShown() const { return m_dateDebutShown; }
    bool isDateFinShown() const { return m_dateFinShown; }

    ExportKind kind() const { return m_kind; }
    // The chosen groomer's id ("1001" for "Tous").
    QString groomerId() const;
    // The stored query chosen in the "Extraction" menu, if one is.
    std::optional<RequeteInfo> storedQuery() const;
    // The mileage needs the salon's starting address.
    bool hasHomeAddress() const;

    // The requests, their fields in the order sent.
    static FormFields storedQueriesForm(const QString &license);
    FormFields revenueForm(const QString &license) const;
    static FormFields clientsForm(const QString &license);
    FormFields expensesForm(const QString &license) const;
    FormFields mileageForm(const QString &license) const;
    // Nothing when no stored query is chosen.
    std::optional<FormFields> storedQueryForm(const QString &license) const;

    // The file's name: the kind (a stored query: the "Extraction" text) with every
    // blank made "-", then ".csv".
    QString fileName() const;
    static QString fileNameOf(const QString &kind);
    // "Export CSV (Excel)", a blank and the kind (a stored query: its title).
    QString subject() const;

private:
    static QStringList builtInKinds();

    QStringList m_ids;
    QStringList m_names;
    ParamAppInfo m_params;
    QStringList m_kinds;
    QList<RequeteInfo> m_queries;
    QString m_extraction;   // the label shown
    ExportKind m_kind = ExportKind::Revenue;
    int m_query = -1;       // the stored query chosen, its place in m_queries
    QString m_toiletteur;   // the label shown
    QString m_toiletteurId; // the groomer chosen
    QString m_dateDebut;
    QString m_dateFin;
    std::array<QString, kFreeFields> m_freeText;
    std::array<QString, kFreeFields> m_freeLabel;
    std::array<bool, kFreeFields> m_freeShown = {false, false, false};
    bool m_toiletteurShown = true;
    bool m_dateDebutShown = true;
    bool m_dateFinShown = true;
};
