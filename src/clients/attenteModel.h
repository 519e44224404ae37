#pragma once

// The waiting-list entry editor without its widgets: the state and text fields
// of one entry of the waiting list (a client, one of the client's animals, the
// groomer wanted, one care service and the client's availability), its loads
// from the web service, the client lookup, the animal choice and the breed
// commit, the validation of the form and its save. The page shows the fields,
// forwards the user's edits and focus changes, and acts on the signals (toasts,
// alerts, focus, closing).
//
// Every text field is held here; a write by the program is reported by
// fieldChanged, an edit by the user comes in through editText. The breed field
// ("Race") commits its breed when it loses the focus and whenever its text
// changes while it does not have the focus.

#include "app/editorForm.h"
#include "appointments/bookingForm.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/soinsInfo.h"
#include "service/formCodec.h"
#include "utils/numberField.h"

#include <QHash>
#include <QObject>
#include <QRgb>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct ServiceAnswer;

// The text fields of the waiting-list form, and the report of their changes.
class AttenteFields : public EditorFormSignals
{
    Q_OBJECT
public:
    using EditorFormSignals::EditorFormSignals;

    // The text fields of the form.
    enum class Field {
        ClientHeader,
        ClientSearch,
        TelMaison,   // "fixe"
        TelCell,     // "cellulaire"
        Prenom,      // "prénom"
        Nom,         // "nom"
        Note1,       // the client note
        Adresse,     // "adresse"
        Courriel,    // "courriel"
        AnimalHeader,
        NomAnimal,   // "Nom animal"
        PrixSup,     // "prix sup"
        MinSup,      // "min. sup"
        Race,        // "Race"
        NoteAnimal,  // "Note animal"
        Soins,       // "Soins": the chosen service's menu label (the entry's codeDisplay until its services are listed)
        NoteDispo,   // "Note sur disponibilité"
        Toiletteur,  // the groomer's label in the app bar (the groomer menu writes it)
    };
    Q_ENUM(Field)
    static constexpr int kFieldCount = int(Field::Toiletteur) + 1;

Q_SIGNALS:
    void fieldChanged(AttenteFields::Field field, const QString &text);
};

// The booking part (the client lookup, the fill of the client fields, the
// client's animals, the breed, the care services) is the BookingPart's.
class AttenteModel : public BookingForm<AttenteModel, AttenteFields>
{
    Q_OBJECT
public:

    using Messages = QHash<Field, QString>;

    // The arguments of the editor, in the opener's order. The groomer lists are
    // kept whole, "Tous" and "1001" included; the session groomer is not read.
    AttenteModel(const QString &idAttente, const QList<ClientInfo> &clients, const QStringList &groomerNames,
                 const QStringList &groomerIds, const QString &idToiletteur, const QString &sessionGroomerId,
                 const QString &licenseKey, const ParamAppInfo &parameters, QObject *parent = nullptr);

    // Starts the editor: its state, then the loads of its path.
    void initState();
    // The load again ("RECHARGER"): the breeds, and the stored entry with its client's animals.
    void loadAttente();

    // ---- State ---------------------------------------------------------
    QString attenteId() const { return m_idAttente; }
    // The form of the client controls: a new entry while the id is "0".
    bool isNewEntry() const { return m_idAttente == QLatin1String("0"); }
    // The client fields look clients up in a new entry only.
    bool looksUpClients() const override { return isNewEntry(); }
    const ParamAppInfo &parameters() const { return m_parameters; }

    const std::optional<AttenteInfo> &attente() const { return m_attente; }

    // ---- Save -----------------------------------------------------------
    // The messages of the form's validators, by field (empty when valid).
    Messages validate() const;

    // What the save road asks of the editor: the entry's id, its 19 fields, its
    // read ("getAttenteById.php"), the waiting list in which a creation of
    // unknown outcome is looked for, and the texts of its answers.
    QString recordId() const override { return m_idAttente; }
    QString saveScript() const override { return QString::fromLatin1(kSaveScript); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    SaveOutcome readAnswer(const ServiceAnswer &answer) const override;
    bool rereads() const override { return true; }
    bool rereadsCreation() const override { return holdsFoundClient(); }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kRemovedElsewhere); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    bool unmodifiedCancels() const override { return false; }
    QString savedResult(const SaveOutcome &, const FormFields &) const override { return QStringLiteral("saved"); }
    QString unknownResult(const FormFields &) const override { return QStringLiteral("saved"); }
    QString refusalText(const SaveOutcome &outcome) const override;
    QString duplicateText(const SaveOutcome &outcome) const override;
    void recordMade(const QString &id) override;

    // The form's texts of a stored entry, by field, as its load writes them
    // (the groomer's label from the editor's lists).
    QList<std::pair<int, QString>> recordValues(const AttenteInfo &entry) const;
    // Whether a read entry was made by the creation `sent`.
    static bool isCreationOf(const FormFields &sent, const AttenteInfo &entry);
    // The 19 fields of the save, in order, for the present form; nothing, with
    // the reason told, when the form cannot be sent as it stands.
    std::optional<FormFields> saveFields(QString *refusal, Messages *messages);

    static constexpr auto kSaveScript = "updateAttente.php";

    // The screen's texts.
    static constexpr auto kLoadFailedText = "L'inscription à la liste d'attente n'a pas pu être chargée.";
    static constexpr auto kDuplicateClient = ::kDuplicateText;
    static constexpr auto kDuplicateEntry = "Client déjà sur la liste d'attente";
    static constexpr auto kSaveFailure = "Erreur de sauvegarde ";
    // What the editor says where the form cannot be read as it stands.
    static constexpr auto kUnknownService = "choisir un soin de la liste";
    static constexpr auto kChangedElsewhere =
        "Cette inscription à la liste d'attente a été modifiée ailleurs depuis son ouverture.";
    static constexpr auto kRemovedElsewhere =
        "Cette inscription à la liste d'attente a été supprimée ailleurs : rien n'a été enregistré.";

Q_SIGNALS:
    // The groomer, the client state (header colour, flags, the form of the
    // client controls) or a list changed.
    void stateChanged();
    // The loaded entry filled the form (the page closes the on-screen keyboard).
    void filled();
    void focusRequested(AttenteModel::Field field);
    void toastRequested(const QString &text);
    void alertRequested(const QString &title, const QString &message, const QString &button);
    // The validators' messages (empty: none) after a save validated the form.
    void validationShown(const AttenteModel::Messages &messages);
    // The stored entry's load has filled the form: its values, as recordValues
    // gives them (for the save road).
    void recordLoaded(const QList<std::pair<int, QString>> &values);
    // A found client or its animal filled the client part: their values (for
    // the save road, which tells the user's edits of them from these).
    void partLoaded(const QList<std::pair<int, QString>> &values);
    // The editor closes with this result.
    void closeRequested(const QString &result);

private:
    // The stored entry's values, once its animals are in.
    void storedRecordShown() override;

    void post(const QString &script, const FormFields &fields, std::function<void(const ServiceAnswer &)> done);
    // The loads; each applies its answer when it arrives.
    void _fetchDataClientInfo();
    void fillInfoAttente();
    void fillFromAttente(const AttenteInfo &entry);

    QString m_idAttente;
    ParamAppInfo m_parameters;

    std::optional<AttenteInfo> m_attente;
    std::optional<AttenteInfo> m_storedNow; // read again before a save

};
