// The main screen's reference data: salon parameters, statuses, groomers, the
// unpaid-invoice count, the latest version, and the stored display options.
#include "main_screen/mainCalendar.h"

#include "calendar/calendarLoader.h"

#include "foundation/launchers.h"
#include "foundation/serviceClient.h"
#include "foundation/statutInfo.h"
#include "foundation/toiletteurInfo.h"
#include "foundation/utils.h"
#include "platform/localStore.h"
#include "platform/platform.h"

namespace {

const QString kLicense = QStringLiteral("license");

} // namespace

void MainCalendar::getParamApp()
{
    ServiceClient::instance().post(
        QStringLiteral("getParam_V4.php"), {{kLicense, m_state.accountKey}}, this,
        [this](const ServiceAnswer &answer) {
            const auto records = recordListAnswer<ParamAppInfo>(answer, StatusCheck::Any);
            if (!records)
                return;
            if (!records->isEmpty())
                m_state.paramApp = records->first();
            redraw();
            m_loader->setCalendarParam(m_state.selectedEmployee.name == QLatin1String(kAllEmployeesName));
            if (!m_state.paramApp)
                return; // no parameters yet: neither the invoices nor the version
            if (m_state.paramApp->idkey && m_state.paramApp->token)
                getNbFactureNonPaye(*m_state.paramApp->idkey, *m_state.paramApp->token);
            getLatestVersion();
        });
}

void MainCalendar::getStatut()
{
    ServiceClient::instance().post(QStringLiteral("getStatut.php"), {{kLicense, m_state.accountKey}}, this,
                                   [this](const ServiceAnswer &answer) {
                                       if (auto records = recordListAnswer<StatutInfo>(answer, StatusCheck::Any))
                                           m_state.statuses = std::move(*records);
                                   });
}

void MainCalendar::getData_fillListToiletteuse()
{
    ServiceClient::instance().post(
        QStringLiteral("getToiletteurBySessionV2.php"),
        {{kLicense, m_state.accountKey},
         {QStringLiteral("idToiletteur"), m_state.sessionEmployeeId},
         {QStringLiteral("typeCompte"), m_state.typeCompte.value_or(QString())}},
        this, [this](const ServiceAnswer &answer) {
            const auto groomers = recordListAnswer<ToiletteurInfo>(answer, StatusCheck::Require200);
            if (!groomers) {
                showUnreachable(QString::fromUtf8(kNoAnswerText));
                return;
            }
            // Built once per screen; a retry after a failure starts from empty lists.
            m_state.employeeSelectItems.clear();
            m_state.shownEmployees.clear();
            m_state.employeeLists = {};
            m_state.calendarEntryListPerEmployee.clear();
            for (const ToiletteurInfo &groomer : *groomers) {
                const QString name = groomer.prenomToiletteur.value_or(QString());
                m_state.employeeSelectItems.append({name, name});
                m_state.shownEmployees.insert(name);
                m_state.employeeLists.names.append(name);
                m_state.employeeLists.ids.append(groomer.idToiletteur.value_or(QString()));
                m_state.calendarEntryListPerEmployee.append(QList<CalendarCaseHoraire>());
            }
            m_state.employeeLists.names.append(QString::fromLatin1(kAllEmployeesName));
            m_state.employeeLists.ids.append(QString::fromLatin1(kAllEmployeesId));
            // Searched after "Tous" is appended, so the id "1001" selects it.
            const int index = findInArrayString(m_state.employeeLists.ids, m_state.sessionEmployeeId);
            if (index < 0) {
                showUnreachable(QStringLiteral("Le toiletteur de la session est introuvable parmi les "
                                               "employés. Réessayez plus tard."));
                return;
            }
            m_state.selectedEmployee.name = m_state.employeeLists.names.at(index);
            m_state.selectedEmployee.id = m_state.employeeLists.ids.at(index);
            m_unreachableMessage.clear();
            m_state.calendarLoadFlags.loadError = false;
            loadSharedPref();
        });
}

void MainCalendar::getNbFactureNonPaye(const QString &idkey, const QString &token)
{
    m_state.unpaidInvoiceCount = 0;
    ServiceClient::instance().post(QStringLiteral("getFactureNonPaye.php"),
                                   {{QStringLiteral("idkey"), idkey.trimmed()},
                                    {QStringLiteral("token"), token.trimmed()}},
                                   this, [this](const ServiceAnswer &answer) {
                                       const auto text = plainTextAnswer(answer, StatusCheck::Require200);
                                       if (!text)
                                           return;
                                       bool ok = false;
                                       const int count = text->trimmed().toInt(&ok);
                                       m_state.unpaidInvoiceCount = ok ? count : 0;
                                       redraw();
                                   });
}

void MainCalendar::getLatestVersion()
{
    ServiceClient::instance().post(QStringLiteral("getLatestVersion.php"), {}, this,
                                   [this](const ServiceAnswer &answer) {
                                       const auto text = plainTextAnswer(answer, StatusCheck::Require200);
                                       if (!text)
                                           return;
                                       m_state.latestVersion = text->trimmed();
                                       redraw();
                                   });
}

void MainCalendar::loadSharedPref()
{
    // Each option is read by the rule of its type; one of another type falls back
    // to its own default without stopping the others.
    if (Platform::isWindows())
        m_state.windowsStore = true;
    else
        m_state.commonStore = true;
    using K = QString;
    namespace Key = DisplayOptionKeys;
    const StoreRead<QString> groomer = LocalStore::readText(K(Key::nomToiletteur));
    m_state.calendarFontSize = LocalStore::readDouble(Key::calendarFontSize).valueOr(10);
    m_state.calendarScale = LocalStore::readDouble(Key::calendarScale).valueOr(15);
    if (const StoreRead<double> height = LocalStore::readDouble(Key::cellHeight); height.found())
        m_state.cellHeight = height.value;
    m_state.groupRdvWeek = LocalStore::readBool(Key::groupRdvWeek).valueOr(false);
    m_state.groupRdvDay = LocalStore::readBool(Key::groupRdvDay).valueOr(false);
    m_state.infoAbrege = LocalStore::readBool(Key::infoAbrege).valueOr(true);
    m_state.mapApp = storedMapApp([](const QString &key) { return LocalStore::readText(key).toOptional(); });
    redraw();
    onSelectToiletteuse(groomer.found() ? groomer.value : m_state.selectedEmployee.name);
}
