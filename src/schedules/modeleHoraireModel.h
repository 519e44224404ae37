#pragma once

// The weekly schedule template editor without its widgets: the description, the
// groomer, and per weekday (Sunday first) the opening and closing times and
// whether it is a day off; the two loads of a stored template and the ordered
// form of "updateModeleHoraireSemaine.php".
//
// The groomer is kept by its position in the employee lists, so two groomers
// with one first name stay apart, and a stored template keeps the groomer it
// was loaded with until the user picks another. The form can be saved only
// once both loads of a stored template have come in, so that a save never
// writes the salon's hours over the stored ones.

#include "app/editorForm.h"
#include "records/modeleHoraireInfo.h"
#include "records/modeleHoraireItemInfo.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

class ModeleHoraireModel : public FormLoad
{
public:
    static constexpr auto kRecordScript = "getModeleHoraireById.php";
    static constexpr auto kItemsScript = "getModeleHoraireItem.php";
    static constexpr auto kSaveScript = "updateModeleHoraireSemaine.php";

    static constexpr auto kTitle = "Horaire";
    static constexpr auto kDuplicateToast = "doublon Descriptif Horaire";
    // The id this editor sends for the all-groomers choice (kAllGroomersId,
    // "1001", in the groomer lists).
    static constexpr auto kTemplateAllGroomersId = "-1";
    static constexpr auto kNotLoadedToast = "L'horaire n'est pas encore chargé.";
    static constexpr auto kLoadFailedToast = "L'horaire n'a pas pu être chargé : il n'est pas enregistré.";
    static constexpr auto kLoadFailedText = "L'horaire n'a pas pu être chargé.";
    static constexpr auto kUnknownGroomerToast = "Choisissez un toiletteur dans la liste des employés.";
    static constexpr auto kBadTimeToast = "Heure invalide (HH:mm attendu) : ";

    static constexpr int kDays = 7;
    // The row labels, Sunday first (the order of the rows and of the lists sent).
    static const std::array<const char *, kDays> kDayLabels;

    struct Day
    {
        QString opening; // "HH:mm"
        QString closing; // "HH:mm"
        bool dayOff = false;
    };

    // `employeeId`: the groomer the screen opens with, found by its id alone (two
    // groomers may share a name); `employeeName` is shown while that id is not
    // listed, and the save then asks for a groomer.
    ModeleHoraireModel(const QString &accountKey, const QStringList &employeeIds, const QStringList &employeeNames,
                       const QString &employeeName, const QString &idModeleHoraire, const ParamAppInfo &params,
                       const QString &employeeId = QString());

    // ---- Loads -------------------------------------------------------------
    // Whether a stored template is to be loaded (its id is not "0").
    bool loadsStoredTemplate() const { return m_idModeleHoraire != QLatin1String("0"); }
    FormFields recordForm() const;
    // The loads of the stored template start (again after they failed).
    void beginLoad();
    // The record's answer (nothing when it failed, an empty one when the service
    // has no such template: both fail the load). Returns the form of the items'
    // request, or nothing when no items are to be loaded.
    std::optional<FormFields> applyRecord(const std::optional<std::optional<ModeleHoraireInfo>> &record);
    // The items' answer (nothing when it failed).
    void applyItems(const std::optional<QList<ModeleHoraireItemInfo>> &items);
    // True once the stored template's loads are done (at once for a new one).
    bool isReady() const { return isLoaded(); }
    bool loadFailed() const { return isLoadFailed(); }

    // ---- The user's changes ------------------------------------------------
    // Each one that changes the form sets the modified flag; the loads do not.
    void setDescription(const QString &text);
    // The groomer at this position of the employee lists.
    void selectGroomer(int position);
    void setOpening(int day, const QTime &time);
    void setClosing(int day, const QTime &time);
    void setDayOff(int day, bool off);

    // ---- Save --------------------------------------------------------------
    // The form of the save, or the toast that says why it cannot be sent.
    struct Save
    {
        std::optional<FormFields> form;
        QString refusal;
    };
    Save saveForm() const;
    // The three day lists ("; " between hours, ";" between days off).
    static std::optional<QString> hoursList(const std::array<QString, kDays> &times, QString *badTime);

    // ---- State -------------------------------------------------------------
    const QString &description() const { return m_description; }
    const QString &groomerText() const { return m_groomerText; }
    const QStringList &employeeNames() const { return m_employeeNames; }
    const std::array<Day, kDays> &days() const { return m_days; }
    const QString &idModeleHoraire() const { return m_idModeleHoraire; }
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    // Whether the user changed the form since it opened: what the program's
    // ways out ask about (its back arrow asks nothing).
    bool isModified() const { return m_modified; }
    // The groomer id the save sends, or nothing when the groomer is unknown.
    std::optional<QString> groomerId() const;

    // A creation sent without a readable answer, until it is looked for.
    UnknownCreation unknownCreation;
    // Whether the next save must first look for the template it may have made.
    bool looksBeforeSaving() const { return unknownCreation.pending() && !loadsStoredTemplate(); }
    // The template that creation made: its name for its groomer.
    bool isUnknownCreation(const ModeleHoraireInfo &modele) const;
    // The template found: the next save updates it.
    void takeCreatedRecord(const ModeleHoraireInfo &modele);

private:
    // The opening or closing hour of a day, as the user picked it.
    void setTime(QString Day::*hour, int day, const QTime &time);

    QString m_accountKey;
    QStringList m_employeeIds;
    QStringList m_employeeNames;
    QString m_idModeleHoraire;
    QString m_description;
    QString m_groomerText;
    int m_groomerPosition = -1;            // chosen in the menu, or found for the opener's name
    std::optional<QString> m_loadedGroomerId; // the stored template's, until the user picks one
    std::array<Day, kDays> m_days;
    Part m_recordPart = 0;
    Part m_itemsPart = 0;
    bool m_loading = false;
    bool m_modified = false;
};
