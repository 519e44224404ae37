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
//
// The form's fields: the description, the groomer's label, and per day the
// opening and closing times ("HH:mm") and the day off ("oui" or "non").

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

struct ModeleHoraireFields
{
    enum class Field {
        Description,
        Groomer,
        FirstOpening, // seven fields, Sunday first
        FirstClosing = FirstOpening + 7,
        FirstDayOff = FirstClosing + 7,
    };
    static constexpr int kFieldCount = int(Field::FirstDayOff) + 7;
};

class ModeleHoraireModel : public EditorForm<ModeleHoraireFields>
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
    static constexpr auto kChangedElsewhere = "Cet horaire a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Cet horaire a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kDayOffText = "oui";
    static constexpr auto kWorkingDayText = "non";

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
    // The form's texts of a stored template, by field, as the loads write them:
    // its description and groomer, and its days over the salon's hours.
    QList<std::pair<int, QString>> templateValues(const ModeleHoraireInfo &record,
                                                  const QList<ModeleHoraireItemInfo> &items) const;
    // Those of the template as loaded (once both loads came in).
    QList<std::pair<int, QString>> loadedValues() const;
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

    // ---- The save road -----------------------------------------------------
    QString recordId() const override { return m_idModeleHoraire; }
    QString saveScript() const override { return QString::fromLatin1(kSaveScript); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return loadsStoredTemplate(); }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    // Saved whatever changed: the save has no "nothing modified" step.
    bool unmodifiedCancels() const override { return false; }
    QString duplicateText(const SaveOutcome &) const override { return QString::fromUtf8(kDuplicateToast); }
    void recordMade(const QString &id) override { m_idModeleHoraire = id; }
    // Whether a template is the one a creation `sent` made: its name for its groomer.
    static bool isCreationOf(const FormFields &sent, const ModeleHoraireInfo &modele);

    static Field openingField(int day) { return Field(int(Field::FirstOpening) + day); }
    static Field closingField(int day) { return Field(int(Field::FirstClosing) + day); }
    static Field dayOffField(int day) { return Field(int(Field::FirstDayOff) + day); }

    // ---- State -------------------------------------------------------------
    QString description() const { return text(Field::Description); }
    QString groomerText() const { return text(Field::Groomer); }
    const QStringList &employeeNames() const { return m_employeeNames; }
    const std::array<Day, kDays> &days() const { return m_days; }
    const QString &idModeleHoraire() const { return m_idModeleHoraire; }
    using EditorForm::setLoading;
    // The groomer id the save sends, or nothing when the groomer is unknown.
    std::optional<QString> groomerId() const;

protected:
    void textWritten(Field field) override;

private:
    // The opening or closing hour of a day, as the user picked it.
    void setTime(Field field, int day, const QTime &time);
    // The groomer's label of a stored template (the opener's while it has none).
    QString groomerLabel(const ModeleHoraireInfo &record) const;
    // The stored template's groomer becomes the form's.
    void takeGroomer(const ModeleHoraireInfo &record);

    QString m_accountKey;
    QStringList m_employeeIds;
    QStringList m_employeeNames;
    QString m_idModeleHoraire;
    QString m_openerGroomerText;
    ParamAppInfo m_params;
    int m_groomerPosition = -1;            // chosen in the menu, or found for the opener's name
    std::optional<QString> m_loadedGroomerId; // the stored template's, until the user picks one
    std::array<Day, kDays> m_days;         // the day fields, as read
    // The template as it is stored (as loaded, or as last read again).
    std::optional<ModeleHoraireInfo> m_storedRecord;
    QList<ModeleHoraireItemInfo> m_storedItems;
    Part m_recordPart = 0;
    Part m_itemsPart = 0;
};
