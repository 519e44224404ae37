// The main screen's reference data: salon parameters, statuses, groomers, the
// unpaid-invoice count, the latest version, and the stored display options.
#include "main_screen/referenceData.h"

#include "messaging/appointmentChanger.h"
#include "platform/localStore.h"
#include "platform/platform.h"
#include "records/statutInfo.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"

namespace {

const QString kLicense = QStringLiteral("license");

// What the screen says of a groomers' load that brought no list: no answer, a
// status other than 200 with its code, or an answer that cannot be read.
QString groomersFailureText(ServiceAnswer answer)
{
    if (!answer.answered || answer.timedOut)
        return QString::fromUtf8(kNoAnswerText);
    decodeAnswerText(answer);
    if (answer.status != 200)
        return unexpectedStatusText(QStringLiteral("le chargement des toiletteurs"), answer);
    return QStringLiteral("Le chargement des toiletteurs a échoué : réponse illisible du service.");
}

} // namespace

void ReferenceData::getParamApp()
{
    ServiceClient::instance().post(
        QStringLiteral("getParam_V4.php"), {{kLicense, m_ctx.state().accountKey}}, this,
        [this](const ServiceAnswer &answer) {
            const auto records = recordListAnswer<ParamAppInfo>(answer, StatusCheck::Any);
            if (records && !records->isEmpty())
                m_ctx.state().paramApp = records->first();
            // Without them the editors that save with them ask for them themselves;
            // the screen says that they could not be loaded, and its refresh button
            // asks again.
            m_ctx.state().paramAppFailed = !m_ctx.state().paramApp;
            m_ctx.redraw();
            if (!records)
                return;
            const MainCalendarState &state = m_ctx.state();
            const std::pair hoursBefore{state.calendarStartHour, state.calendarEndHour};
            m_ctx.setCalendarParam(state.isAllGroomers());
            // Entries made before the salon's hours came were fitted to the hours
            // of then (a slot to the end of the day among them): a calendar
            // already shown loads again with the salon's, whatever came first.
            if (state.selectedEmployee.chosen
                && hoursBefore != std::pair{state.calendarStartHour, state.calendarEndHour})
                m_ctx.calendarReloadForView();
            if (!m_ctx.state().paramApp)
                return; // no parameters yet: neither the invoices nor the version
            if (m_ctx.state().paramApp->idkey && m_ctx.state().paramApp->token)
                getNbFactureNonPaye(*m_ctx.state().paramApp->idkey, *m_ctx.state().paramApp->token);
            getLatestVersion();
        });
}

void ReferenceData::getStatut()
{
    ServiceClient::instance().post(QStringLiteral("getStatut.php"), {{kLicense, m_ctx.state().accountKey}}, this,
                                   [this](const ServiceAnswer &answer) {
                                       auto records = recordListAnswer<StatutInfo>(answer, StatusCheck::Any);
                                       m_ctx.state().statusesFailed = !records;
                                       if (records) {
                                           m_ctx.state().statuses = std::move(*records);
                                           // Every desk's questions name the statuses by these.
                                           StatusNames::keep(m_ctx.state().statuses);
                                       }
                                       m_ctx.statusesAnswered(!m_ctx.state().statuses.isEmpty());
                                   });
}

void ReferenceData::getData_fillListToiletteuse()
{
    ServiceClient::instance().post(
        QStringLiteral("getToiletteurBySessionV2.php"),
        {{kLicense, m_ctx.state().accountKey},
         {QStringLiteral("idToiletteur"), m_ctx.state().sessionEmployeeId},
         {QStringLiteral("typeCompte"), m_ctx.state().typeCompte.value_or(QString())}},
        this, [this](const ServiceAnswer &answer) {
            const auto groomers = recordListAnswer<ToiletteurInfo>(answer, StatusCheck::Require200);
            if (!groomers) {
                m_ctx.showUnreachable(groomersFailureText(answer));
                return;
            }
            // Built once per screen; a retry after a failure starts from empty lists.
            m_ctx.state().employeeSelectItems.clear();
            m_ctx.state().employeeLists = {};
            // Each groomer is chosen by its id, under its menu label.
            const QStringList labels = groomerMenuLabels(*groomers, {QString::fromLatin1(kAllGroomersLabel)});
            QSet<QString> shown;
            for (qsizetype i = 0; i < groomers->size(); ++i) {
                const ToiletteurInfo &groomer = groomers->at(i);
                const QString id = groomer.idToiletteur.value_or(QString());
                m_ctx.state().employeeSelectItems.append({id, labels.at(i)});
                shown.insert(id);
                m_ctx.state().employeeLists.names.append(groomer.prenomToiletteur.value_or(QString()));
                m_ctx.state().employeeLists.ids.append(id);
                m_ctx.state().employeeLists.labels.append(labels.at(i));
            }
            m_ctx.state().employeeLists.names.append(QString::fromLatin1(kAllGroomersLabel));
            m_ctx.state().employeeLists.ids.append(QString::fromLatin1(kAllGroomersId));
            m_ctx.state().employeeLists.labels.append(QString::fromLatin1(kAllGroomersLabel));
            m_ctx.setShownEmployees(shown);
            m_ctx.resetGroomerEntries();
            // Searched after "Tous" is appended, so the id "1001" selects it.
            const int index = findInArrayString(m_ctx.state().employeeLists.ids, m_ctx.state().sessionEmployeeId);
            if (index < 0) {
                m_ctx.showUnreachable(QStringLiteral("Le toiletteur de la session est introuvable parmi les "
                                               "employés. Réessayez plus tard."));
                return;
            }
            m_ctx.setSelectedEmployee(m_ctx.state().employeeLists.labels.at(index),
                                      m_ctx.state().employeeLists.ids.at(index));
            m_ctx.clearUnreachable();
            loadSharedPref();
        });
}

void ReferenceData::getNbFactureNonPaye(const QString &idkey, const QString &token)
{
    m_ctx.state().unpaidInvoiceCount = 0;
    ServiceClient::instance().post(QStringLiteral("getFactureNonPaye.php"),
                                   {{QStringLiteral("idkey"), idkey.trimmed()},
                                    {QStringLiteral("token"), token.trimmed()}},
                                   this, [this](const ServiceAnswer &answer) {
                                       const auto text = plainTextAnswer(answer, StatusCheck::Require200);
                                       if (!text)
                                           return;
                                       bool ok = false;
                                       const int count = text->trimmed().toInt(&ok);
                                       m_ctx.state().unpaidInvoiceCount = ok ? count : 0;
                                       m_ctx.redraw();
                                   });
}

void ReferenceData::getLatestVersion()
{
    ServiceClient::instance().post(QStringLiteral("getLatestVersion.php"), {}, this,
                                   [this](const ServiceAnswer &answer) {
                                       const auto text = plainTextAnswer(answer, StatusCheck::Require200);
                                       if (!text)
                                           return;
                                       m_ctx.state().latestVersion = text->trimmed();
                                       m_ctx.redraw();
                                   });
}

void ReferenceData::loadSharedPref()
{
    // Each option is read by the rule of its type; one of another type falls back
    // to its own default without stopping the others.
    m_ctx.takeStoreHandle(Platform::isWindows());
    namespace Key = DisplayOptionKeys;
    const std::optional<QString> groomer = storedGroomerId();
    StoredDisplayOptions options;
    options.calendarFontSize = LocalStore::readDouble(Key::calendarFontSize).valueOr(10);
    options.calendarScale = LocalStore::readDouble(Key::calendarScale).valueOr(15);
    if (const StoreRead<double> height = LocalStore::readDouble(Key::cellHeight); height.found())
        options.cellHeight = height.value;
    options.groupRdvWeek = LocalStore::readBool(Key::groupRdvWeek).valueOr(false);
    options.groupRdvDay = LocalStore::readBool(Key::groupRdvDay).valueOr(false);
    options.infoAbrege = LocalStore::readBool(Key::infoAbrege).valueOr(true);
    options.mapApp = storedMapApp([](const QString &key) { return LocalStore::readText(key).toOptional(); });
    m_ctx.applyStoredDisplayOptions(options);
    m_ctx.redraw();
    m_ctx.onSelectToiletteuseId(groomer.value_or(m_ctx.state().selectedEmployee.id));
}

std::optional<QString> ReferenceData::storedGroomerId() const
{
    namespace Key = DisplayOptionKeys;
    // A choice stored by an older version, by its label or first name: found
    // once among the groomers (as that version found it), then kept by its id.
    const StoreRead<QString> name = LocalStore::readText(Key::nomToiletteur);
    if (name.found())
        LocalStore::remove(Key::nomToiletteur);
    if (const StoreRead<QString> id = LocalStore::readText(Key::idToiletteur); id.found())
        return id.value;
    if (!name.found())
        return std::nullopt;
    const EmployeeLists &lists = m_ctx.state().employeeLists;
    qsizetype index = lists.labels.indexOf(name.value);
    if (index < 0)
        index = lists.names.indexOf(name.value);
    if (index < 0 || index >= lists.ids.size())
        return std::nullopt;
    LocalStore::writeText(Key::idToiletteur, lists.ids.at(index));
    return lists.ids.at(index);
}
