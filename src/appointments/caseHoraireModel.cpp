#include "appointments/caseHoraireModel.h"

#include "appointments/caseHoraireRules.h"
#include "appointments/clientLookup.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/numberField.h"
#include "utils/utils.h"

#include <QDate>
#include <QTime>

#include <cmath>

using Field = CaseHoraireModel::Field;

namespace {

using FixedTexts::s;

// Decimal hours to whole minutes; 0 for an absent text, nothing for one that
// cannot be read.
std::optional<int> minutesOfHours(const RecordText &hours)
{
    if (!hours || hours->trimmed().isEmpty())
        return 0;
    try {
        return strHeureToMinute(hours);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

// The message of a duration that would end the appointment on another day.
QString endOfDayMessage(int minutesLeft)
{
    return QStringLiteral("doit être entre 0 et %1 minutes : le rendez-vous finit au plus tard à 24:00")
        .arg(minutesLeft);
}

// The duration is read signed (an end picked before the start gives a negative
// one, refused as such), but accepts 0 to 1 440 minutes: its range says so.
QString minutesMessage(const QString &message)
{
    return message == numberRangeMessage(kSignedMinutes) ? numberRangeMessage(kMinutes) : message;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "Date du RDV" read as its date and its clock time, separately, so that the
// day of a clock change never moves the time.
struct StartText
{
    QDate date;
    int hour = 0;
    int minute = 0;
};

std::optional<StartText> readStartText(const QString &text)
{
    if (text.size() < 16 || text.at(10) != QLatin1Char(' '))
        return std::nullopt;
    const QDate date = readServiceDay(QStringView(text).left(10));
    const QTime time = QTime::fromString(text.mid(11, 5), QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return StartText{date, time.hour(), time.minute()};
}

// What a removal from the waiting list that failed after the save says: the
// appointment is saved, the client is still on the list, and why.
QString waitingListRemovalFailure(const ServiceAnswer &answer)
{
    if (saveOutcomeUnknown(answer))
        return s(CaseHoraireModel::kRemovalUnknown);
    const QString still = s(CaseHoraireModel::kStillOnTheList);
    const QString text = answer.text ? answer.text->trimmed() : QString();
    // Another status than 200 is of unknown outcome (above).
    if (!answer.answered)
        return still + QStringLiteral(" : le service ne répond pas.");
    return still + QStringLiteral(" : ") + text;
}

} // namespace

CaseHoraireModel::CaseHoraireModel(CaseHoraireArguments arguments, QObject *parent)
    : BookingForm(arguments.licenseKey, arguments.clients, arguments.groomerNames, arguments.groomerIds,
                      arguments.idToiletteur, parent)
    , m_idCaseHoraire(arguments.idCaseHoraire)
    , m_newAppointment(arguments.idCaseHoraire == QLatin1String("0"))
    , m_salon(arguments.parameters)
    , m_idAttente(arguments.idAttente)
    , m_idClient(arguments.idClient)
    , m_nomAnimal(arguments.nomAnimal)
    , m_idAnimal(arguments.idAnimal)
    , m_start(arguments.start)
    , m_arguments(arguments)
{
}

// ---- Fields --------------------------------------------------------------

void CaseHoraireModel::focusChanged(Field field, bool hasFocus)
{
    if (hasFocus) {
        BookingForm::focusChanged(field, hasFocus);
        return;
    }
    switch (field) {
    case Field::Prix:
        onPrixFocusChanged(hasFocus);
        break;
    case Field::Minutes:
        onDureeFocusChanged(hasFocus);
        break;
    default:
        BookingForm::focusChanged(field, hasFocus);
        break;
    }
}

// A number left holding none stays as typed, for the save to refuse.
void CaseHoraireModel::onPrixFocusChanged(bool hasFocus)
{
    if (hasFocus)
        return;
    setText(Field::Prix, numberFieldText(text(Field::Prix), kSignedMoney));
    calculTaxes();
}

void CaseHoraireModel::onDureeFocusChanged(bool hasFocus)
{
    if (hasFocus)
        return;
    setText(Field::Minutes, numberFieldText(text(Field::Minutes), kSignedMinutes));
}

void CaseHoraireModel::extraLeft(BookingField field)
{
    if (field == BookingField::PrixSup)
        calculPrix();
    else
        calculDuree();
}

std::optional<NumberRule> CaseHoraireModel::numberRule(Field field) const
{
    if (field == Field::Prix)
        return kSignedMoney;
    if (field == Field::Minutes)
        return kSignedMinutes;
    return BookingForm::numberRule(field);
}

// ---- Opening -------------------------------------------------------------

void CaseHoraireModel::initState()
{
    setLoading(true);
    if (!m_groomerNames.isEmpty())
        m_groomerNames.removeLast();
    if (!m_groomerIds.isEmpty())
        m_groomerIds.removeLast();
    // A groomer that is not listed shows no name; the save asks for one.
    const QString label = groomerLabelOf(m_groomerIds, m_groomerNames, m_groomerId);
    setGroomer(m_groomerId, label, !label.isEmpty());

    takeRates();

    setText(Field::ClientHeader, s(kInfoClient));
    setText(Field::AnimalHeader, s(kInfoAnimal));

    // The breeds first, so that the animal's breed usually finds them.
    beginLoad();
    loadSalonParameters();
    loadBreeds();

    if (m_newAppointment)
        loadNewAppointment();
    setLoading(false);

    if (m_newAppointment) {
        setText(Field::TelCell, QString());
        setText(Field::Nom, QString());
        setText(Field::Prenom, QString());
        setText(Field::DateRdv, m_start.toString(Qt::ISODate).left(16).replace(QLatin1Char('T'), QLatin1Char(' ')));
    } else {
        fillInfoCaseHoraire();
    }
    Q_EMIT stateChanged();
}

void CaseHoraireModel::takeRates()
{
    const ParamAppInfo &parameters = m_salon.parameters();
    m_ratesReadable = parameters.tauxTPS && parameters.tauxTVQ && readDecimal(*parameters.tauxTPS)
                      && readDecimal(*parameters.tauxTVQ);
    // Copied as numbers, with a point, whatever the parameters hold.
    if (parameters.tauxTPS)
        m_tauxTPS = numberWithPoint(*parameters.tauxTPS);
    if (parameters.tauxTVQ)
        m_tauxTVQ = numberWithPoint(*parameters.tauxTVQ);
}

void CaseHoraireModel::loadSalonParameters()
{
    m_salon.loadPart(*this, m_licenseKey, this, [this] {
        takeRates();
        // The amounts beside the price, with the salon's own rates.
        calculTaxes();
        Q_EMIT stateChanged();
    });
}

void CaseHoraireModel::loadAppointment()
{
    beginLoad();
    loadSalonParameters();
    loadBreeds();
    if (m_newAppointment)
        loadNewAppointment();
    else
        fillInfoCaseHoraire();
}

void CaseHoraireModel::loadNewAppointment()
{
    if (m_idAttente != QLatin1String("0"))
        getAttenteInfo();
    else if (!m_idClient.isEmpty() && !m_nomAnimal.isEmpty())
        getClientInfo();
    else
        fetchDataClientInfo(false);
}

void CaseHoraireModel::onSelectToiletteur(const QString &name)
{
    setText(Field::ToilPref, name);
    setModified();
}

// ---- Loads ---------------------------------------------------------------

void CaseHoraireModel::post(const QString &script, const FormFields &fields,
                            std::function<void(const ServiceAnswer &)> done)
{
    ServiceClient::instance().post(script, fields, this, std::move(done));
}

void CaseHoraireModel::fillInfoCaseHoraire()
{
    loadStoredRecord<CaseHoraire>(
        QStringLiteral("getCaseHoraireByIdV1.php"), QStringLiteral("idCaseHoraire"), &CaseHoraire::idCaseHoraire,
        m_idCaseHoraire, [this](const CaseHoraire &record) {
            m_caseHoraire = record;
            fillFromCaseHoraire(record);
            // The client's animals are a part of the load: they go out before this part ends.
            getData_fillListAnimal(m_part.formClientId, shownText(m_caseHoraire->idAnimal), text(Field::NomAnimal), true);
            getData_fillListSoinsExtraInfo();
        });
}

QList<std::pair<int, QString>> CaseHoraireModel::recordValues(const CaseHoraire &r,
                                                               const std::optional<ClientInfo> &client,
                                                               bool all) const
{
    QList<std::pair<int, QString>> values;
    auto add = [&values](Field field, const QString &text) { values.append({int(field), text}); };
    if (client) {
        add(Field::TelCell, shownText(client->telCell));
        add(Field::TelMaison, shownText(client->telMaison));
        add(Field::Adresse, shownText(client->adresseDep));
        add(Field::Nom, shownText(client->nomClient));
        add(Field::Prenom, shownText(client->prenomClient));
        add(Field::Note1, shownText(client->note));
        add(Field::Note2, shownText(client->note2));
        add(Field::Note3, shownText(client->note3));
        add(Field::Note4, shownText(client->note4));
    } else {
        add(Field::TelCell, shownText(r.telCell));
        add(Field::TelMaison, shownText(r.telMaison));
        add(Field::Adresse, shownText(r.adresseDep));
        add(Field::Nom, shownText(r.nomClient));
        add(Field::Prenom, shownText(r.prenomClient));
        add(Field::Note1, shownText(r.noteClient));
        add(Field::Note2, shownText(r.noteClient2));
        add(Field::Note3, shownText(r.noteClient3));
        add(Field::Note4, shownText(r.noteClient4));
    }

    const std::optional<int> start = minutesOfHours(r.hreDebut);
    const std::optional<int> end = minutesOfHours(r.hreFin);
    if (start && end) {
        const QString day = shownText(r.dateJour);
        QDate date = day.isEmpty() ? QDate(2000, 1, 1) : readServiceDay(day);
        if (date.isValid()) {
            add(Field::Minutes, QString::number(*end - *start));
            // The minutes counted on the clock from midnight: whole days carry into the date.
            const int dayShift = int(std::floor(*start / 1440.0));
            const int clock = *start - dayShift * 1440;
            date = date.addDays(dayShift);
            add(Field::DateRdv, date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + twoDigits(clock / 60)
                                    + QLatin1Char(':') + twoDigits(clock % 60));
        }
    }

    add(Field::Courriel, client ? shownText(client->courriel) : shownText(r.courriel));
    add(Field::Prix, getMoneyFormat(r.prixFinal));
    if (all)
        add(Field::AvTaxes, getMoneyFormat(r.prixAvTx));
    add(Field::Soins, shownText(r.codeDisplay));
    if (all)
        add(Field::DescSoins, shownText(r.descSoins));
    add(Field::NoteRdv, shownText(r.noteRDV));
    add(Field::NomAnimal, shownText(r.nomAnimal));
    if (all) {
        add(Field::PrixSup, getMoneyFormat(r.tarifExtra));
        add(Field::MinSup, roundedText(recordNumber(r.soinsTempsExtra) * 60, 0));
    }
    add(Field::Toiletteur, recordGroomerLabel(r.idToiletteur, r.prenomToiletteur));
    return values;
}

void CaseHoraireModel::fillFromCaseHoraire(const CaseHoraire &r)
{
    Q_EMIT filled();
    // The appointment's own groomer, by its id: its first name may be another's.
    setRecordGroomer(r.idToiletteur, r.prenomToiletteur, m_groomerId);
    m_part.formClientId = shownText(r.idClient);
    // The appointment keeps its own service until another is chosen: its code may be another's.
    m_soinsId = shownText(r.idSoins);
    bool timesRead = false;
    for (const auto &[field, text] : recordValues(r, std::nullopt, true)) {
        if (Field(field) == Field::DateRdv)
            timesRead = true;
        setText(Field(field), text);
    }
    if (!timesRead)
        failureAlert(s(kUnreadableTimes));
}

template<class Record>
void CaseHoraireModel::loadRecordThenClients(const QString &script, const QString &idName,
                                             RecordText Record::*idMember, const QString &id,
                                             std::function<void(const Record &)> keep)
{
    const Part part = beginLoadPart();
    post(script, {{QStringLiteral("license"), m_licenseKey}, {idName, id}},
         [this, keep, part, idMember, id](const ServiceAnswer &answer) {
             if (!isCurrentLoad(part))
                 return;
             const auto record = loadedRecord<Record>(answer, idMember, id);
             if (!record) {
                 endLoadPart(part, false);
                 setLoading(false);
                 return;
             }
             keep(*record);
             fetchDataClientInfo(true);
             endLoadPart(part, true);
         });
}

void CaseHoraireModel::getAttenteInfo()
{
    loadRecordThenClients<AttenteInfo>(QStringLiteral("getAttenteById.php"), QStringLiteral("idAttente"), &AttenteInfo::idAttente, m_idAttente,
                                       [this](const AttenteInfo &entry) { m_attente = entry; });
}

void CaseHoraireModel::getClientInfo()
{
    loadRecordThenClients<ClientInfo>(QStringLiteral("getClientById.php"), QStringLiteral("idClient"), &ClientInfo::idClient, m_idClient,
                                      [this](const ClientInfo &client) { m_client = client; });
}

void CaseHoraireModel::fetchDataClientInfo(bool overlay)
{
    if (overlay)
        setLoading(true);
    // Without the list, a client typed in would be taken for a new one.
    const Part part = beginLoadPart();
    post(QStringLiteral("searchClient.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("search"), QString()}},
         [this, part](const ServiceAnswer &answer) {
             if (!isCurrentLoad(part))
                 return;
             const auto clients = loadedList<ClientInfo>(answer);
             if (!clients) {
                 endLoadPart(part, false);
                 setLoading(false);
                 return;
             }

             m_clients = *clients;
             Q_EMIT stateChanged();
             if (m_idAttente != QLatin1String("0")) {
                 std::optional<ClientInfo> found;
                 const QString wanted = m_attente ? shownText(m_attente->idClient) : QString();
                 for (const ClientInfo &client : m_clients) {
                     if (client.idClient && *client.idClient == wanted) {
                         found = client;
                         break;
                     }
                 }
                 fillClientFieldsByClientInfo(found, true);
                 if (!found)
                     setLoading(false);
             } else if (!m_idClient.isEmpty()) {
                 fillClientFieldsByClientInfo(m_client, true);
                 if (!m_client)
                     setLoading(false);
             } else {
                 setLoading(false);
             }
             // After the client's animals went out (an opening load of their own).
             endLoadPart(part, true);
         });
}

void CaseHoraireModel::storedRecordShown()
{
    // The animal's fields were loaded as its choice wrote them (from the
    // animal, not from the appointment's copy of its extras).
    if (m_caseHoraire)
        Q_EMIT recordLoaded(recordValues(*m_caseHoraire, std::nullopt));
}

void CaseHoraireModel::soinsListed()
{
    // The entry being booked chooses its own service, by its id.
    if (m_idAttente != QLatin1String("0") && m_attente) {
        if (const std::optional<int> position = soinsPosition(m_soins, shownText(m_attente->idSoins))) {
            onSelectSoins(*position);
        } else {
            // Not offered for this breed and groomer: shown, for the save to refuse.
            m_soinsId.clear();
            setText(Field::Soins, shownText(m_attente->codeDisplay));
        }
    } else {
        BookingForm::soinsListed();
    }
}

void CaseHoraireModel::getData_fillListSoinsExtraInfo()
{
    // The extras are a part of the appointment's load.
    const Part part = beginLoadPart();
    post(QStringLiteral("getSoinsExtra.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}},
         [this, part](const ServiceAnswer &answer) {
             const auto extras = loadedList<SoinsExtraInfo>(answer);
             if (!endLoadPart(part, extras.has_value()) || !extras)
                 return;
             m_soinsExtras = *extras;
             m_soinsExtraCodes = textsOf(m_soinsExtras, &SoinsExtraInfo::codeSoinsExtra);
             Q_EMIT stateChanged();
         });
}

void CaseHoraireModel::_fetchDataCaseHoraireInfo(const QString &clientId)
{
    if (m_history && m_historyClientId == clientId && clientId != QLatin1String("0")) {
        Q_EMIT historyChanged();
        return;
    }
    const quint64 request = ++m_historyRequest;
    m_historyPending = true;
    Q_EMIT historyChanged();
    post(QStringLiteral("getCaseHoraireByClientV1.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idClient"), clientId}},
         [this, clientId, request](const ServiceAnswer &answer) {
             if (request != m_historyRequest)
                 return; // a newer request is out
             m_historyPending = false;
             m_history = recordListAnswer<CaseHoraire>(answer, StatusCheck::Require200);
             m_historyClientId = m_history ? clientId : QString();
             Q_EMIT historyChanged();
         });
}

// ---- Pickers -------------------------------------------------------------

QDateTime CaseHoraireModel::startPickerMoment() const
{
    const QString filled = QString(text(Field::DateRdv).left(16) + QStringLiteral("2000-01-01 12:00")).left(16);
    if (const std::optional<StartText> start = readStartText(filled))
        return QDateTime(start->date, QTime(start->hour, start->minute));
    return QDateTime(QDate(2000, 1, 1), QTime(12, 0));
}

std::optional<QDateTime> CaseHoraireModel::endPickerMoment() const
{
    const std::optional<StartText> start = readStartText(text(Field::DateRdv).left(16));
    const std::optional<int> minutes = fieldMinutes(text(Field::Minutes), kSignedMinutes);
    if (!start || !minutes)
        return std::nullopt;
    return QDateTime(start->date, QTime(start->hour, start->minute)).addSecs(qint64(*minutes) * 60);
}

void CaseHoraireModel::onStartPicked(const QDateTime &moment)
{
    setText(Field::DateRdv, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    setModified();
}

void CaseHoraireModel::onEndPicked(const QDateTime &moment)
{
    const std::optional<StartText> start = readStartText(text(Field::DateRdv).left(16));
    if (!start)
        return;
    const QDateTime from(start->date, QTime(start->hour, start->minute));
    const qint64 seconds = from.secsTo(moment);
    setText(Field::Minutes, getIntFormat(QString::number(seconds / 60)));
    setModified();
}

// ---- Client --------------------------------------------------------------

std::pair<QString, QString> CaseHoraireModel::wantedAnimal() const
{
    if (m_idAttente != QLatin1String("0"))
        return {m_attente ? shownText(m_attente->idAnimal) : QString(), m_attente ? shownText(m_attente->nomAnimal) : QString()};
    if (!m_nomAnimal.isEmpty())
        return {m_idAnimal, m_nomAnimal};
    return BookingForm::wantedAnimal();
}

// ---- Animal, care service, breed ----------------------------------------

void CaseHoraireModel::onSelectAnimal(int position)
{
    const AnimalInfo *animal = selectAnimal(position);
    // The computations follow the user's choices only: the load fills the form as stored.
    if (animal && !m_loadChooses) {
        calculDuree();
        calculPrix();
    }
}

void CaseHoraireModel::soinsChosen()
{
    calculDuree();
    calculPrix();
}

void CaseHoraireModel::breedCommitted(const QString &)
{
    if (m_loadChooses)
        return; // the load's breed: the stored price and duration stay
    calculDuree();
    calculPrix();
}

void CaseHoraireModel::calculPrix()
{
    const std::optional<SoinsInfo> service = chosenSoins();
    // An extra that holds no number gives no price: "Prix" keeps its own.
    const std::optional<QString> prixSup = fieldNumberText(text(Field::PrixSup), kSignedMoney);
    if (!service || !prixSup)
        return;
    setText(Field::Prix, appointmentPrice(*service, chosenRace(), *prixSup));
    calculTaxes();
}

void CaseHoraireModel::calculDuree()
{
    const std::optional<SoinsInfo> service = chosenSoins();
    const std::optional<QString> minSup = fieldNumberText(text(Field::MinSup), kSignedMinutes);
    if (!service || !minSup)
        return;
    setText(Field::Minutes, appointmentMinutes(*service, chosenRace(), *minSup));
}

void CaseHoraireModel::calculTaxes()
{
    // A price that holds no number leaves nothing beside it until it reads.
    if (!holdsNumber(text(Field::Prix), kSignedMoney))
        setText(Field::AvTaxes, QString());
    else if (const std::optional<QString> amount = amountBesidePrice(text(Field::Prix), m_tauxTPS, m_tauxTVQ))
        setText(Field::AvTaxes, *amount);
}

void CaseHoraireModel::soinsCleared()
{
    setText(Field::Minutes, QStringLiteral("0"));
    setText(Field::Prix, QStringLiteral("0.00"));
    setText(Field::AvTaxes, QStringLiteral("0.00"));
}

// ---- Save ----------------------------------------------------------------

CaseHoraireModel::Messages CaseHoraireModel::validate() const
{
    Messages messages;
    validateClientPart(messages);
    validateSoinsAndExtras(messages);
    for (Field field : {Field::Prix, Field::Minutes}) {
        if (text(field).isEmpty())
            messages.insert(field, s(kRequired));
        else if (const QString message = numberFieldMessage(text(field), *numberRule(field)); !message.isEmpty())
            messages.insert(field, field == Field::Minutes ? minutesMessage(message) : message);
    }
    const std::optional<StartText> start = readStartText(text(Field::DateRdv));
    if (!start)
        messages.insert(Field::DateRdv, s(kUnreadableDate));
    if (!messages.contains(Field::Minutes)) {
        const int minutes = *fieldMinutes(text(Field::Minutes), kSignedMinutes);
        // An end before the start (the end picker can give one) is refused, and
        // so is an end on another day: the appointment ends by 24:00.
        if (minutes < 0)
            messages.insert(Field::Minutes, s(kNegativeDuration));
        else if (start && start->hour * 60 + start->minute + minutes > 24 * 60)
            messages.insert(Field::Minutes, endOfDayMessage(24 * 60 - (start->hour * 60 + start->minute)));
    }
    // A care service the loaded list lacks passes only as the record's own.
    if (!messages.contains(Field::Soins) && !chosenSoins()
        && !(m_caseHoraire && m_caseHoraire->idSoins && !m_soinsId.isEmpty() && m_soinsId == *m_caseHoraire->idSoins))
        messages.insert(Field::Soins, s(kUnknownService));
    return messages;
}

std::optional<FormFields> CaseHoraireModel::saveFields(QString *refusal, Messages *messages)
{
    if (!validatedForSave(refusal, messages))
        return std::nullopt;
    if (!m_ratesReadable) {
        if (refusal)
            *refusal = s(kUnreadableRates);
        return std::nullopt;
    }
    calculTaxes();

    const StartText start = *readStartText(text(Field::DateRdv));
    const QString dateJour = start.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString hreDebut = doubleToTimeStrFormat(start.minute / 60.0 + start.hour);
    const int minutes = *fieldMinutes(text(Field::Minutes), kSignedMinutes);
    const QString hreFin = doubleToTimeStrFormat((minutes + hreDebut.toDouble() * 60) / 60);

    // The service chosen, or the record's own (validated above).
    const QString idSoins = m_soinsId;

    // The codes and the owner's presence, which the form does not show: a
    // stored appointment sends them as stored now (the record read again
    // before its save); a new one has none.
    const std::optional<CaseHoraire> &kept = m_storedNow ? m_storedNow : m_caseHoraire;
    const bool stored = !m_newAppointment && kept;
    const QString present = stored ? shownText(kept->proprioPresent).trimmed() : QString();

    auto f = [](const char *name, const QString &value) { return std::pair(QString::fromLatin1(name), value); };
    return FormFields{
        f("license", m_licenseKey),
        f("idCaseHoraire", m_idCaseHoraire),
        f("dateJour", dateJour),
        f("hreDebut", hreDebut),
        f("hreFin", hreFin),
    } + animalFieldsSent() + FormFields{
        f("codeDifficulte", stored ? shownText(kept->codeDifficulte) : QString()),
        f("codeDeg", stored ? shownText(kept->codeDegriffe) : QString()),
    } + extraFieldsSent() + clientFieldsSent() + FormFields{
        f("noteRDV", text(Field::NoteRdv)),
        f("prixFinal", *fieldNumberText(text(Field::Prix), kSignedMoney)),
        f("prixAvTx", text(Field::AvTaxes)),
        f("tauxTPS", m_tauxTPS),
        f("tauxTVQ", m_tauxTVQ),
        f("proprioPresent", present.isEmpty() ? QStringLiteral("0") : present),
        f("idSoins", idSoins),
        f("toiletteurPref", text(Field::ToilPref)),
    };
}

// ---- The save road -------------------------------------------------------

std::optional<FormFields> CaseHoraireModel::saveRequest(QString *refusal)
{
    return ClientLookupRules::validatedRequest(*this, refusal);
}

std::optional<RecordRead> CaseHoraireModel::recordRead() const
{
    return RecordRead{QStringLiteral("getCaseHoraireByIdV1.php"), {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}}};
}

void CaseHoraireModel::readStored(QObject *context, std::function<void(const StoredRecord &)> done)
{
    if (m_newAppointment) {
        readForCreation(context, std::move(done));
        return;
    }
    readStoredThen<CaseHoraire>(
        QStringLiteral("getCaseHoraireByIdV1.php"),
        {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idCaseHoraire"), m_idCaseHoraire}}, context, done,
        [this, context, done](const std::optional<CaseHoraire> &read) {
            m_cancelledElsewhere = read && isRemovedByStatus(*read);
            if (!read || m_cancelledElsewhere) {
                done({StoredRecord::State::Gone, {}, {}});
                return;
            }
            m_storedNow = read;
            // Every field as the fill writes it for the appointment as stored
            // now, then the client part's own records over it: the client the
            // form holds and its animal, as stored now. Another client chosen
            // here is the user's, field by field.
            readPartRecordsOver(context, recordValues(*read, std::nullopt, true), shownText(read->idClient), done);
        });
}

void CaseHoraireModel::readForCreation(QObject *context, std::function<void(const StoredRecord &)> done)
{
    // A new appointment for a found client writes that client and its animal:
    // both are read again. One booked from the waiting list reads its entry
    // too: an entry removed since the booking opened is said first.
    if (m_idAttente.isEmpty() || m_idAttente == QLatin1String("0")) {
        readPartRecords(context, {}, std::move(done));
        return;
    }
    readStoredEntry(m_idAttente, context, done, [this, context, done](const std::optional<AttenteInfo> &entry) {
            const QString warning = entry ? QString() : s(kEntryRemovedElsewhere);
            readPartRecords(context, {}, [done, warning](StoredRecord stored) {
                stored.warning = warning;
                done(stored);
            });
        });
}

bool CaseHoraireModel::followsOthers(int field) const
{
    // The amount before taxes follows the price; the service's description, the service.
    return Field(field) == Field::AvTaxes || Field(field) == Field::DescSoins;
}

void CaseHoraireModel::writeStoredField(int field, const QString &text)
{
    if (field < 0 || field >= kFieldCount)
        return;
    switch (Field(field)) {
    case Field::Soins:
        // The service as stored now, by its id, and its description.
        if (m_storedNow)
            setText(Field::DescSoins, shownText(m_storedNow->descSoins));
        writeStoredPartField(Field::Soins, text, m_storedNow);
        return;
    case Field::Prix:
        // The amount before taxes follows the price.
        setText(Field::Prix, text);
        calculTaxes();
        return;
    default:
        writeStoredPartField(Field(field), text, m_storedNow);
        return;
    }
}

QString CaseHoraireModel::fieldLabel(int field) const
{
    switch (Field(field)) {
    case Field::ToilPref:
        return QStringLiteral("Toil. préf.");
    case Field::Prix:
        return QStringLiteral("Prix");
    case Field::AvTaxes:
        return QStringLiteral("Av Taxes");
    case Field::DateRdv:
        return QStringLiteral("Date du RDV");
    case Field::Minutes:
        return QStringLiteral("Minutes");
    case Field::NoteRdv:
        return QStringLiteral("Note RDV");
    default:
        return partFieldLabel(Field(field), m_salon.parameters());
    }
}

QString CaseHoraireModel::goneText() const
{
    return s(m_cancelledElsewhere ? kCancelledElsewhere : kRemovedElsewhere);
}

bool CaseHoraireModel::isCreationOf(const FormFields &sent, const CaseHoraire &record)
{
    auto field = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()); };
    // The start is sent with four decimals: a minute apart is 0.0167.
    if (!sameNumberText(shownText(record.hreDebut), field("hreDebut"), 0.005)
        || !sentAs(sent, shownText(record.dateJour), "dateJour")
        || !sentAs(sent, shownText(record.idToiletteur), "idToiletteur"))
        return false;
    // A client or an animal that the creation was to make is known by its names.
    const bool newClient = field("idClient") == QLatin1String("0");
    if (newClient ? !sentAs(sent, shownText(record.prenomClient), "prenomClient")
                        || !sentAs(sent, shownText(record.nomClient), "nomClient")
                  : !sentAs(sent, shownText(record.idClient), "idClient"))
        return false;
    if (newClient || field("idAnimal") == QLatin1String("0"))
        return sentAs(sent, shownText(record.nomAnimal), "nomAnimal");
    return sentAs(sent, shownText(record.idAnimal), "idAnimal");
}

std::optional<CreationLook> CaseHoraireModel::creationLook(const FormFields &sent) const
{
    auto field = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()); };
    // The calendar's read of the groomer's day the creation was sent for.
    const QString day = field("dateJour");
    const FormFields fields{{QStringLiteral("license"), field("license")},
                            {QStringLiteral("idToiletteur"), field("idToiletteur")},
                            {QStringLiteral("dateDebut"), day},
                            {QStringLiteral("dateFin"), day}};
    auto *self = const_cast<CaseHoraireModel *>(this);
    return creationLookIn<CaseHoraire>(
        QString::fromLatin1(kGroomerDayScript), fields,
        [sent](const CaseHoraire &record) { return isCreationOf(sent, record); },
        [](const CaseHoraire &record) { return shownText(record.idCaseHoraire); },
        [](const CaseHoraire &record) {
            return QStringLiteral("%1 (%2 %3) le %4 à %5, n° %6")
                .arg(shownText(record.nomAnimal), shownText(record.prenomClient), shownText(record.nomClient),
                     shownText(record.dateJour), floatToTimeFormat(record.hreDebut), shownText(record.idCaseHoraire));
        },
        [self, sent](const CaseHoraire &record) {
            // The appointment it made, with the client and animal it made beside it.
            self->m_idCaseHoraire = shownText(record.idCaseHoraire);
            self->takeMadeClientAndAnimal(sent, shownText(record.idClient), shownText(record.idAnimal),
                                          shownText(record.nomAnimal));
        });
}

QString CaseHoraireModel::savedResult(const SaveOutcome &outcome, const FormFields &sent) const
{
    Q_UNUSED(sent);
    return QStringLiteral("saved~") + outcome.text;
}

QString CaseHoraireModel::unknownResult(const FormFields &sent) const
{
    auto field = [&sent](const char *name) { return formValue(sent, QString::fromLatin1(name)).value_or(QString()); };
    // The shape of a saved result: field 3 the day, 4 the appointment, 5 the groomer.
    return QStringLiteral("saved~~0~") + field("dateJour") + QLatin1Char('~') + field("idCaseHoraire")
           + QLatin1Char('~') + field("idToiletteur");
}

bool CaseHoraireModel::afterSaved(const SaveOutcome &outcome, const FormFields &sent)
{
    Q_UNUSED(sent);
    const QStringList parts = outcome.text.split(QLatin1Char('~'));
    const QString waiting = parts.size() > 1 ? parts.at(1).trimmed() : QString();
    if (waiting.isEmpty() || waiting == QLatin1String("0"))
        return false; // the road closes with the saved result
    m_pendingWaiting = waiting;
    m_pendingAnswer = outcome.text;
    Q_EMIT waitingListQuestionAsked(s(kWaitingListQuestion));
    return true;
}

void CaseHoraireModel::recordMade(const QString &id)
{
    m_idCaseHoraire = id;
    Q_EMIT stateChanged();
}

void CaseHoraireModel::answerWaitingListQuestion(bool remove)
{
    if (m_closed || m_pendingWaiting.isEmpty())
        return;
    const QString waiting = m_pendingWaiting;
    m_pendingWaiting.clear();
    if (remove)
        deleteAttente(waiting, m_pendingAnswer);
    else
        closeWith(QStringLiteral("saved~") + m_pendingAnswer);
}

void CaseHoraireModel::deleteAttente(const QString &idAttente, const QString &saveAnswer)
{
    post(QStringLiteral("deleteAttente.php"),
         {{QStringLiteral("license"), m_licenseKey}, {QStringLiteral("idAttente"), idAttente}},
         [this, saveAnswer](const ServiceAnswer &answer) {
             // The appointment is saved whatever the removal does: a removal not
             // confirmed says so, and that the client is still on the list, over
             // the screen that comes back.
             const DeletionOutcome outcome = deletionOutcome(answer);
             if (outcome.waitsForOk)
                 failureAlert(waitingListRemovalFailure(answer));
             else
                 Q_EMIT toastRequested(outcome.toast);
             closeWith(QStringLiteral("saved~") + saveAnswer);
         });
}

void CaseHoraireModel::failureAlert(const QString &text)
{
    Q_EMIT alertRequested(QString(), text, s(kFailureAlertButton));
}

void CaseHoraireModel::closeWith(const QString &result)
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested(result);
}
