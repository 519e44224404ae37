#pragma once

// The state of the breed editor without its widgets: the form of one breed, the
// size menu (a size belongs to one species, so it fixes the breed's species),
// the care services of that species with the codes chosen among them, and what
// its save supplies to the save road (its checks, the ordered form it posts,
// its read, how a creation is found again, its texts).

#include "app/editorForm.h"
#include "app/editorLeave.h"
#include "records/raceInfo.h"
#include "records/soinsInfo.h"
#include "records/tailleInfo.h"
#include "service/formCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The text fields of the breed form.
struct RaceFields
{
    // The text fields of the form, in screen order, then the Inactif box (its
    // text kOn or kOff). Taille is the field labelled "Espèce", which shows the
    // size's name.
    enum Field { Race, Taille, Prix, Minutes, Soins, Inactif };
    static constexpr int kFieldCount = 6;
    static constexpr int kTextFieldCount = 5;
};

class RaceModel : public EditorForm<RaceFields>
{
public:

    enum class SaveStep {
        Invalid,      // a required field is empty: its message stands under it
        UnknownSize,  // the size names no loaded size: nothing is sent, a message says why
        Send,
    };

    explicit RaceModel(const QString &idRace, const QString &accountKey = QString());

    const QString &idRace() const { return m_idRace; }
    bool isNew() const { return m_idRace == QLatin1String("0"); }
    // The breed found: the next save updates it.
    void takeCreatedId(const QString &idRace);
    QString title() const;

    // ---- The form -------------------------------------------------------
    bool inactif() const { return text(Inactif) == QLatin1String(kOn); }
    // The user ticked or unticked Inactif.
    void setInactif(bool on);

    // The focus rules of Minutes and Prix; a text that holds no number stays as typed.
    void formatMinutes();
    void formatPrix();

    // ---- Sizes ----------------------------------------------------------
    void applySizes(const QList<TailleInfo> &sizes);
    const QList<TailleInfo> &sizes() const { return m_sizes; }
    // The menu's labels, in the sizes' order, no two alike.
    QStringList sizeNames() const;
    // The breed's size: the menu entry last chosen, else for a loaded breed its
    // own idTaille (a record without it: the one size of its nomTaille within its
    // own species); nothing when neither names a loaded size.
    std::optional<TailleInfo> currentSize() const;

    // Entry `index` of the size menu was chosen. The species whose services must
    // be loaded now, if any. A change of species empties the Soins text and the
    // services.
    std::optional<QString> selectTaille(int index);

    // ---- The breed ------------------------------------------------------
    // Element 0 of "getRaceById.php" fills the form (not a change of the user);
    // gives the species whose services to load.
    QString applyRace(const RaceInfo &race);
    // The form's texts of a stored breed, by field, as applyRace writes them.
    static QList<std::pair<int, QString>> recordValues(const RaceInfo &race);
    // The breed as it was loaded (none for a new one, or before it came).
    const std::optional<RaceInfo> &loadedRace() const { return m_loaded; }
    // The species whose services are to be asked for since a stored size was
    // written into the form, once.
    std::optional<QString> takeServicesToLoad() { return std::exchange(m_servicesToLoad, std::nullopt); }

    // ---- Services of the species ----------------------------------------
    int beginServicesRequest(const QString &idEspece);
    // Only the latest request's answer is used; false when dropped.
    bool applyServices(int token, const QList<SoinsInfo> &services);
    // The dialog's items: value codeSoins, label descSoins, in the answer's order.
    const QList<std::pair<QString, QString>> &serviceItems() const { return m_items; }
    const QStringList &selectedCodes() const { return m_selectedCodes; }
    // "OK" of the services dialog with the codes it returns.
    void applyDialogResult(const QStringList &codes);

    static QString serviceCodeList(const QStringList &codes);

    // ---- Save -----------------------------------------------------------
    // The message of the field's validator, "" when it passes: "champ obligatoire"
    // for an empty text (Soins has none); "doit être un nombre" for a Prix or
    // Minutes that reads as no number (it would go out as 0.00 or 0).
    QString fieldMessage(Field field) const;
    bool fieldFails(Field field) const { return !fieldMessage(field).isEmpty(); }
    // What a save of the present form does.
    SaveStep sendStep() const;
    // The 10 fields of "insertRace.php", in their order (a size must be known).
    // A stored breed keeps its English name as stored; a new one is sent with
    // its French name.
    FormFields saveForm(const QString &accountKey) const;

    // ---- The save road ----------------------------------------------------
    // Told the step of each save that validates (the page's messages, the sizes asked again).
    void setStepView(std::function<void(SaveStep)> view) { m_stepView = std::move(view); }

    QString recordId() const override { return m_idRace; }
    QString saveScript() const override { return QString::fromLatin1(kInsertRace); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    // The size is merged as the size it is, by its id: two sizes of one name
    // (the dog's "Petit" and the cat's) are two sizes.
    QString fieldText(int field) const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    QString cancelResult() const override { return QString::fromLatin1(kEditorCancel); }
    // A duplicate is a refusal like any other here.
    QString refusalText(const SaveOutcome &outcome) const override;
    QString duplicateText(const SaveOutcome &outcome) const override { return refusalText(outcome); }
    void recordMade(const QString &id) override { takeCreatedId(id); }

    static constexpr auto kOn = "oui";
    static constexpr auto kOff = "non";
    static constexpr auto kGetRaceById = "getRaceById.php";
    static constexpr auto kInsertRace = "insertRace.php";
    static constexpr auto kGetRace = "getRace.php";
    static constexpr auto kChangedElsewhere = "Cette race a été modifiée ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Cette race a été supprimée ailleurs : rien n'a été enregistré.";

    static constexpr auto kNewTitle = "Nouvelle race              ";
    static constexpr auto kEditTitle = "Modif. race               ";
    static constexpr auto kUnknownSizeToast = "Choisissez la taille dans le menu Espèce.";
    static constexpr auto kLoadFailedText = "La race n'a pas pu être chargée.";

private:
    // Takes the size of a breed record as its own (no menu entry chosen).
    void takeSizeOf(const RaceInfo &race);

    QString m_idRace;
    QString m_accountKey;
    std::optional<RaceInfo> m_loaded; // as loaded
    std::optional<RaceInfo> m_stored; // as read again before the last save
    std::optional<QString> m_servicesToLoad;
    std::function<void(SaveStep)> m_stepView;

    QList<TailleInfo> m_sizes;
    std::optional<TailleInfo> m_chosenSize;   // the menu entry chosen
    std::optional<TailleInfo> m_loadedSize;   // the loaded breed's own size: its id, name and species

    QList<std::pair<QString, QString>> m_items;
    QStringList m_selectedCodes;
    int m_servicesToken = 0;
};
