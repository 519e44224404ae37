#pragma once

// The template application without its widgets: the template (or the removal
// entry), the groomer and the range of dates, and the ordered form of
// "insertCaseNaFromModele.php" (every day of the range) or of
// "deleteCaseNaByDates.php".
//
// The removal entry is the last item of the template menu and is recognised by
// its place, not by its text, so a template of the same name still applies as a
// template. The groomer is kept by its position in the employee lists.

#include "app/editorForm.h"
#include "records/modeleHoraireInfo.h"
#include "service/formCodec.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct HoraireFields
{
    enum class Field {
        Template,  // "Modele Horaire"
        Groomer,   // "Toiletteur"
        StartDate, // "Date début", a service date
        EndDate,   // "Date fin", a service date
    };
    static constexpr int kFieldCount = 4;
};

class HoraireModel : public EditorForm<HoraireFields>
{
public:
    static constexpr auto kTemplatesScript = "getModeleHoraire.php";
    static constexpr auto kApplyScript = "insertCaseNaFromModele.php";
    static constexpr auto kRemoveScript = "deleteCaseNaByDates.php";

    static constexpr auto kTitle = "Horaire";
    static constexpr auto kRemovalEntry = "Supression cases grises";
    static constexpr auto kTemplateHint = "Sélectionnez un modèle";
    static constexpr auto kTemplateLabel = "Modele Horaire";
    static constexpr auto kGroomerRequired = "Please enter term value";
    static constexpr auto kUnknownGroomer = "choisissez un toiletteur de la liste";
    static constexpr auto kDuplicateToast = ::kDuplicateText;
    // The band over the form when the templates could not be loaded.
    static constexpr auto kTemplatesFailedText = "Les modèles d'horaire n'ont pas pu être chargés.";

    static inline const QDate kFirstDate = QDate(2000, 1, 1);
    static inline const QDate kLastDate = QDate(2101, 1, 1);

    // `employeeId`: the groomer the screen opens with, found by its id alone (two
    // groomers may share a name); `employeeName` is shown while that id is not
    // listed, and the save then asks for a groomer.
    HoraireModel(const QString &accountKey, const QStringList &employeeIds, const QStringList &employeeNames,
                 const QString &employeeName, const QDate &date, const QString &employeeId = QString());

    FormFields templatesForm() const;
    // The templates' answer (nothing when it failed: the menu then stays empty
    // and the screen says so, with a button that asks again).
    void applyTemplates(const std::optional<QList<ModeleHoraireInfo>> &templates);
    // The templates are asked (again).
    void beginTemplatesLoad()
    {
        beginLoad();
        m_templatesPart = beginLoadPart();
    }
    bool templatesFailed() const { return isLoadFailed(); }

    // The menu of templates: their names in the answer's order, then the
    // removal entry (empty until the templates have come).
    const QStringList &templateChoices() const { return m_choices; }
    void selectTemplate(int position);
    void selectGroomer(int position);
    // A day chosen in a picker; the other end follows so the start never passes the end.
    void setStartDate(const QDate &date);
    void setEndDate(const QDate &date);

    struct Checks
    {
        QString templateError;
        QString groomerError;
        bool passed() const { return templateError.isEmpty() && groomerError.isEmpty(); }
    };
    Checks validate() const;

    // The request of a save: its script and ordered fields; nothing when the checks fail.
    struct Request
    {
        QString script;
        FormFields fields;
    };
    std::optional<Request> request() const;
    // The checks of the last save, whose messages the page shows under the fields.
    const Checks &saveChecks() const { return m_saveChecks; }

    // ---- The save road -----------------------------------------------------
    // A new set of slots each time: no record of its own, nothing read again,
    // no creation to look for (an application of unknown outcome has the
    // opener ask its days again).
    // The script follows the choice: the removal's, or the application's.
    // No record of its own: each save makes the slots anew.
    QString recordId() const override { return {}; }
    QString saveScript() const override;
    std::optional<FormFields> saveRequest(QString *refusal) override;
    // Sent whatever changed: the save has no "nothing modified" step.
    bool unmodifiedCancels() const override { return false; }
    QString duplicateText(const SaveOutcome &) const override { return QString::fromUtf8(kDuplicateToast); }
    // The removal of the grey slots is said as a removal.
    QString refusalText(const SaveOutcome &outcome) const override;
    QString unknownOutcomeText(const ServiceAnswer &answer) const override;
    static constexpr auto kRemovalRefused = "Erreur de suppression";
    // Every day from `first` to `last`, each as a service date followed by ";".
    static QString datesText(const QDate &first, const QDate &last);

    bool isRemoval() const;
    QString templateText() const { return text(Field::Template); }
    QString groomerText() const { return text(Field::Groomer); }
    const QStringList &employeeNames() const { return m_employeeNames; }
    QString startText() const;
    QString endText() const;
    // Where both date pickers open: the end date.
    QDate pickerDate() const { return m_end; }
    using EditorForm::setLoading;

    // The id of the groomer the request sends, nothing when the groomer is unknown.
    std::optional<QString> groomerId() const;

private:
    // The date fields show the range.
    void showDates();

    QString m_accountKey;
    QStringList m_employeeIds;
    QStringList m_employeeNames;
    QList<ModeleHoraireInfo> m_templates;
    QStringList m_choices;
    int m_templatePosition = -1;
    int m_groomerPosition = -1;
    QDate m_start;
    QDate m_end;
    Part m_templatesPart = 0;
    Checks m_saveChecks;
};
