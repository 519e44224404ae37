// The openers of the editors and what follows each editor's return.
#include "main_screen/editorOpeners.h"

#include "appointments/caseHorairePage.h"
#include "catalogue/paramAppPage.h"
#include "catalogue/racePage.h"
#include "catalogue/soinsPage.h"
#include "clients/animalPage.h"
#include "clients/attentePage.h"
#include "clients/clientPage.h"
#include "expenses_exports/depensePage.h"
#include "expenses_exports/exportPage.h"
#include "main_screen/frameContext.h"
#include "schedules/caseNaPage.h"
#include "schedules/horairePage.h"
#include "schedules/modeleHorairePage.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"

#include <QPointer>

namespace {

// onCaseHoraireResult and onCaseNaResult treat a result that contains this text as a save, while
// savedToast needs it to be the whole result.
const QString kSaved = QStringLiteral("saved");
// A result equal to this text makes onCaseHoraireResult close the details bar.
const QString kCancel = QStringLiteral("cancel");
const QString kSavedToast = QStringLiteral("sauvegardé");

// The fields of a result, counted from 0 over the whole result ("saved" first)
// and trimmed; nothing when it has fewer than `count`.
std::optional<QStringList> resultFields(const QString &result, qsizetype count)
{
    // Fields are separated by a tilde. For example "saved~x~y~d~id~g" gives 6 fields: 0 is
    // "saved", 3 "d", 4 "id" and 5 "g".
    QStringList fields = result.split(QLatin1Char('~'));
    // Sets only a lower bound; any fields beyond count are kept.
    if (fields.size() < count)
        return std::nullopt;
    for (QString &field : fields)
        field = field.trimmed();
    return fields;
}

// An editor's argument as the argument recorder tells it.
QString argumentText(const QString &text)
{
    // These overloads turn each editor argument into one text for the recorder; a plain string
    // passes unchanged.
    return text;
}

QString argumentText(const std::optional<QString> &text)
{
    // An absent value is recorded as "none".
    return text.value_or(QStringLiteral("none"));
}

QString argumentText(const QStringList &list)
{
    // For example, a list of "a" and "b" becomes "[a, b]".
    return QLatin1Char('[') + list.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString argumentText(const QDateTime &dateTime)
{
    // Recorded in ISO 8601 form.
    return dateTime.toString(Qt::ISODate);
}

QString argumentText(const ParamAppInfo &params)
{
    // Only the salon name is recorded, and it is empty when absent.
    return QStringLiteral("params(") + params.nomSalon.value_or(QString()) + QLatin1Char(')');
}

QString argumentText(const QList<ClientInfo> &clients)
{
    // Only client ids are recorded, and a client without one adds an empty entry, for example
    // "clients[1, , 3]".
    QStringList ids;
    for (const ClientInfo &client : clients)
        ids.append(client.idClient.value_or(QString()));
    return QStringLiteral("clients") + argumentText(ids);
}

} // namespace

template<class Editor, class... Arguments>
Page *EditorOpeners::build(const QString &opener, const Arguments &...arguments) const
{
    // When set, the recorder receives the opener and one text per argument, in the order the
    // arguments are passed, before the editor is built.
    if (m_recorder)
        m_recorder(opener, QStringList{argumentText(arguments)...});
    // The arguments reach the Editor constructor in the given order, so each opener must pass them
    // in the order its editor expects.
    return new Editor(arguments...);
}

// Keeps the context by reference, so the context must outlive these openers.
EditorOpeners::EditorOpeners(FrameContext &context)
    : m_ctx(context)
{
}

void EditorOpeners::open(const EditorRequest &r)
{
    // Dispatches on the opener name, and an unmatched name opens nothing. Each branch passes only
    // the request fields its opener uses.
    if (r.opener == EditorOpener::caseHoraire)
        openCaseHorairePage(r.id, r.clients, r.groomerNames, r.groomerIds, r.employeeId, r.sessionEmployeeId,
                            r.dateTime, r.paramApp, r.idAttente, r.idClient, r.nomAnimal, r.idAnimal);
    else if (r.opener == EditorOpener::caseNa)
        openCaseNaPage(r.id, r.groomerNames, r.groomerIds, r.employeeId, r.sessionEmployeeId, r.dateTime);
    else if (r.opener == EditorOpener::horaire)
        openHorairePage(r.dateTime, r.paramApp);
    else if (r.opener == EditorOpener::animal)
        openAnimalPage(r.id, r.idClient, r.groomerNames);
    else if (r.opener == EditorOpener::client)
        openClientPage(r.id, r.paramApp);
    else if (r.opener == EditorOpener::attente)
        openAttentePage(r.id, r.clients, r.groomerNames, r.groomerIds, r.employeeId, r.sessionEmployeeId, r.paramApp);
    else if (r.opener == EditorOpener::modeleHoraire)
        openModeleHorairePage(r.id, r.groomerNames, r.groomerIds, r.employeeName, r.employeeId);
    else if (r.opener == EditorOpener::depense)
        openDepensePage(r.id, r.paramApp);
    else if (r.opener == EditorOpener::race)
        openRacePage(r.id);
    else if (r.opener == EditorOpener::soins)
        openSoinsPage(r.id, r.codeSoins, r.nomEspece);
    else if (r.opener == EditorOpener::paramApp)
        openParamAppPage(r.accountKey);
    else if (r.opener == EditorOpener::exportCsv)
        openExportPage(r.paramApp, r.accountKey, r.groomerNames, r.groomerIds);
}

void EditorOpeners::setStandInEditor(const QString &opener, StandInEditor make)
{
    if (make)
        m_standIns.insert(opener, std::move(make));
    else
        m_standIns.remove(opener);
}

Page *EditorOpeners::editorPage(const QString &opener, const std::function<Page *()> &make) const
{
    const auto standIn = m_standIns.constFind(opener);
    return standIn != m_standIns.constEnd() ? (*standIn)() : make();
}

void EditorOpeners::push(Page *page, std::function<void(const PageResult &)> onResult,
                         std::function<void(const QString &)> onUnknown)
{
    if (!page)
        return;
    Navigator *navigator = Navigator::of(m_ctx.host());
    // With no navigator for the host, the page is deleted, since nothing else would own it.
    if (!navigator) {
        delete page;
        return;
    }
    // The result is read once, when the editor's page is removed; a screen closed
    // meanwhile reads nothing. A save whose outcome is unknown leaves the editor
    // open: what it would have reloaded once saved is asked again at once, and so
    // is what an editor it opened would have reloaded.
    const auto live = [this] { return !m_ctx.isDisposed(); };
    // Every callback below goes through live, which is checked when the callback runs. A return
    // that arrives after the screen is disposed therefore does nothing.
    EditorReturn editorReturn;
    editorReturn.onResult = [live, onResult = std::move(onResult)](const PageResult &result) {
        if (live())
            onResult(result);
    };
    // onUnknown is optional; the export passes none, so its return carries no handler for an
    // unknown save.
    if (onUnknown) {
        editorReturn.onUnknown = [live, onUnknown = std::move(onUnknown)](const QString &result) {
            if (live())
                onUnknown(result);
        };
    }
    // Set whatever the opener passed, so any editor opened from this one reloads the screen as its
    // own opener here would.
    editorReturn.onOpenedEditorUnknown = [this, live](Page *editor, const QString &result) {
        if (live())
            reloadBeneathOpenedEditor(editor, result);
    };
    // The navigator receives the page, this object and the callbacks together.
    navigator->pushEditor(page, this, std::move(editorReturn));
}

void EditorOpeners::reloadBeneathOpenedEditor(Page *editor, const QString &result)
{
    // An editor opened from an editor asks again what its own opener here would:
    // the appointment's days (the day it left is its stored one, no date being
    // handed to it), the screen after an animal.
    if (auto *appointment = qobject_cast<CaseHorairePage *>(editor)) {
        // When no appointment is stored, an empty day and no groomer are passed, so the reload
        // falls back to the new date in the result.
        const std::optional<CaseHoraire> &stored = appointment->model()->caseHoraire();
        if (reloadCaseHoraireDays(result, stored ? shownText(stored->dateJour) : QString(),
                                  stored ? std::optional<QString>(shownText(stored->idToiletteur)) : std::nullopt))
            m_ctx.redraw();
    } else if (qobject_cast<AnimalPage *>(editor)) {
        // An animal editor opened from another editor reloads the same way as openAnimalPage's own
        // callback.
        reloadAfterAnimal();
    }
}

// ---- The openers -------------------------------------------------------------

void EditorOpeners::openCaseHorairePage(const QString &idCaseHoraire, const QList<ClientInfo> &clients,
                                        const QStringList &groomerNames, const QStringList &groomerIds,
                                        const QString &idToiletteur, const QString &sessionEmployeeId,
                                        const QDateTime &dateTime, const ParamAppInfo &params,
                                        const QString &idAttente, const QString &idClient, const QString &nomAnimal,
                                        const QString &idAnimal)
{
    // Here and in each opener below, the lambda captures by reference and is called inside
    // editorPage, before the opener returns.
    Page *page = editorPage(EditorOpener::caseHoraire, [&]() -> Page * {
        return build<CaseHorairePage>(EditorOpener::caseHoraire, idCaseHoraire, clients, groomerNames, groomerIds,
                                      idToiletteur, sessionEmployeeId, m_ctx.globalLicenceKey(), dateTime, params,
                                      idAttente, idClient, nomAnimal, idAnimal);
    });
    // dateTime is copied into both callbacks. The second handles a save whose outcome is unknown
    // and redraws only if the result had enough fields.
    push(page, [this, dateTime](const PageResult &result) { onCaseHoraireResult(result, dateTime); },
         [this, dateTime](const QString &result) {
             if (reloadCaseHoraireDays(result, dateTime))
                 m_ctx.redraw();
         });
}

void EditorOpeners::openCaseNaPage(const QString &idCaseHoraire, const QStringList &groomerNames,
                                   const QStringList &groomerIds, const QString &idToiletteur,
                                   const QString &sessionEmployeeId, const QDateTime &dateTime)
{
    // The slot editor needs neither the groomer lists nor the session groomer.
    Q_UNUSED(groomerNames);
    Q_UNUSED(groomerIds);
    Q_UNUSED(sessionEmployeeId);
    Page *page = editorPage(EditorOpener::caseNa, [&]() -> Page * {
        // Only the slot id, the groomer id, the licence key and the date reach the slot editor.
        return build<CaseNaPage>(EditorOpener::caseNa, idCaseHoraire, idToiletteur, m_ctx.globalLicenceKey(), dateTime);
    });
    push(page, [this, dateTime](const PageResult &result) { onCaseNaResult(result, dateTime); },
         [this, dateTime](const QString &result) {
             if (reloadCaseNaDays(result, dateTime))
                 m_ctx.redraw();
         });
}

void EditorOpeners::openHorairePage(const QDateTime &dateTime, const ParamAppInfo &params)
{
    // The groomer preselected: the label at the place of cellEmployeeId in the ids.
    const MainCalendarState &state = m_ctx.state();
    // An employee missing from the ids, or an index past the end of the labels, opens no editor at
    // all.
    const qsizetype index = state.employeeLists.ids.indexOf(state.cellEmployeeId);
    if (index < 0 || index >= state.employeeLists.labels.size())
        return;
    const QString name = state.employeeLists.labels.at(index);
    // state is captured by reference, so the lists are read when build runs, inside editorPage.
    Page *page = editorPage(EditorOpener::horaire, [&]() -> Page * {
        return build<HorairePage>(EditorOpener::horaire, m_ctx.globalLicenceKey(), state.employeeLists.ids,
                                  state.employeeLists.labels, name, dateTime, params, state.cellEmployeeId);
    });
    // An unknown outcome reloads the calendar only, not the side list.
    push(page, [this](const PageResult &result) { onHoraireResult(result); }, [this](const QString &) {
        m_ctx.calendarReload();
    });
}

void EditorOpeners::openAnimalPage(const QString &idAnimal, const QString &idClient, const QStringList &groomerNames)
{
    Page *page = editorPage(EditorOpener::animal, [&]() -> Page * {
        return build<AnimalPage>(EditorOpener::animal, idAnimal, idClient, m_ctx.globalLicenceKey(), groomerNames);
    });
    push(page, [this](const PageResult &result) { onAnimalResult(result); },
         [this](const QString &) { reloadAfterAnimal(); });
}

void EditorOpeners::openClientPage(const QString &idClient, const ParamAppInfo &params)
{
    const MainCalendarState &state = m_ctx.state();
    Page *page = editorPage(EditorOpener::client, [&]() -> Page * {
        // The account type and the employee lists come from the screen state, not from the
        // request.
        return build<ClientPage>(EditorOpener::client, idClient, m_ctx.globalLicenceKey(), state.typeCompte,
                                 state.employeeLists.ids, state.employeeLists.labels, params);
    });
    push(page, [this](const PageResult &result) { onClientResult(result); },
         [this](const QString &) { reloadAfterClient(); });
}

void EditorOpeners::openAttentePage(const QString &idAttente, const QList<ClientInfo> &clients,
                                    const QStringList &groomerNames, const QStringList &groomerIds,
                                    const QString &idToiletteur, const QString &sessionEmployeeId,
                                    const ParamAppInfo &params)
{
    Page *page = editorPage(EditorOpener::attente, [&]() -> Page * {
        return build<AttentePage>(EditorOpener::attente, idAttente, clients, groomerNames, groomerIds, idToiletteur,
                                  sessionEmployeeId, m_ctx.globalLicenceKey(), params);
    });
    push(page, [this](const PageResult &result) { onListEditorResult(result); },
         [this](const QString &) { screenUpdate(); });
}

void EditorOpeners::openModeleHorairePage(const QString &idModeleHoraire, const QStringList &groomerNames,
                                          const QStringList &groomerIds, const QString &employeeName,
                                          const QString &employeeId)
{
    // The template editor takes the screen's own parameters.
    const ParamAppInfo params = m_ctx.state().paramApp.value_or(ParamAppInfo());
    // params is the screen's own value, or a default-constructed ParamAppInfo when absent; request
    // parameters never reach this editor.
    Page *page = editorPage(EditorOpener::modeleHoraire, [&]() -> Page * {
        return build<ModeleHorairePage>(EditorOpener::modeleHoraire, m_ctx.globalLicenceKey(), groomerIds,
                                        groomerNames, employeeName, idModeleHoraire, params, employeeId);
    });
    push(page, [this](const PageResult &result) { onListEditorResult(result); },
         [this](const QString &) { screenUpdate(); });
}

void EditorOpeners::openDepensePage(const QString &idDepense, const ParamAppInfo &params)
{
    Page *page = editorPage(EditorOpener::depense, [&]() -> Page * {
        return build<DepensePage>(EditorOpener::depense, idDepense, m_ctx.globalLicenceKey(), params);
    });
    push(page, [this](const PageResult &result) { onListEditorResult(result); },
         [this](const QString &) { screenUpdate(); });
}

void EditorOpeners::openRacePage(const QString &idRace)
{
    Page *page = editorPage(EditorOpener::race, [&]() -> Page * {
        return build<RacePage>(EditorOpener::race, idRace, m_ctx.globalLicenceKey());
    });
    push(page, [this](const PageResult &result) { onRaceResult(result); },
         [this](const QString &) { reloadAfterRace(); });
}

void EditorOpeners::openSoinsPage(const QString &idSoins, const QString &codeSoins, const QString &nomEspece)
{
    Page *page = editorPage(EditorOpener::soins, [&]() -> Page * {
        return build<SoinsPage>(EditorOpener::soins, idSoins, m_ctx.globalLicenceKey(), codeSoins, nomEspece);
    });
    push(page, [this](const PageResult &result) { onListEditorResult(result); },
         [this](const QString &) { screenUpdate(); });
}

void EditorOpeners::openParamAppPage(const QString &accountKey)
{
    Page *page = editorPage(EditorOpener::paramApp, [&]() -> Page * {
        // The parameters editor receives only the account key, not the licence key the other
        // editors get.
        return build<ParamAppPage>(EditorOpener::paramApp, accountKey);
    });
    push(page, [this](const PageResult &result) { onParamAppResult(result); },
         [this](const QString &) { reloadAfterParamApp(); });
}

void EditorOpeners::openExportPage(const ParamAppInfo &params, const QString &accountKey,
                                   const QStringList &groomerNames, const QStringList &groomerIds)
{
    Page *page = editorPage(EditorOpener::exportCsv, [&]() -> Page * {
        return build<ExportPage>(EditorOpener::exportCsv, accountKey, groomerIds, groomerNames, params);
    });
    // The export's result is not read.
    push(page, [](const PageResult &) {}, {});
}

// ---- The results -------------------------------------------------------------

bool EditorOpeners::savedToast(const PageResult &result)
{
    // Compares the whole result with "saved", and an absent result also counts as not saved.
    // onCaseHoraireResult instead looks for the text anywhere in the result.
    if (result != kSaved)
        return false;
    textToast(m_ctx.host(), kSavedToast);
    return true;
}

void EditorOpeners::screenUpdate()
{
    // Redraws first, then refreshes the side list.
    m_ctx.redraw();
    m_ctx.refreshSideList();
}

void EditorOpeners::onCaseHoraireResult(const PageResult &result, const QDateTime &dateTime)
{
    // An absent result, when the editor returns none, changes nothing.
    if (!result)
        return;
    if (*result == kCancel) {
        m_ctx.dismissDetailsBar();
        return;
    }
    // A containment test, not equality, so a tilde-separated result such as "saved~…" passes.
    if (!result->contains(kSaved))
        return;
    textToast(m_ctx.host(), kSavedToast);
    // When the result lacks the fields, the toast still shows, but the bars stay open and nothing
    // is redrawn.
    if (!reloadCaseHoraireDays(*result, dateTime))
        return;
    m_ctx.dismissBarAnimalClient();
    m_ctx.dismissDetailsBar();
    m_ctx.redraw();
}

// The day left is the date part of the dateTime handed to the editor, and the groomer left is not
// known.
bool EditorOpeners::reloadCaseHoraireDays(const QString &result, const QDateTime &dateTime)
{
    // The date handed to the editor names the day the appointment left.
    return reloadCaseHoraireDays(result, getDatePart(dateTime), std::nullopt);
}

bool EditorOpeners::reloadCaseHoraireDays(const QString &result, const QString &leftDay,
                                          const std::optional<QString> &leftGroomer)
{
    // 3 the new date, 4 the appointment, 5 the new groomer.
    const std::optional<QStringList> fields = resultFields(result, 6);
    // An empty leftDay makes the new date stand for both the day left and the day reached, as for
    // an editor with no stored appointment.
    if (!fields)
        return false;
    // A day left that is not known: the day it was sent for.
    m_ctx.smartRefreshCalendarByDateDistinct(fields->at(4), leftDay.isEmpty() ? fields->at(3) : leftDay, fields->at(3),
                                             fields->at(5), leftGroomer);
    // The receipts list shows the appointment's amounts.
    m_ctx.refreshSideList();
    // true tells the caller the days were reloaded and a redraw is due.
    return true;
}

void EditorOpeners::onCaseNaResult(const PageResult &result, const QDateTime &dateTime)
{
    // A slot result must be present, not equal to cancel, and contain "saved" before anything
    // reloads.
    if (!result || *result == kCancel || !result->contains(kSaved))
        return;
    textToast(m_ctx.host(), kSavedToast);
    if (reloadCaseNaDays(*result, dateTime))
        m_ctx.redraw();
}

bool EditorOpeners::reloadCaseNaDays(const QString &result, const QDateTime &dateTime)
{
    // 2 the slot, 3 its date, 6 its groomer.
    const std::optional<QStringList> fields = resultFields(result, 7);
    // Seven fields are needed because index 6 is read; with fewer, false is returned and no redraw
    // follows.
    if (!fields)
        return false;
    // No groomer left is passed here, only the groomer from the result.
    m_ctx.smartRefreshCalendarByDateDistinct(fields->at(2), getDatePart(dateTime), fields->at(3), fields->at(6));
    m_ctx.refreshSideList();
    return true;
}

void EditorOpeners::onHoraireResult(const PageResult &result)
{
    if (!savedToast(result))
        return;
    // The side list is refreshed before the calendar reloads.
    m_ctx.refreshSideList();
    m_ctx.calendarReload();
}

void EditorOpeners::onAnimalResult(const PageResult &result)
{
    if (savedToast(result))
        reloadAfterAnimal();
}

void EditorOpeners::reloadAfterAnimal()
{
    screenUpdate();
    // Only while mainSectionIndex is 0 is the calendar reloaded as well.
    if (m_ctx.state().mainSectionIndex == 0)
        m_ctx.calendarReload();
}

void EditorOpeners::onClientResult(const PageResult &result)
{
    if (savedToast(result))
        reloadAfterClient();
}

void EditorOpeners::reloadAfterClient()
{
    // Passes 1 to takeSearchFieldText before the update; reloadAfterRace passes 2.
    m_ctx.takeSearchFieldText(1);
    screenUpdate();
    if (m_ctx.state().mainSectionIndex == 0)
        m_ctx.calendarReload();
}

void EditorOpeners::onRaceResult(const PageResult &result)
{
    if (savedToast(result))
        reloadAfterRace();
}

void EditorOpeners::reloadAfterRace()
{
    // Same order as reloadAfterClient, with 2 passed to takeSearchFieldText, but without the
    // calendar reload.
    m_ctx.takeSearchFieldText(2);
    screenUpdate();
}

void EditorOpeners::onParamAppResult(const PageResult &result)
{
    if (savedToast(result))
        reloadAfterParamApp();
}

void EditorOpeners::reloadAfterParamApp()
{
    screenUpdate();
    // The parameters are requested again after the screen update.
    m_ctx.getParamApp();
}

void EditorOpeners::onListEditorResult(const PageResult &result)
{
    // Shared by the waiting list, template, expense and care editors: a whole "saved" result shows
    // the toast, redraws and refreshes the side list.
    if (savedToast(result))
        screenUpdate();
}
