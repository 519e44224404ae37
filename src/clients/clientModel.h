#pragma once

// The client editor without its widgets: the form of one client (its text
// fields, its two boxes, the birthday rules, the validation and what its save
// sends), the lists of its two other tabs (the client's animals and
// appointments) and the actions of those tabs (the animals' reminders, the
// appointments' status changes, text messages and receipts). The save goes
// through the editor's SaveRoad (road()), which this model supplies; the page
// gives the road its view. The page shows the fields and the tiles, forwards
// the user's edits and taps, and acts on the signals (toasts, the animal
// editor, the cancellation question).

#include "app/editorForm.h"
#include "messaging/appointmentChanger.h"
#include "messaging/smsSending.h"
#include "records/animalInfo.h"
#include "records/casehoraire.h"
#include "records/clientInfo.h"
#include "records/paramAppInfo.h"
#include "service/formCodec.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct ServiceAnswer;

// The text fields of the client form, and the report of their changes.
class ClientFields : public EditorFormSignals
{
    Q_OBJECT
public:
    using EditorFormSignals::EditorFormSignals;

    // The text fields of the "Infos" tab.
    enum class Field {
        Prenom,       // "prénom"
        Nom,          // "nom"
        Fixe,         // "fixe"
        Cellulaire,   // "cellulaire"
        Courriel,     // "courriel"
        Anniversaire, // "anniversaire"
        Adresse,      // "adresse"
        Note1,
        Note2,
        Note3,
        Note4,
    };
    Q_ENUM(Field)
    static constexpr int kFieldCount = int(Field::Note4) + 1;

Q_SIGNALS:
    void fieldChanged(ClientFields::Field field, const QString &text);
};

class ClientModel : public EditorForm<ClientFields>
{
    Q_OBJECT
public:

    // The check boxes: "Inactif" and "Bloquer rdv web".
    enum class Flag { Inactif, BloquerWeb };
    Q_ENUM(Flag)

    using Messages = QHash<Field, QString>;

    // The two menus of an appointment's tile: the badge's and the "more" icon's.
    enum class Menu { Leading, Trailing };
    struct MenuItem
    {
        QString key;
        QString label;
        char32_t glyph = 0;
        bool enabled = true;
    };

    // The arguments of the editor, in the opener's order.
    ClientModel(const QString &idClient, const QString &licenseKey, const std::optional<QString> &typeCompte,
                const QStringList &groomerIds, const QStringList &groomerNames, const ParamAppInfo &parameters,
                QObject *parent = nullptr);

    // Starts the editor: the title and, for an existing client, the load.
    void initState();

    // ---- Fields ---------------------------------------------------------
    bool flag(Flag which) const { return m_flags[int(which)]; }
    // The user ticked or unticked a box (the editor redraws).
    void setFlag(Flag which, bool on);
    // "Inverser les numéros de téléphone".
    void swapPhones();
    // A tap on "anniversaire": the date the picker opens at, or nothing when the
    // tap follows "Effacer".
    std::optional<QDate> anniversaireTapped();
    void onEffacerAnniversaire();
    void onAnniversaireChosen(const QDate &date);
    // The address search chose a place.
    void onAddressChosen(const QString &description);
    static QDate firstPickerDate() { return QDate(1900, 1, 1); }
    static QDate lastPickerDate() { return QDate(3000, 12, 31); }

    // ---- State ----------------------------------------------------------
    QString title() const { return m_title; }
    QString clientId() const { return m_idClient; }
    QString licenseKey() const { return m_licenseKey; }
    std::optional<QString> typeCompte() const { return m_typeCompte; }
    QStringList groomerIds() const { return m_groomerIds; }
    QStringList groomerNames() const { return m_groomerNames; }
    const ParamAppInfo &parameters() const { return m_parameters; }
    const std::optional<ClientInfo> &client() const { return m_client; }
    bool isSaving() const { return m_road->isSaving(); }
    // The road every save of this editor goes through.
    SaveRoad *road() const { return m_road; }
    // The road's overlay: a request of the save is out (the editor redraws).
    void setSaving(bool saving);
    // The "+" button inserted the client: leaving without saving still hands
    // back "saved", so that the opener shows the new client.
    bool wasInserted() const { return m_inserted; }
    // What leaving with "Ne pas enregistrer" hands back.
    QString discardResult() const;
    int tabIndex() const { return m_tabIndex; }
    // A tap on a tab of the tab bar (the editor redraws).
    void setTabIndex(int index);

    // ---- Load and save --------------------------------------------------
    // The stored client (the opening load, and "RECHARGER").
    void fillInfoClient();
    // The form's texts of a client, by field, as the load writes them (the two
    // boxes as kInactifField and kBloquerWebField, "oui" ticked, "non" not).
    static QList<std::pair<int, QString>> valuesOf(const ClientInfo &client);
    static constexpr int kInactifField = kFieldCount;
    static constexpr int kBloquerWebField = kFieldCount + 1;
    // The message of each failing field ("prénom", "nom", "fixe", "cellulaire").
    Messages validate() const;
    // The message of one phone field given the other one's text ("" passes).
    static QString phoneMessage(const QString &text, const QString &other);
    // "enreg." and the save icon: closes with "saved" once saved.
    void saveClient();
    // The save of a new client that goes on to a new animal.
    void saveClientAndAddAnimal();
    // The "+" button: a new client is saved first; an existing one opens the
    // animal editor at once, whatever the form holds.
    void onPressFab();
    // The 15 fields of the save for the present form.
    FormFields saveFields() const;

    // ---- What the save road asks of this editor -------------------------
    QString recordId() const override { return m_idClient; }
    QString saveScript() const override;
    std::optional<FormFields> saveRequest(QString *refusal) override;
    bool rereads() const override { return true; }
    void readStored(QObject *context, std::function<void(const StoredRecord &)> done) override;
    std::optional<RecordRead> recordRead() const override;
    // The form's fields and its boxes, which the merge goes over alike.
    QList<int> mergedFields() const override
    {
        QList<int> fields = EditorForm::mergedFields();
        for (int box = kFieldCount; box <= kBloquerWebField; ++box)
            fields.append(box);
        return fields;
    }
    QString fieldText(int field) const override;
    void writeStoredField(int field, const QString &text) override;
    QString fieldLabel(int field) const override;
    QString changedElsewhereText() const override { return QString::fromUtf8(kChangedElsewhere); }
    QString goneText() const override { return QString::fromUtf8(kGone); }
    std::optional<CreationLook> creationLook(const FormFields &sent) const override;
    bool afterSaved(const SaveOutcome &outcome, const FormFields &sent) override;
    void recordMade(const QString &id) override;

    // ---- The tabs' lists ------------------------------------------------
    // Asks for both lists again (every redraw of the editor does).
    void redraw();
    // Nothing before the first answer, or after a list request failed.
    const std::optional<QList<AnimalInfo>> &animals() const { return m_animals; }
    bool isAnimalsLoading() const { return m_animalsSeq != m_animalsAnswered; }
    const std::optional<QList<CaseHoraire>> &appointments() const { return m_appointments; }
    bool isAppointmentsLoading() const { return m_appointmentsSeq != m_appointmentsAnswered; }

    // ---- Reminders ("Envoyer\nRappel" of an animal) ----------------------
    void sendReminder(const AnimalInfo &animal);
    // The mark that follows an accepted reminder text to `textSentTo`.
    void updateAnimalRappel(const QString &idAnimal, const QString &textSentTo);
    QString smsClient(const QString &phone) const;
    void sendSmsRappel(const AnimalInfo &animal, const QString &phone, const QString &message);

    // ---- Appointment actions --------------------------------------------
    // The items of a menu for that appointment, in their order.
    static QList<MenuItem> menuItems(Menu menu, const CaseHoraire &record);
    // Runs the item of that key; "annuler" asks first (cancelConfirmationRequested);
    // "smsConfirmation" and "soinsTermines" send their status, then their text
    // (the badge's menu by the account type, the other through the web service).
    void runMenuItem(Menu menu, const QString &key, const CaseHoraire &record);
    // A status change through the changer: the appointment is read again first;
    // one cancelled or removed elsewhere keeps its stored status (the failure
    // alert says so), one whose status changed elsewhere is asked about.
    void updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut,
                                 const QString &textSentTo = QString());
    void envoyerRecu(const CaseHoraire &record);

    static constexpr auto kInsertScript = "insertClientV2.php";
    static constexpr auto kUpdateScript = "updateClientV1.php";
    static constexpr auto kNewTitle = "Nouveau client              ";
    static constexpr auto kEditTitle = "Modif. client               ";
    static constexpr auto kLoadFailedText = "Le client n'a pas pu être chargé.";
    static constexpr auto kOnePhoneNeeded = "au moins un numéro doit être spécifié";
    static constexpr auto kInvalidFields = "Certains champs sont invalides";
    static constexpr auto kNoCellNumber = "aucun cellulaire d'assigné";
    static constexpr auto kReminderSent = "Rappel envoyé";
    static constexpr auto kNoDeviceLink = kNoDeviceLinkText;
    static constexpr auto kChangedElsewhere = "Ce client a été modifié ailleurs depuis son ouverture.";
    static constexpr auto kGone = "Ce client a été supprimé ailleurs : rien n'a été enregistré.";
    static constexpr auto kLookScript = "searchClient.php";

Q_SIGNALS:
    void flagsChanged();
    // The form was filled by the load (the page closes the on-screen keyboard).
    void filled();
    // A list request went out or its answer arrived.
    void listsChanged();
    void toastRequested(const QString &text);
    // A receipt's e-mail to `to` left (true) or had the server's answer (false).
    void receiptSendingChanged(bool sending, const QString &to);
    // An alert with that title, message and button (a failure told in our words).
    void alertRequested(const QString &title, const QString &message, const QString &button);
    void validationShown(const ClientModel::Messages &messages);
    // The animal editor is to open for that animal of that client.
    void openAnimalRequested(const QString &idAnimal, const QString &idClient);
    // A text was sent already to that appointment or animal, its next step not
    // seen to land: `question` is asked, and `send` runs on its confirmation.
    void anotherTextQuestionRequested(const QString &question, std::function<void()> send);
    // The changer asks `question` titled `title` ("non" and `confirm`); `yes`
    // runs on `confirm`.
    void questionRequested(const QString &title, const QString &question, const QString &confirm,
                           std::function<void()> yes);
    // "Annuler" of an appointment: the question comes first.
    void cancelConfirmationRequested(const CaseHoraire &record);

private:
    void post(const QString &script, const FormFields &fields, std::function<void(const ServiceAnswer &)> done);
    // What the editor supplies the changer (appointmentChanger.h).
    ChangerDesk desk();
    void fillFrom(const ClientInfo &client);
    void save(bool addAnimal);
    void fetchDataAnimalInfo();
    void fetchDataCaseHoraireInfo();
    void toast(const QString &text) { Q_EMIT toastRequested(text); }
    // A failure or an unknown outcome in our own words: it waits for "OK".
    void failureAlert(const QString &text);

    QString m_idClient;
    QString m_licenseKey;
    std::optional<QString> m_typeCompte;
    QStringList m_groomerIds;
    QStringList m_groomerNames;
    ParamAppInfo m_parameters;
    QString m_title;
    std::array<bool, 2> m_flags{false, false};
    bool m_clearFlag = false;
    std::optional<ClientInfo> m_client;
    bool m_inserted = false;
    int m_tabIndex = 0;
    SaveRoad *m_road;
    // The present save goes on to a new animal (the "+" of a new client).
    bool m_addAnimal = false;
    // A request of the save went out: the editor redraws once it ends.
    bool m_redrawAfterSave = false;
    std::optional<QList<AnimalInfo>> m_animals;
    std::optional<QList<CaseHoraire>> m_appointments;
    int m_animalsSeq = 0;
    int m_animalsAnswered = 0;
    int m_appointmentsSeq = 0;
    int m_appointmentsAnswered = 0;
};
