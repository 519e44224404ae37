#pragma once

// The animal editor without its widgets: the state and text fields of one
// animal of a client, the loads of the breeds and of the animal, the totals, the
// breed field's commit, the date rules, the validation of the form and what its
// save sends. The save goes through the editor's SaveRoad (road()), which this
// model supplies; the page gives the road its view. The page shows the fields,
// forwards the user's edits, focus changes and taps, and acts on the signals
// (alerts, focus, the pickers).

#include "app/editorForm.h"
#include "records/animalInfo.h"
#include "appointments/clientLookup.h"
#include "records/raceInfo.h"
#include "service/formCodec.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct ServiceAnswer;

// The text fields of the animal form, and the report of their changes.
class AnimalFields : public EditorFormSignals
{
    Q_OBJECT
public:
    using EditorFormSignals::EditorFormSignals;

    // The text fields of the form.
    enum class Field {
        TotalDuree,   // "Total duree"
        TotalPrix,    // "Total prix"
        DateRappel,   // "Date de rappel"
        NomAnimal,    // "Nom animal"
        Race,         // "Race"
        MinutesExtra, // "Minutes extra"
        TarifExtra,   // "Tarif extra"
        NoteAnimal,   // "Note animal"
        Anniversaire, // "anniversaire"
        ToilPref,     // "Toil. préf."
    };
    Q_ENUM(Field)
    static constexpr int kFieldCount = int(Field::ToilPref) + 1;

Q_SIGNALS:
    void fieldChanged(AnimalFields::Field field, const QString &text);
};

class AnimalModel : public EditorForm<AnimalFields>
{
    Q_OBJECT
public:

    // The check boxes.
    enum class Flag { Inactif, RappelAutorise, RappelAEnvoyer };
    Q_ENUM(Flag)

    using Messages = QHash<Field, QString>;

    // The arguments of the editor, in the opener's order; the groomer names end
    // with "Tous", which the editor drops.
    AnimalModel(const QString &idAnimal, const QString &idClient, const QString &licenseKey,
                const QStringList &groomerNames, QObject *parent = nullptr);

    // Starts the editor: its start-up values, the breeds and, for an existing
    // animal, the animal.
    void initState();

    // ---- Fields --------------------------------------------------------
    // "Race" keeps its own focus flag: it holds from the field's focus-in to its
    // focus-out, whatever other field reports in between.
    bool isRaceFocused() const { return m_raceFocused; }

    bool flag(Flag which) const { return m_flags[int(which)]; }
    void setFlag(Flag which, bool on);

    // ---- State ---------------------------------------------------------
    QString title() const { return m_title; }
    QString animalId() const { return m_idAnimal; }
    QString clientId() const { return m_idClient; }
    QString licenseKey() const { return m_licenseKey; }
    QStringList groomerNames() const { return m_groomerNames; }
    const QList<RaceInfo> &races() const { return m_races; }
    const std::optional<AnimalInfo> &animal() const { return m_animal; }
    bool isSaving() const { return m_road->isSaving(); }
    // The road every save of this editor goes through.
    SaveRoad *road() const { return m_road; }
    // The road's overlay: a request of the save is out.
    void setSaving(bool saving) { setLoading(saving); }

    // ---- Loads ----------------------------------------------------------
    // The opening load (and "RECHARGER"): the breeds, and a stored animal.
    void loadAnimal();
    void getData_fillListRace(const QString &key);
    void fillInfoAnimal();
    // The form's texts of an animal, by field, as the load writes them (the
    // boxes as kInactifField, kRappelAutoriseField and kRappelAEnvoyerField,
    // "oui" ticked, "non" not). The totals are left out: they follow the
    // extras and the breed.
    static QList<std::pair<int, QString>> valuesOf(const AnimalInfo &animal);
    static constexpr int kInactifField = kFieldCount;
    static constexpr int kRappelAutoriseField = kFieldCount + 1;
    static constexpr int kRappelAEnvoyerField = kFieldCount + 2;

    // ---- Totals ---------------------------------------------------------
    void calculPrix();
    void calculDuree();
    void onTarifExtraFocusChanged(bool hasFocus);
    void onTempsExtraFocusChanged(bool hasFocus);

    // ---- "Race" ---------------------------------------------------------
    // The breeds whose folded French name contains the folded text, in list
    // order, at most 200; an empty text offers every breed (up to 200).
    static QList<RaceInfo> getFilteredListRaceInfo(const QList<RaceInfo> &races, const QString &text);
    static constexpr int kMaxSuggestions = 200;
    // The field's value: the breed whose folded French name equals the folded text.
    std::optional<RaceInfo> raceValue(const QString &text) const;
    // A breed picked in the suggestions of "Race" (before its text comes in).
    void onRacePicked(const RaceInfo &race);
    // The change handling: the field lost the focus (with its value) or a
    // suggestion was chosen (with that breed).
    void onRaceChanged(const std::optional<RaceInfo> &race);
    // Enter in the field.
    void onRaceSubmitted();

    // ---- Choices and dates ---------------------------------------------
    void onSelectToiletteur(const QString &name);
    // A tap on "anniversaire": the date the picker opens at, or nothing when the
    // tap follows "Effacer".
    std::optional<QDate> anniversaireTapped();
    void onEffacerAnniversaire();
    void onAnniversaireChosen(const QDate &date);
    // A tap on "Date de rappel": the date the picker opens at, or nothing unless
    // both reminder boxes are ticked.
    std::optional<QDate> dateRappelTapped() const;
    void onDateRappelChosen(const QDate &date);
    bool isDateRappelActive() const;
    static QDate firstPickerDate() { return QDate(1900, 1, 1); }
    static QDate lastPickerDate() { return QDate(3000, 12, 31); }

    // ---- Save -----------------------------------------------------------
    Messages validate() const;
    // The save (the road: "cancel" on an unchanged form; else the focused field
    // commits, the form validates and goes out); nothing while a save is out.
    void saveAnimal();
    // The 16 fields of the save for the present form. A stored animal's codes,
    // which the form does not show, go out as it is stored.
    FormFields saveFields() const;

    // ---- What the save road asks of this editor -------------------------
    QString recordId() const override { return m_idAnimal; }
    QString saveScript() const override { return QString::fromUtf8(kSaveScript); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    // The form's fields and its boxes, which the merge goes over alike.
    QList<int> mergedFields() const override
    {
        QList<int> fields = EditorForm::mergedFields();
        for (int box = kFieldCount; box <= kRappelAEnvoyerField; ++box)
            fields.append(box);
        return fields;
    }
    QString fieldText(int field) const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    void recordMade(const QString &id) override;

    static constexpr auto kSaveScript = "updateAnimal_V3.php";
    static constexpr auto kNewTitle = "Nouvel animal              ";
    static constexpr auto kEditTitle = "Modif. animal               ";
    static constexpr auto kLoadFailedText = "L'animal n'a pas pu être chargé.";
    static constexpr auto kRaceUnknown = "Race inexistante";
    static constexpr auto kAmbiguousRace = ::kAmbiguousBreed;
    static constexpr auto kChangedElsewhere = "Cet animal a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Cet animal a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kLookScript = "getAnimalFromClientV1.php";

Q_SIGNALS:
    void flagsChanged();
    // The form was filled by the load (the page closes the on-screen keyboard).
    void filled();
    void focusRequested(AnimalModel::Field field);
    void alertRequested(const QString &title, const QString &message, const QString &button);
    void validationShown(const AnimalModel::Messages &messages);

private:
    // The form's rules: "Race" does not modify the form by itself (its change
    // handling decides); the extras are formatted when they lose the focus.
    bool editModifies(Field field) const override;
    void focusChanged(Field field, bool hasFocus) override;
    // Only the two extras have a rule of their own to run before a save.
    bool formatsInPlace(Field field) const override;

    void post(const QString &script, const FormFields &fields, std::function<void(const ServiceAnswer &)> done);
    void fillFrom(const AnimalInfo &animal);
    void commitBeforeSave();
    std::optional<RaceInfo> exactRace() const;

    QString m_idAnimal;
    QString m_idClient;
    QString m_licenseKey;
    QStringList m_groomerNames;
    QString m_title;
    std::array<bool, 3> m_flags{false, false, false};
    bool m_clearFlag = false;
    bool m_raceFocused = false;
    std::optional<AnimalInfo> m_animal;
    QList<RaceInfo> m_races;
    // The breed picked, or the loaded animal's own, while "Race" shows its name.
    BreedChoice m_breed;
    SaveRoad *m_road;
};
