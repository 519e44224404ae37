#pragma once

// The state of the care-service editor without its widgets: the form of one care
// service, the species menu, the breeds of the chosen species with their
// selection, and what its save supplies to the save road (its checks, the
// ordered form it posts, its read, how a creation is found again, its texts).

#include "app/editorForm.h"
#include "app/editorLeave.h"
#include "records/especeInfo.h"
#include "records/raceInfo.h"
#include "records/soinsInfo.h"
#include "service/formCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The fields of the care-service form.
struct SoinsFields
{
    // The text fields of the form, in screen order, then its five flags, whose
    // texts are kOn or kOff.
    enum Field { DescSoins, Code, Espece, Prix, Minutes, Inactif, TarifAbsolu, TempsAbsolu, AllRaces, DispoWeb };
    static constexpr int kFieldCount = 10;
    static constexpr int kTextFieldCount = 5;
};

class SoinsModel : public EditorForm<SoinsFields>
{
public:

    // What a press of the save action does with the present state.
    enum class SaveStep {
        Invalid,         // a required field is empty: its message stands under it
        UnknownSpecies,  // Espèce names no species of the menu: nothing is sent
        WaitForBreeds,   // the breeds of the species are not loaded yet: the save waits for them
        Send,            // the form goes to the service
    };

    SoinsModel(const QString &idSoins, const QString &codeSoins, const QString &accountKey = QString());

    const QString &idSoins() const { return m_idSoins; }
    const QString &codeSoins() const { return m_codeSoins; }
    bool isNew() const { return m_idSoins == QLatin1String("0"); }
    // The service found: the next save updates it.
    void takeCreatedId(const QString &idSoins);
    QString title() const;

    // ---- The form -------------------------------------------------------
    // Whether a flag (Inactif ... DispoWeb) is ticked.
    bool isOn(Field flag) const { return text(flag) == QLatin1String(kOn); }
    bool allRaces() const { return isOn(AllRaces); }
    // The user ticked or unticked a flag.
    void editFlag(Field flag, bool on);
    // The band above the breed list: "" or "Sélection des races".
    const QString &bandText() const { return m_bandText; }
    // The user ticked or unticked "Pour toutes races" (the band follows).
    void setAllRaces(bool on) { editFlag(AllRaces, on); }

    // Minutes gains the focus: its text as a whole number. Prix loses the focus:
    // its text as money. A text that holds no number stays as typed.
    void formatMinutes();
    void formatPrix();

    // ---- Species --------------------------------------------------------
    // The species answer; Espèce takes the first species when none is chosen
    // yet, and the service's own species shows its menu label. True when
    // Espèce changed.
    bool applySpecies(const QList<EspeceInfo> &species);
    const QList<EspeceInfo> &species() const { return m_species; }
    // The menu's labels, in the species' order, no two alike.
    QStringList speciesNames() const;
    // The species at `position` in the menu (speciesNames()): chosen by its
    // place, never by its name.
    void selectEspece(int position);
    // The species chosen (or the loaded service's own: its idEspece, else the
    // one species of its name), "0" when the menu lacks it or namesakes leave
    // it open.
    QString idEspece() const;
    // The name the breed search of the species is made with.
    const QString &speciesSearch() const { return m_especeName; }

    // ---- The service ----------------------------------------------------
    // Element 0 of "getSoinsById.php" fills the form (not a change of the user).
    void applySoins(const SoinsInfo &soins);
    // The form's texts of a stored service, by field, as applySoins writes them.
    static QList<std::pair<int, QString>> recordValues(const SoinsInfo &soins);
    // The service as it was loaded (none for a new one, or before it came).
    const std::optional<SoinsInfo> &loadedSoins() const { return m_loaded; }

    // ---- Breeds ---------------------------------------------------------
    // The search whose breeds must be asked for now, if any: the species differs
    // from the one last asked for, or the list is empty and nothing is out.
    std::optional<QString> breedRequestNeeded() const;
    // A breed request goes out with `search`; its token.
    int beginBreedRequest(const QString &search);
    // The answer of a request. Only the latest request's answer is used (an
    // answer for an earlier species is dropped); false when dropped.
    bool applyBreeds(int token, const QList<RaceInfo> &breeds);
    // The latest request failed: the list keeps what it shows.
    void breedRequestFailed(int token);

    bool breedsAnswered() const { return m_breedsSpecies.has_value(); } // a first answer has come
    bool breedRequestOut() const { return m_breedRequestOut; }
    // The list shown belongs to the species chosen and nothing is out.
    bool breedsCurrent() const;

    const QList<RaceInfo> &breeds() const { return m_breeds; }
    const QStringList &breedIds() const { return m_breedIds; }
    const QList<bool> &breedSelected() const { return m_selected; }
    // A tap on the tile of breed `index`.
    void toggleBreed(int index);

    // ---- Save -----------------------------------------------------------
    // The message of the field's validator, "" when it passes: "champ obligatoire"
    // for an empty text; "doit être un nombre" for a Prix or Minutes that reads as
    // no number (it would go out as 0.00 or 0).
    QString fieldMessage(Field field) const;
    bool fieldFails(Field field) const { return !fieldMessage(field).isEmpty(); }
    // What a save of the present form does.
    SaveStep sendStep() const;
    // The ids of the selected breeds, each followed by ",", then "9999999".
    QString raceIds() const;
    // The 13 fields of "updateSoins_v1.php", in their order.
    FormFields saveForm(const QString &accountKey) const;

    // ---- The save road ----------------------------------------------------
    // Told the step of each save that validates (the page's messages under the
    // fields, the species asked again, the wait for the breeds).
    void setStepView(std::function<void(SaveStep)> view) { m_stepView = std::move(view); }

    QString recordId() const override { return m_idSoins; }
    QString saveScript() const override { return QString::fromLatin1(kUpdateSoins); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    // The breeds of the list are merged beside the fields, one by one: a breed
    // ticked or unticked elsewhere stays so unless the user changed that breed.
    QList<int> mergedFields() const override;
    QString fieldText(int field) const override;
    void editField(int field, const QString &text) override;
    // Each breed of the list shown, ticked or not, as the merge reads it.
    QList<std::pair<int, QString>> breedValues() const;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    QString cancelResult() const override { return QString::fromLatin1(kEditorCancel); }
    QString refusalText(const SaveOutcome &outcome) const override;
    QString duplicateText(const SaveOutcome &outcome) const override;
    void recordMade(const QString &id) override { takeCreatedId(id); }

    static constexpr auto kOn = "oui";
    static constexpr auto kOff = "non";
    static constexpr auto kGetSoinsById = "getSoinsById.php";
    static constexpr auto kSearchRace = "searchRace.php";
    // The merge's numbers of the breeds start here, past the form's fields.
    static constexpr int kBreedFields = 1000;
    static constexpr auto kUpdateSoins = "updateSoins_v1.php";
    static constexpr auto kSearchSoins = "searchSoins.php";
    static constexpr auto kChangedElsewhere = "Ce soin a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Ce soin a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kNewTitle = "Nouveau soin              ";
    static constexpr auto kEditTitle = "Modif. soin               ";
    static constexpr auto kBandSelection = "Sélection des races";
    static constexpr auto kDuplicateToast = "doublon de code soin";
    static constexpr auto kUnknownSpeciesToast = "Choisissez l'espèce dans le menu Espèce.";
    static constexpr auto kBreedsFailedToast =
        "La liste des races n'a pas pu être chargée : rien n'a été enregistré.";
    static constexpr auto kRaceIdsEnd = "9999999";
    static constexpr auto kLoadFailedText = "Le soin n'a pas pu être chargé.";

protected:
    void textWritten(Field field) override;

private:
    // The merge's number of a breed, by its id (the same id, the same number).
    int breedField(const QString &idRace) const;
    // The position of the breed of merge number `field` in the list shown, -1 for none.
    int breedPosition(int field) const;
    // Each breed of `breeds` that the list shown holds, ticked when it names the service `code`.
    QList<std::pair<int, QString>> breedValues(const QList<RaceInfo> &breeds, const QString &code) const;
    // Writes the species of a service record (its own id and name) into Espèce.
    void takeSpeciesOf(const SoinsInfo &soins);

    QString m_idSoins;
    QString m_codeSoins;
    QString m_accountKey;
    QString m_bandText;
    std::optional<SoinsInfo> m_loaded; // as loaded
    std::optional<SoinsInfo> m_stored; // as read again before the last save
    std::function<void(SaveStep)> m_stepView;

    QList<EspeceInfo> m_species;
    QString m_especeId;   // the species chosen, or the loaded service's own
    QString m_especeName; // its name

    QList<RaceInfo> m_breeds;
    QStringList m_breedIds;
    QList<bool> m_selected;
    mutable QStringList m_breedFieldIds; // the breeds by merge number, as first seen
    // The breed search is made with the species' name: namesakes share a list.
    std::optional<QString> m_requestedSpecies; // the search of the latest breed request
    std::optional<QString> m_breedsSpecies;    // the search of the list shown
    int m_breedToken = 0;
    bool m_breedRequestOut = false;
};
