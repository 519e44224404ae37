/*
 * Holds the client editor's state and its talk with the web service. It loads one client by id,
 * checks and builds the save request that a SaveRoad sends, and fetches the client's animals and
 * appointments for the tabs. The id "0" marks a new client; a confirmed insert or a creation found
 * afterwards rewrites m_idClient, so later saves update that client. Two flags, Inactif and
 * BloquerWeb, sit in m_flags and travel as extra field numbers past kFieldCount. redraw fetches
 * both lists again, and sequence numbers drop stale answers; reminders, status changes and
 * receipts go through messaging helpers that report back through toast and alert signals.
 */
#include "clients/clientModel.h"

#include "messaging/appointmentChanger.h"
#include "messaging/receiptSending.h"
#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/storedAppointments.h"
#include "messaging/statusLabels.h"
#include "service/serviceClient.h"
#include "utils/utils.h"

#include <QPointer>

using Field = ClientModel::Field;

namespace {

using FixedTexts::s;

// The account key's parameter name, sent with every request below.
const QString kLicense = QStringLiteral("license");
// This editor's confirmation through the web service reads "Le vendredi 5 mars".
const QString kDayPrefix = QStringLiteral("Le ");


// Zero-padded year-month-day, the same ten-character form that anniversaireTapped reads back.
QString serviceDateOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Boolean as the service's "1"/"0" text.
QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ClientModel::ClientModel(const QString &idClient, const QString &licenseKey, const std::optional<QString> &typeCompte,
                         const QStringList &groomerIds, const QStringList &groomerNames,
                         const ParamAppInfo &parameters, QObject *parent)
    : EditorForm(parent)
    , m_idClient(idClient)
    , m_licenseKey(licenseKey)
    , m_typeCompte(typeCompte)
    , m_groomerIds(groomerIds)
    , m_groomerNames(groomerNames)
    , m_parameters(parameters)
    , m_road(new SaveRoad(*this, this))
{
    // The road's end redraws only when setSaving(false) asked for it; the flag is cleared first so
    // one end redraws once.
    connect(m_road, &SaveRoad::saveEnded, this, [this] {
        if (!m_redrawAfterSave)
            return;
        m_redrawAfterSave = false;
        redraw();
    });
}

void ClientModel::initState()
{
    setLoading(false);
    // The id "0" means a new client: nothing is loaded and the form starts empty.
    if (m_idClient == QLatin1String("0")) {
        m_title = s(kNewTitle);
        return;
    }
    m_title = s(kEditTitle);
    fillInfoClient();
}

// ---- Fields ----------------------------------------------------------------

void ClientModel::setFlag(Flag which, bool on)
{
    // m_flags is indexed by the Flag value; a flag change marks the form modified and fetches both
    // lists again.
    m_flags[int(which)] = on;
    setModified();
    Q_EMIT flagsChanged();
    redraw();
}

void ClientModel::swapPhones()
{
    // The home number is held in a temporary so the two fields can trade values.
    const QString fixe = text(Field::Fixe);
    setText(Field::Fixe, text(Field::Cellulaire));
    setText(Field::Cellulaire, fixe);
    setModified();
}

std::optional<QDate> ClientModel::anniversaireTapped()
{
    // The clear flag is one-shot: the first tap after "effacer" opens no picker and resets it.
    const bool cleared = m_clearFlag;
    m_clearFlag = false;
    if (cleared)
        return std::nullopt;
    // The default is appended so that left(10) always has ten characters. An empty field gives
    // "2000-01-01". A full yyyy-MM-dd keeps its own first ten. Partial text such as "1990" gives
    // "19902000-0", which is invalid, so the default is used.
    const QString start = text(Field::Anniversaire) + QStringLiteral("2000-01-01");
    const QDate day = readServiceDay(QStringView(start).left(10));
    return day.isValid() ? day : QDate(2000, 1, 1);
}

void ClientModel::onEffacerAnniversaire()
{
    setText(Field::Anniversaire, QString());
    setModified();
    // Set after the clear so that the next anniversaireTapped returns nullopt.
    m_clearFlag = true;
}

void ClientModel::onAnniversaireChosen(const QDate &date)
{
    setText(Field::Anniversaire, serviceDateOf(date));
    setModified();
}

void ClientModel::onAddressChosen(const QString &description)
{
    setText(Field::Adresse, description);
    setModified();
}

// ---- State -----------------------------------------------------------------

QString ClientModel::discardResult() const
{
    // Once an insert happened here, leaving reports "saved" even when later edits are discarded.
    return m_inserted ? QStringLiteral("saved") : QStringLiteral("cancel");
}

void ClientModel::setTabIndex(int index)
{
    m_tabIndex = index;
    redraw();
}

void ClientModel::post(const QString &script, const FormFields &fields,
                       std::function<void(const ServiceAnswer &)> done)
{
    // Every request uses the shared service client, with this model as the context of the answer.
    ServiceClient::instance().post(script, fields, this, std::move(done));
}

// ---- Load ------------------------------------------------------------------

void ClientModel::fillInfoClient()
{
    beginLoad();
    // The load is split into parts; this request is the only part and is ended by endLoadPart.
    const Part part = beginLoadPart();
    post(QStringLiteral("getClientById.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idClient"), m_idClient}},
         [this, part](const ServiceAnswer &answer) {
             // The answer's record is taken only if its idClient matches the one asked for.
             const auto record = loadedRecord<ClientInfo>(answer, &ClientInfo::idClient, m_idClient);
             // Nothing is filled when endLoadPart returns false or no record came back.
             if (!endLoadPart(part, record.has_value()) || !record)
                 return;
             fillFrom(*record);
         });
}

// Field numbers mapped to display text. The flags are given as box text: Inactif is ticked when
// actif is "0", and BloquerWeb is ticked when disableWeb is "1".
QList<std::pair<int, QString>> ClientModel::valuesOf(const ClientInfo &client)
{
    return {
        {int(Field::Cellulaire), shownText(client.telCell)},
        {int(Field::Fixe), shownText(client.telMaison)},
        {int(Field::Adresse), shownText(client.adresseDep)},
        {int(Field::Anniversaire), shownText(client.anniversaire)},
        {int(Field::Courriel), shownText(client.courriel)},
        {int(Field::Nom), shownText(client.nomClient)},
        {int(Field::Prenom), shownText(client.prenomClient)},
        {int(Field::Note1), shownText(client.note)},
        {int(Field::Note2), shownText(client.note2)},
        {int(Field::Note3), shownText(client.note3)},
        {int(Field::Note4), shownText(client.note4)},
        {kInactifField, boxText(client.actif == QStringLiteral("0"))},
        {kBloquerWebField, boxText(client.disableWeb == QStringLiteral("1"))},
    };
}

void ClientModel::fillFrom(const ClientInfo &client)
{
    // The whole record is kept so that fields the form does not show are still at hand.
    m_client = client;
    Q_EMIT filled();
    const QList<std::pair<int, QString>> values = valuesOf(client);
    for (const auto &[field, text] : values) {
        // Flag field numbers minus kFieldCount index m_flags; every other number is a text field.
        if (field == kInactifField || field == kBloquerWebField)
            m_flags[field - kFieldCount] = boxTicked(text);
        else
            setText(Field(field), text);
    }
    Q_EMIT flagsChanged();
    setLoading(false);
    // The freshly filled form starts out unmodified.
    setModified(false);
    // The road keeps these values as the baseline that a later save compares against.
    m_road->recordLoaded(values);
    redraw();
}

// ---- Save ------------------------------------------------------------------

QString ClientModel::phoneMessage(const QString &text, const QString &other)
{
    // With both numbers empty, each phone field gets the "one phone needed" message.
    if (text.isEmpty() && other.isEmpty())
        return s(kOnePhoneNeeded);
    const QString result = validateTel(text);
    // Only the ten-digit and invalid-character results of validateTel block the save; any other
    // result is dropped.
    if (result == s(kTelNotTenDigits) || result == s(kTelInvalidCharacters))
        return result;
    return QString();
}

ClientModel::Messages ClientModel::validate() const
{
    Messages messages;
    // First and last name are required; an empty one gets the required-field message.
    for (Field field : {Field::Prenom, Field::Nom}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequiredText));
    }
    const QString fixe = phoneMessage(text(Field::Fixe), text(Field::Cellulaire));
    if (!fixe.isEmpty())
        messages.insert(Field::Fixe, fixe);
    const QString cellulaire = phoneMessage(text(Field::Cellulaire), text(Field::Fixe));
    if (!cellulaire.isEmpty())
        messages.insert(Field::Cellulaire, cellulaire);
    return messages;
}

QString ClientModel::saveScript() const
{
    // Id "0" picks the insert script and any other id picks the update script.
    return s(m_idClient == QLatin1String("0") ? kInsertScript : kUpdateScript);
}

FormFields ClientModel::saveFields() const
{
    auto f = [](const char *name, const QString &value) { return std::pair(QString::fromLatin1(name), value); };
    return {
        f("license", m_licenseKey),
        f("idClient", m_idClient),
        f("actif", flag(Flag::Inactif) ? QStringLiteral("0") : QStringLiteral("1")),
        f("prenom", text(Field::Prenom)),
        f("nom", text(Field::Nom)),
        f("telMaison", text(Field::Fixe)),
        f("telCell", text(Field::Cellulaire)),
        f("courriel", text(Field::Courriel)),
        f("anniversaire", text(Field::Anniversaire)),
        f("adresseDep", text(Field::Adresse)),
        f("noteClient", text(Field::Note1)),
        f("noteClient2", text(Field::Note2)),
        f("noteClient3", text(Field::Note3)),
        f("noteClient4", text(Field::Note4)),
        f("disableWeb", flagText(flag(Flag::BloquerWeb))),
    };
}

void ClientModel::saveClient()
{
    save(false);
}

void ClientModel::saveClientAndAddAnimal()
{
    save(true);
}

void ClientModel::onPressFab()
{
    // A new client must be saved before an animal can be attached, so the button saves and then
    // adds one; an existing client opens a new animal ("0") at once.
    if (m_idClient == QLatin1String("0")) {
        saveClientAndAddAnimal();
        return;
    }
    Q_EMIT openAnimalRequested(QStringLiteral("0"), m_idClient);
}

void ClientModel::save(bool addAnimal)
{
    // A press while a save is out (or its question open) does nothing.
    if (m_road->isSaving())
        return;
    // Read by afterSaved once the road's save succeeds.
    m_addAnimal = addAnimal;
    m_road->save();
}

void ClientModel::setSaving(bool saving)
{
    // The end of a save only schedules a redraw; the saveEnded handler runs it, unless the road
    // closes the editor first.
    setLoading(saving);
    // The start and the end of a save redraw the editor; its end once the save
    // is over, for a saved client closes it instead.
    if (saving)
        redraw();
    else
        m_redrawAfterSave = true;
}

std::optional<FormFields> ClientModel::saveRequest(QString *refusal)
{
    Q_UNUSED(refusal);
    const Messages messages = validate();
    // The messages are emitted even when empty, which clears the ones shown earlier.
    Q_EMIT validationShown(messages);
    if (!messages.isEmpty()) {
        toast(s(kInvalidFields));
        return std::nullopt;
    }
    return saveFields();
}

std::optional<RecordRead> ClientModel::recordRead() const
{
    // The same script and parameters as fillInfoClient, which the road uses to read the record
    // back.
    return RecordRead{QStringLiteral("getClientById.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idClient"), m_idClient}}};
}

void ClientModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    readStoredRecord<ClientInfo>(
        QStringLiteral("getClientById.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idClient"), m_idClient}}, context,
        [this](const ClientInfo &record) {
            // The record as stored now: what the form does not show goes out from it.
            m_client = record;
            return valuesOf(record);
        },
        std::move(done));
}

QString ClientModel::fieldText(int field) const
{
    // The flags are read as box text so they compare like text fields.
    if (field == kInactifField)
        return boxText(flag(Flag::Inactif));
    if (field == kBloquerWebField)
        return boxText(flag(Flag::BloquerWeb));
    return EditorForm::fieldText(field);
}

void ClientModel::writeStoredField(int field, const QString &text)
{
    if (field == kInactifField || field == kBloquerWebField) {
        // A stored flag is written straight into m_flags, without marking the form modified.
        m_flags[field - kFieldCount] = boxTicked(text);
        Q_EMIT flagsChanged();
        return;
    }
    EditorForm::writeStoredField(field, text);
}

QString ClientModel::fieldLabel(int field) const
{
    switch (field) {
    case int(Field::Prenom):
        return s("prénom");
    case int(Field::Nom):
        return QStringLiteral("nom");
    case int(Field::Fixe):
        return QStringLiteral("fixe");
    case int(Field::Cellulaire):
        return QStringLiteral("cellulaire");
    case int(Field::Courriel):
        return QStringLiteral("courriel");
    case int(Field::Anniversaire):
        return QStringLiteral("anniversaire");
    case int(Field::Adresse):
        return QStringLiteral("adresse");
    case int(Field::Note1):
    case int(Field::Note2):
    case int(Field::Note3):
    case int(Field::Note4): {
        // Note1 to Note4 become 1 to 4; an empty custom label falls back to "note 2" and the like.
        const int number = field - int(Field::Note1) + 1;
        const std::array labels{m_parameters.labelNote1, m_parameters.labelNote2, m_parameters.labelNote3,
                                m_parameters.labelNote4};
        const QString label = shownText(labels[number - 1]);
        return label.isEmpty() ? QStringLiteral("note %1").arg(number) : label;
    }
    case kInactifField:
        return QStringLiteral("Inactif");
    case kBloquerWebField:
        return QStringLiteral("Bloquer rdv web");
    default:
        return QString();
    }
}

std::optional<CreationLook> ClientModel::creationLook(const FormFields &sent) const
{
    // The clients, as the client list reads them; "search" empty, for how the
    // service matches a text is its own business.
    return creationLookIn<ClientInfo>(
        s(kLookScript),
        {{kLicense, formValue(sent, kLicense).value_or(QString())}, {QStringLiteral("search"), QString()}},
        [sent](const ClientInfo &client) {
            // A listed client counts as the one just sent only when first name, last name, both
            // phones and email all match what was sent.
            return sentAs(sent, shownText(client.prenomClient), "prenom") && sentAs(sent, shownText(client.nomClient), "nom")
                && sentAs(sent, shownText(client.telMaison), "telMaison")
                && sentAs(sent, shownText(client.telCell), "telCell")
                && sentAs(sent, shownText(client.courriel), "courriel");
        },
        [](const ClientInfo &client) { return shownText(client.idClient); },
        [](const ClientInfo &client) -> QString {
            // The road names each record found with its id.
            return client.toString().simplified();
        },
        // The look is asked of a const editor; taking what it found writes it.
        [self = const_cast<ClientModel *>(this)](const ClientInfo &client) {
            // Taking the found client makes this editor update it from then on.
            self->m_idClient = shownText(client.idClient);
        });
}

bool ClientModel::afterSaved(const SaveOutcome &outcome, const FormFields &sent)
{
    // Returning false leaves the road's usual handling of a saved client in place.
    if (!m_addAnimal)
        return false;
    m_addAnimal = false;
    // For an insert, the answer "succes~ 42 " gives the id "42"; an answer without the marker, or
    // one with nothing after it, keeps the editor open with an alert.
    if (formValue(sent, QStringLiteral("idClient")) == QStringLiteral("0")) {
        QString id = outcome.text;
        id.remove(QStringLiteral("succes~"));
        id = id.trimmed();
        // Without the new client's id no animal can be given to it.
        if (!outcome.text.contains(QStringLiteral("succes~")) || id.isEmpty()) {
            failureAlert(saveFailureToast(outcome.text));
            m_road->stay();
            return true;
        }
        // The client now exists, so discardResult reports "saved" and a later save goes to the
        // update script.
        m_inserted = true;
        m_idClient = id;
    }
    // The editor stays open, its form still modified, and a later save updates
    // that client.
    m_road->stay();
    Q_EMIT openAnimalRequested(QStringLiteral("0"), m_idClient);
    return true;
}

void ClientModel::recordMade(const QString &id)
{
    // The client that a creation of unknown outcome made: this editor now edits it.
    m_idClient = id;
    // The title moves to the edit title, as it would for an existing client.
    m_inserted = true;
    m_title = s(kEditTitle);
}

// ---- The tabs' lists -------------------------------------------------------

void ClientModel::redraw()
{
    // Both lists are fetched again and listsChanged is emitted at once, then again as each answer
    // arrives.
    fetchDataAnimalInfo();
    fetchDataCaseHoraireInfo();
    Q_EMIT listsChanged();
}

void ClientModel::fetchDataAnimalInfo()
{
    // Each request takes a new sequence number, and only the answer of the latest one for the same
    // client is kept.
    const int seq = ++m_animalsSeq;
    const QString id = m_idClient;
    post(QStringLiteral("getAnimalFromClientV1.php"),
         {{kLicense, m_licenseKey}, {QStringLiteral("idClient"), id}, {QStringLiteral("addNew"), QStringLiteral("0")}},
         [this, seq, id](const ServiceAnswer &answer) {
             // An older request's answer, or one for another client, is dropped.
             if (seq != m_animalsSeq || id != m_idClient)
                 return;
             // Records which request last answered, apart from the one last sent.
             m_animalsAnswered = seq;
             // The animals list is accepted whatever its status, while the appointments list at
             // 723 needs status 200.
             m_animals = recordListAnswer<AnimalInfo>(answer, StatusCheck::Any);
             Q_EMIT listsChanged();
         });
}

void ClientModel::fetchDataCaseHoraireInfo()
{
    const int seq = ++m_appointmentsSeq;
    const QString id = m_idClient;
    post(QStringLiteral("getCaseHoraireByClient.php"), {{kLicense, m_licenseKey}, {QStringLiteral("idClient"), id}},
         [this, seq, id](const ServiceAnswer &answer) {
             if (seq != m_appointmentsSeq || id != m_idClient)
                 return;
             m_appointmentsAnswered = seq;
             m_appointments = recordListAnswer<CaseHoraire>(answer, StatusCheck::Require200);
             Q_EMIT listsChanged();
         });
}

// ---- Reminders -------------------------------------------------------------

void ClientModel::sendReminder(const AnimalInfo &animal)
{
    const QString phone = text(Field::Cellulaire);
    // A reminder needs a cell number; the home number is not used.
    if (phone.isEmpty()) {
        toast(s(kNoCellNumber));
        return;
    }
    // The text is made first: the reminder is not marked as sent without one.
    const std::optional<QString> message =
        smsTemplateFill(m_parameters, SmsItem::Rappel, SmsRoute::WebService, shownText(animal.nomAnimal));
    if (!message) {
        failureAlert(kMessageUnavailable);
        return;
    }
    // The reminder is marked as sent once the service accepted its text. The
    // animal is read again first: a reminder marked sent since this editor read
    // it (another desk, the calendar), or a text of this desk accepted or of
    // unknown outcome, is asked about first.
    const QString idAnimal = shownText(animal.idAnimal);
    // The callbacks may run after this model is gone, so each one checks the guarded pointer
    // first.
    const QPointer<ClientModel> self(this);
    auto send = [self, animal, phone, message = *message] {
        if (self)
            self->sendSmsRappel(animal, phone, message);
    };
    // The animal counts as due for a reminder only when rappelAEnvoyer is "1" once trimmed.
    const bool shownToSend = shownText(animal.rappelAEnvoyer).trimmed() == QLatin1String("1");
    readReminderAgain(
        this, m_licenseKey, idAnimal, QString(), shownToSend,
        [self](const QString &text) {
            if (self)
                self->failureAlert(text);
        },
        [self, phone, send](bool sentAlready) {
            if (!self)
                return;
            if (!sentAlready) {
                send();
                return;
            }
            // The tab shows the animals as they are stored.
            self->redraw();
            // When the text was already sent, the lists are fetched again and the user is asked
            // before the same send runs.
            Q_EMIT self->anotherTextQuestionRequested(anotherTextQuestion(self->smsClient(phone)), send);
        });
}

QString ClientModel::smsClient(const QString &phone) const
{
    // A blank name falls back to the phone number, so "Marie " with no last name gives "Marie".
    const QString client = QString(text(Field::Prenom) + QLatin1Char(' ') + text(Field::Nom)).simplified();
    return client.isEmpty() ? phone : client;
}

void ClientModel::updateAnimalRappel(const QString &idAnimal, const QString &textSentTo)
{
    // The action's text is used in the alert that says the text went out but the mark failed.
    const QString action = QString::fromUtf8(kReminderMarkAction);
    postChangerWrite(this, QStringLiteral("updateAnimalRappelToday.php"),
         {{kLicense, m_licenseKey},
          {QStringLiteral("idAnimal"), idAnimal},
          {QStringLiteral("rappelAEnvoyer"), QStringLiteral("0")}},
         [this, textSentTo, action](const ServiceAnswer &answer) {
             // The text went out before the mark: whatever the mark's end, the
             // text is said to be sent, and stays remembered.
             QString body;
             // Every outcome is reported: an alert for a refused, unknown or unarrived mark, and a
             // toast when it is done.
             switch (changeOutcome(answer, &body)) {
             case ChangeOutcome::Refused:
                 failureAlert(textSentButText(textSentTo, action, answer, body));
                 return;
             case ChangeOutcome::Unknown:
             case ChangeOutcome::NotArrived:
                 failureAlert(textSentButText(textSentTo, action, answer));
                 return;
             case ChangeOutcome::Done:
                 toast(s(kReminderSent));
                 return;
             }
         });
}

void ClientModel::sendSmsRappel(const AnimalInfo &animal, const QString &phone, const QString &message)
{
    const QString client = smsClient(phone);
    const QString idAnimal = shownText(animal.idAnimal);
    // The mark is only posted after the service accepts the text, and the sent text is remembered
    // under the animal's key.
    postSendSms(
        this, m_licenseKey, QStringLiteral("0"), phone, message, SmsItem::Rappel, client,
        [this](const QString &text) { toast(text); }, [this](const QString &text) { failureAlert(text); },
        [this, idAnimal, client] { updateAnimalRappel(idAnimal, client); }, {SentTexts::animalKey(idAnimal)});
}

// ---- Appointment actions ---------------------------------------------------

QList<ClientModel::MenuItem> ClientModel::menuItems(Menu menu, const CaseHoraire &record)
{
    // SMS items are enabled only when the appointment has a cell number.
    const bool hasCell = !shownText(record.telCell).isEmpty();
    // Each item as the one status table gives it.
    const auto item = [](const StatusMenuItem &status, bool enabled = true) {
        return MenuItem{status.key, status.oneLine(), status.glyph, enabled};
    };
    const MenuItem confirmer = item(StatusMenu::confirmer);
    const MenuItem annuler = item(StatusMenu::annuler);
    const MenuItem smsConfirmation = item(StatusMenu::smsConfirmation, hasCell);
    const MenuItem noShow = item(StatusMenu::noShow);
    const MenuItem inscrit = item(StatusMenu::inscrit);
    const MenuItem msgLaisse = item(StatusMenu::msgLaisse);
    // The leading menu adds "client arrivé" and "soins terminés"; the other menu adds a receipt
    // item, enabled only when an email exists.
    if (menu == Menu::Leading) {
        return {confirmer,
                annuler,
                smsConfirmation,
                item(StatusMenu::clientArrive),
                noShow,
                inscrit,
                msgLaisse,
                item(StatusMenu::soinsTermines, hasCell)};
    }
    return {confirmer,        annuler, smsConfirmation, msgLaisse, noShow, inscrit,
            item(StatusMenu::recu, !shownText(record.courriel).isEmpty())};
}

void ClientModel::runMenuItem(Menu menu, const QString &key, const CaseHoraire &record)
{
    // Only an item of that menu, enabled for that appointment, runs.
    bool offered = false;
    // The key must match an enabled item of the menu rebuilt for this record; otherwise nothing
    // runs.
    for (const MenuItem &item : menuItems(menu, record))
        offered = offered || (item.key == key && item.enabled);
    if (!offered)
        return;
    const QString idCaseHoraire = shownText(record.idCaseHoraire);
    if (key == QLatin1String("annuler")) {
        Q_EMIT cancelConfirmationRequested(record);
        return;
    }
    if (key == QLatin1String("recu")) {
        envoyerRecu(record);
        return;
    }
    if (key == QLatin1String("smsConfirmation") || key == QLatin1String("soinsTermines")) {
        const SmsItem item = key == QLatin1String("smsConfirmation") ? SmsItem::Confirmation : SmsItem::SoinsTermines;
        // The badge's menu follows the account type; the other one always hands
        // the text to the web service.
        const SmsRoute route = menu == Menu::Leading ? smsRoute(m_typeCompte, item) : SmsRoute::WebService;
        SmsItemRun run;
        run.context = this;
        run.accountKey = m_licenseKey;
        run.param = m_parameters;
        run.toast = [this](const QString &text) { toast(text); };
        run.failure = [this](const QString &text) { failureAlert(text); };
        run.sendStatus = [this](const CaseHoraire &stored, const QString &idStatut, const QString &textSentTo,
                                const QString &textNotSent) {
            // The status change is built from the appointment as stored, not from the tile.
            StatusChange change = statusChangeOf({stored}, idStatut);
            change.textSentTo = textSentTo;
            change.textNotSent = textNotSent;
            changeStatuses(desk(), std::move(change));
        };
        run.reloadDays = [this](const QList<CaseHoraire> &) { redraw(); };
        run.desk = desk();
        run.confirm = [this](const QString &question, std::function<void()> send) {
            Q_EMIT anotherTextQuestionRequested(question, std::move(send));
        };
        run.clientName = QString(text(Field::Prenom) + QLatin1Char(' ') + text(Field::Nom)).simplified();
        run.webDayPrefix = kDayPrefix;
        run.noDeviceLinkText = s(kNoDeviceLink);
        runSmsItem(run, item, route, record);
        return;
    }
    // Any other key maps to a status code; a key with no code does nothing.
    const QString status = statusCodeOfKey(key);
    if (!status.isEmpty())
        updateStatutCaseHoraire(idCaseHoraire, status);
}

ChangerDesk ClientModel::desk()
{
    ChangerDesk desk;
    desk.context = this;
    desk.accountKey = m_licenseKey;
    // The desk's callbacks outlive this call, so each one checks the guarded pointer.
    const QPointer<ClientModel> self(this);
    desk.alert = [self](const QString &text) {
        if (self)
            self->failureAlert(text);
    };
    desk.ask = [self](const QString &title, const QString &question, const QString &confirm, std::function<void()> yes) {
        if (self)
            Q_EMIT self->questionRequested(title, question, confirm, std::move(yes));
    };
    // The editor asks both lists again: the appointments show as stored.
    desk.reloadDays = [self](const QList<CaseHoraire> &) {
        if (self)
            self->redraw();
    };
    return desk;
}

void ClientModel::updateStatutCaseHoraire(const QString &idCaseHoraire, const QString &idStatut,
                                          const QString &textSentTo)
{
    // Through the changer: the appointment is read again and compared with the
    // tile; one cancelled or removed elsewhere keeps its stored status, one whose
    // status changed elsewhere is asked about; an accepted change redraws the
    // editor, and one that may have been made redraws it now and a time-out later.
    StatusChange change;
    change.ids = {idCaseHoraire};
    // Only the appointment with this id, from the last fetched list, is compared; none is compared
    // before the list first arrives.
    for (const CaseHoraire &record : m_appointments.value_or(QList<CaseHoraire>())) {
        if (shownText(record.idCaseHoraire) == idCaseHoraire)
            change.shown.append(record);
    }
    change.idStatut = idStatut;
    change.textSentTo = textSentTo;
    changeStatuses(desk(), std::move(change));
}

void ClientModel::envoyerRecu(const CaseHoraire &record)
{
    // This editor's receipts are numbered by the appointment's id.
    CaseHoraire numbered = record;
    // The receipt number is taken from the appointment id.
    numbered.idRecu = record.idCaseHoraire;
    QString whyNot;
    const std::optional<SmtpMessage> message = receiptMessage(m_parameters, numbered, &whyNot);
    if (!message) {
        failureAlert(whyNot);
        return;
    }
    sendReceipt(this, *message, [this](const QString &text) { toast(text); },
                [this](const QString &text) { failureAlert(text); },
                [this, to = message->to](bool sending) { Q_EMIT receiptSendingChanged(sending, to); });
}

void ClientModel::failureAlert(const QString &text)
{
    // The title is left empty; the body and the failure button's text are filled in.
    Q_EMIT alertRequested(QString(), text, QString::fromLatin1(kFailureAlertButton));
}
