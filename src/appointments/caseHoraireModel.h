#pragma once

// The appointment editor without its widgets: the editor's state and text
// fields, its loads from the web service, the price, duration and tax rules,
// the validation of the form and its save. The page shows the fields, forwards
// the user's edits and focus changes, and acts on the signals (toasts, alerts,
// focus, the waiting-list question, closing).
//
// Every text field is held here; a write by the program is reported by
// fieldChanged, an edit by the user comes in through editText. The breed field
// ("Race") commits its breed when it loses the focus and whenever its text
// changes while it does not have the focus.

#include "app/editorForm.h"
#include "appointments/bookingForm.h"
#include "app/salonParameters.h"
#include "records/animalInfo.h"
#include "records/attenteInfo.h"
#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "records/raceInfo.h"
#include "records/soinsExtraInfo.h"
#include "records/soinsInfo.h"
#include "service/formCodec.h"
#include "utils/numberField.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QRgb>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct ServiceAnswer;

// What the opener hands to the editor, in the order of its constructor.
struct CaseHoraireArguments
{
    QString idCaseHoraire;           // "0" for a new appointment
    QList<ClientInfo> clients;       // the opener's client list (the editor keeps its own copy)
    QStringList groomerNames;        // the names of the groomer list, ending with "Tous"
    QStringList groomerIds;          // their ids, ending with "1001"
    QString idToiletteur;            // the groomer the appointment starts with
    QString sessionGroomerId;        // not read
    QString licenseKey;
    QDateTime start;                 // start of a new appointment
    ParamAppInfo parameters;
    QString idAttente;               // the waiting-list entry being booked, "0" for none
    QString idClient;                // a client chosen beforehand, "" for none
    QString nomAnimal;               // the animal chosen with that client, "" for none
    QString idAnimal;                // that animal's id, "" for none
};

// The text fields of the appointment form, and the report of their changes.
class CaseHoraireFields : public EditorFormSignals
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
        Adresse,     // "adresse"
        Courriel,    // "courriel"
        Note1,
        Note2,
        Note3,
        Note4,
        AnimalHeader,
        NomAnimal,   // "Nom animal"
        PrixSup,     // "prix sup"
        MinSup,      // "min. sup"
        Race,        // "Race"
        ToilPref,    // "Toil. préf."
        NoteAnimal,  // "Note animal"
        Soins,       // "Soins": the chosen service's menu label (a loaded record's codeDisplay until its services are listed)
        DescSoins,   // the service's description (not shown)
        Prix,        // "Prix"
        AvTaxes,     // "Av Taxes"
        DateRdv,     // "Date du RDV": yyyy-MM-dd HH:mm
        Minutes,     // "Minutes"
        NoteRdv,     // "Note RDV"
        Toiletteur,  // the groomer's label in the app bar (not a field of its own: the groomer menu writes it)
    };
    Q_ENUM(Field)
    static constexpr int kFieldCount = int(Field::Toiletteur) + 1;

Q_SIGNALS:
    void fieldChanged(CaseHoraireFields::Field field, const QString &text);
};

// The booking part (the client lookup, the fill of the client fields, the
// client's animals, the breed, the care services) is the BookingPart's.
class CaseHoraireModel : public BookingForm<CaseHoraireModel, CaseHoraireFields>
{
    Q_OBJECT
public:

    using Messages = QHash<Field, QString>;

    explicit CaseHoraireModel(CaseHoraireArguments arguments, QObject *parent = nullptr);

    // Starts the editor: its state, then the loads of its path.
    void initState();
    // The loads of its path again ("RECHARGER").
    void loadAppointment();

    // ---- State ---------------------------------------------------------
    QString appointmentId() const { return m_idCaseHoraire; }
    bool isNewAppointment() const { return m_newAppointment; }
    // The client fields look clients up in a new appointment only.
    bool looksUpClients() const override { return m_newAppointment; }
    QString tauxTPS() const { return m_tauxTPS; }
    QString tauxTVQ() const { return m_tauxTVQ; }
    QString idAttente() const { return m_idAttente; }
    QString idClient() const { return m_idClient; }
    const ParamAppInfo &parameters() const { return m_salon.parameters(); }
    // The arguments the opener handed to the editor, unchanged.
    const CaseHoraireArguments &arguments() const { return m_arguments; }

    const std::optional<CaseHoraire> &caseHoraire() const { return m_caseHoraire; }
    const std::optional<AttenteInfo> &attente() const { return m_attente; }
    const std::optional<ClientInfo> &client() const { return m_client; }
    const QList<SoinsExtraInfo> &soinsExtras() const { return m_soinsExtras; }
    const QStringList &soinsExtraCodes() const { return m_soinsExtraCodes; }
    const std::optional<QList<CaseHoraire>> &history() const { return m_history; }

    // ---- Choices -------------------------------------------------------
    void onSelectToiletteur(const QString &name);   // the menu of "Toil. préf."
    // An animal chosen: then its duration and price, where the user chose it.
    void onSelectAnimal(int position) override;

    // ---- Price, duration, taxes ---------------------------------------
    void calculPrix();
    void calculDuree();
    void calculTaxes();


    // ---- Pickers ---------------------------------------------------------
    // The start picker's first moment: "Date du RDV" read with "2000-01-01 12:00"
    // filling what it lacks.
    QDateTime startPickerMoment() const;
    // The end picker's first moment (start plus "Minutes"); none when the start
    // or the minutes cannot be read, and the picker does not open.
    std::optional<QDateTime> endPickerMoment() const;
    void onStartPicked(const QDateTime &moment);
    void onEndPicked(const QDateTime &moment);

    // ---- Loads ----------------------------------------------------------
    // The client's appointments: asked once per editor for a real client.
    // The client's appointments: asked once per client id; only the answer of
    // the newest request is kept.
    void _fetchDataCaseHoraireInfo(const QString &clientId);
    bool isHistoryLoading() const { return m_historyPending; }

    // ---- Save -----------------------------------------------------------
    // The messages of the form's validators, by field (empty when valid).
    Messages validate() const;
    // The answer to the waiting-list question after a successful save.
    void answerWaitingListQuestion(bool remove);

    // What the save road asks of the editor: the appointment's id, its 33
    // fields, its read ("getCaseHoraireByIdV1.php", with the client part read
    // from "getClientById.php"), the groomer's day in which a creation of
    // unknown outcome is looked for, and the waiting-list question after a save.
    // saveFiche and updateFiche are these steps: the form checked and its 33
    // fields made (saveRequest), sent and answered by the save road.
    QString recordId() const override { return m_idCaseHoraire; }
    QString saveScript() const override { return QString::fromLatin1(kSaveScript); }
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    bool rereadsCreation() const override { return holdsFoundClient(); }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    void writeStoredField(int field, const QString &text) override;
    bool followsOthers(int field) const override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override;
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    bool unmodifiedCancels() const override { return false; }
    QString savedResult(const SaveOutcome &outcome, const FormFields &sent) const override;
    QString unknownResult(const FormFields &sent) const override;
    bool afterSaved(const SaveOutcome &outcome, const FormFields &sent) override;
    void recordMade(const QString &id) override;

    // The form's texts of a stored appointment, by field, as its load writes
    // them: the client part from `client` when given (the client as stored
    // now), else from the appointment. The groomer's label comes from the
    // editor's lists. `all`: also the texts that the fill writes but that
    // follow other fields or records (the amount before taxes, the service's
    // description, the animal's extras).
    QList<std::pair<int, QString>> recordValues(const CaseHoraire &record, const std::optional<ClientInfo> &client,
                                                bool all = false) const;
    // Whether a read appointment was made by the creation `sent`.
    static bool isCreationOf(const FormFields &sent, const CaseHoraire &record);

    // The 33 fields of the save, in order, for the present form; nothing, with
    // the reason told, when the form cannot be sent as it stands.
    std::optional<FormFields> saveFields(QString *refusal, Messages *messages);

    static constexpr auto kSaveScript = "updateFicheRDV_V4b.php";

    // The screen's texts.
    static constexpr auto kDuplicate = ::kDuplicateText;
    static constexpr auto kLoadFailedText = "Le rendez-vous n'a pas pu être chargé.";
    static constexpr auto kWaitingListQuestion =
        "Ce client figure sur la liste d'attente.\n\nVoulez-vous le retirer de la liste?";
    // What the editor says where the form cannot be read as it stands.
    static constexpr auto kUnknownService = "choisir un soin de la liste";
    static constexpr auto kAmbiguousRace = ClientLookupRules::kAmbiguousRace;
    static constexpr auto kUnreadableDate = "date et heure illisibles";
    static constexpr auto kUnreadableRates =
        "Taux de taxes illisibles dans les paramètres du salon : enregistrement impossible.";
    static constexpr auto kNegativeDuration = "la fin doit suivre le début";
    static constexpr auto kUnreadableTimes = "Heures du RDV illisibles : vérifier la date et la durée.";
    static constexpr auto kChangedElsewhere = "Ce rendez-vous a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kCancelledElsewhere = "Ce rendez-vous a été annulé ailleurs : rien n'a été enregistré.";
    static constexpr auto kRemovedElsewhere = "Ce rendez-vous a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kEntryRemovedElsewhere =
        "Ce client a été retiré de la liste d'attente ailleurs depuis l'ouverture de ce rendez-vous.";
    // A removal from the waiting list that failed after the appointment was saved.
    static constexpr auto kStillOnTheList =
        "Le rendez-vous a été enregistré, mais le client figure encore sur la liste d'attente : son retrait a échoué";
    static constexpr auto kRemovalUnknown =
        "Le rendez-vous a été enregistré, mais le retrait du client de la liste d'attente est resté sans réponse : "
        "vérifiez la liste d'attente avant de recommencer.";

Q_SIGNALS:
    // The groomer, the client state (header colour, flags) or a list changed.
    void stateChanged();
    void historyChanged();
    // The loaded appointment is about to fill the form.
    void filled();
    void focusRequested(CaseHoraireModel::Field field);
    void toastRequested(const QString &text);
    void alertRequested(const QString &title, const QString &message, const QString &button);
    // The validators' messages (empty: none) after a save validated the form.
    void validationShown(const CaseHoraireModel::Messages &messages);
    // A save succeeded and the client still has a waiting-list entry.
    void waitingListQuestionAsked(const QString &title);
    // The stored appointment's load has filled the form: its values, as
    // recordValues gives them (for the save road).
    void recordLoaded(const QList<std::pair<int, QString>> &values);
    // A found client or its animal filled the client part: their values (for
    // the save road, which tells the user's edits of them from these).
    void partLoaded(const QList<std::pair<int, QString>> &values);
    // The editor closes with this result.
    void closeRequested(const QString &result);

private:
    // The form's rules beside the client part's: "Prix" and "Minutes" are
    // formatted when they lose the focus, but not when they hold no number;
    // the extras, formatted, set the price and the duration again.
    void focusChanged(Field field, bool hasFocus) override;
    // "Prix" and "Minutes" losing the focus: formatted ("Prix" then the taxes).
    void onPrixFocusChanged(bool hasFocus);
    void onDureeFocusChanged(bool hasFocus);
    void extraLeft(BookingField field) override;
    std::optional<NumberRule> numberRule(Field field) const override;

    // The client part's questions: a client found takes the animal of the
    // entry being booked, else the one the opener handed, else the one chosen
    // or typed.
    std::pair<QString, QString> wantedAnimal() const override;
    void storedRecordShown() override;

    // A breed committed (its care services asked): the duration and the price.
    void breedCommitted(const QString &idRace) override;
    // The care services listed: the entry being booked chooses its own.
    void soinsListed() override;
    // A care service chosen: the duration and the price.
    void soinsChosen() override;
    // No care service: no duration, no price.
    void soinsCleared() override;

    void post(const QString &script, const FormFields &fields, std::function<void(const ServiceAnswer &)> done);
    void fillInfoCaseHoraire();
    void fillFromCaseHoraire(const CaseHoraire &record);
    // Loads one record by its id, keeps it (or its absence), then the client list.
    template<class Record>
    void loadRecordThenClients(const QString &script, const QString &idName, RecordText Record::*idMember,
                               const QString &id, std::function<void(const Record &)> keep);
    void getAttenteInfo();
    // The read again of a new appointment: its found client and animal, and
    // the waiting-list entry it books.
    void readForCreation(QObject *context, std::function<void(const StoredRecord &)> done);
    void getClientInfo();
    // The loads of a new appointment: its waiting-list entry or its client, and the client list.
    void loadNewAppointment();
    void fetchDataClientInfo(bool overlay);
    void getData_fillListSoinsExtraInfo();
    void deleteAttente(const QString &idAttente, const QString &saveAnswer);
    void closeWith(const QString &result);
    // A failure or an unknown outcome in our own words: an alert that waits for "OK".
    void failureAlert(const QString &text);
    // The rates of the salon's parameters; the parameters asked as a part of the load when none were handed.
    void takeRates();
    void loadSalonParameters();

    QString m_idCaseHoraire;
    bool m_newAppointment = true;
    QString m_tauxTPS = QStringLiteral("-0.1302457");
    QString m_tauxTVQ = QStringLiteral("0");
    bool m_ratesReadable = false;
    // The rates: the salon's parameters, a part of the load when none were handed.
    SalonParameters m_salon;
    QString m_idAttente;
    QString m_idClient;
    QString m_nomAnimal;
    QString m_idAnimal;
    QDateTime m_start;
    CaseHoraireArguments m_arguments; // as the opener handed them

    std::optional<CaseHoraire> m_caseHoraire;
    std::optional<ClientInfo> m_client;
    std::optional<AttenteInfo> m_attente;
    // The appointment as stored now (read again before a save), and whether
    // its read found it cancelled.
    std::optional<CaseHoraire> m_storedNow;
    bool m_cancelledElsewhere = false;

    QList<SoinsExtraInfo> m_soinsExtras;
    QStringList m_soinsExtraCodes;
    std::optional<QList<CaseHoraire>> m_history;
    QString m_historyClientId;  // the client whose history m_history holds
    quint64 m_historyRequest = 0;
    bool m_historyPending = false;

    bool m_closed = false;
    QString m_pendingWaiting; // the entry of the waiting-list question
    QString m_pendingAnswer;  // the save answer it follows
};
