/*
 * Loads the main screen's side lists from the service and connects their view to the rest of the
 * screen. After each redraw, syncSideList compares the section, sub-list and search text in the
 * state with what was last requested. When they differ, requestSideList posts a request whose
 * answer is delivered only while its id is the newest and the view still shows that kind. Tile
 * taps open editors through the context; buttons dial, pop up a menu, send a receipt or ask to
 * delete. A deletion shows its outcome and reloads the list shown, and asks again later when the
 * outcome is unknown.
 */
#include "main_screen/sideLists.h"

#include "main_screen/sideListView.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "widgets/dialogs.h"

#include <QLineEdit>
#include <QMenu>

namespace {

// The record of that row of the list shown when it is of kind T, else nullptr.
template<class T>
const T *recordAt(const SideListView *view, int row)
{
    // recordsOf returns null when the variant holds another list type, so this doubles as a type
    // test; onSideListTileTapped tries each type in turn. Rows outside the records also give null.
    const QList<T> *records = view->recordsOf<T>();
    return records && row >= 0 && row < records->size() ? &records->at(row) : nullptr;
}

} // namespace

namespace {
// The primary colour, used here for the waiting-list menu icons.
constexpr QRgb kPrimary = 0xFF800080;
} // namespace

namespace {

template<class T>
void postSideList(SideLists *lists, SideListKind kind, const QString &search,
                  const SideLists::SideListDone<T> &done)
{
    // Each list request carries only the account key as license and the search text. done receives
    // the decoded list, or nullopt on failure.
    ServiceClient::instance().post(sideListScript(kind),
                                   {{QStringLiteral("license"), lists->context().state().accountKey},
                                    {QStringLiteral("search"), search}},
                                   lists, [done](const ServiceAnswer &answer) {
                                       // A status other than 200 fails the load ("Failed to
                                       // load internet", never shown), as a body that does
                                       // not decode does.
                                       done(recordListAnswer<T>(answer, StatusCheck::Require200));
                                   });
}

template<class T, class Tile>
QList<TileContent> tilesOf(const QList<T> &records, Tile tile)
{
    // Builds one tile per record in the same order, so tile row i always matches record i.
    // onSideListTileTapped and onSideListButtonClicked rely on this.
    QList<TileContent> tiles;
    tiles.reserve(records.size());
    for (const T &record : records)
        tiles.append(tile(record));
    return tiles;
}

} // namespace

void SideLists::_fetchDataClientInfo(SideListDone<ClientInfo> done)
{
    // Each fetch sends its kind's current search text, read at the moment the request goes out.
    postSideList(this, SideListKind::Client, sideListSearch(SideListKind::Client), done);
}

void SideLists::_fetchDataRaceInfo(SideListDone<RaceInfo> done)
{
    postSideList(this, SideListKind::Race, sideListSearch(SideListKind::Race), done);
}

void SideLists::_fetchDataSoinsInfo(SideListDone<SoinsInfo> done)
{
    postSideList(this, SideListKind::Soins, sideListSearch(SideListKind::Soins), done);
}

void SideLists::_fetchDataAttenteInfo(SideListDone<AttenteInfo> done)
{
    postSideList(this, SideListKind::Attente, sideListSearch(SideListKind::Attente), done);
}

void SideLists::_fetchDataModeleHoraireInfo(SideListDone<ModeleHoraireInfo> done)
{
    postSideList(this, SideListKind::ModeleHoraire, sideListSearch(SideListKind::ModeleHoraire), done);
}

void SideLists::_fetchDataDepenseInfo(SideListDone<DepenseInfo> done)
{
    postSideList(this, SideListKind::Depense, sideListSearch(SideListKind::Depense), done);
}

void SideLists::_fetchDataCaseHoraireRecuInfo(SideListDone<CaseHoraire> done)
{
    postSideList(this, SideListKind::Recu, sideListSearch(SideListKind::Recu), done);
}

SideListView *SideLists::sideListView() const
{
    return m_view;
}

QMenu *SideLists::sideListMenu() const
{
    return m_menu;
}

SideLists::~SideLists()
{
    // Deletes any menu still open. Its parent is the host widget, not this object, so it would
    // otherwise outlive it.
    delete m_menu.data();
}

SideListView *SideLists::ensureSideListView()
{
    // The view is created on first use, hidden, with the host as parent. The connections and the
    // redraw hook live inside this branch, so they are made once.
    if (!m_view) {
        m_view = new SideListView(m_ctx.host());
        m_view->hide();
        connect(m_view, &SideListView::tileTapped, this, &SideLists::onSideListTileTapped);
        connect(m_view, &SideListView::buttonClicked, this, &SideLists::onSideListButtonClicked);
        connect(m_view, &SideListView::retryRequested, this, &SideLists::refreshSideList);
        // Every redraw checks the list against the state: a list section entered or
        // left, a search text changed.
        m_ctx.afterEachRedraw(this, [this] { syncSideList(); });
    }
    return m_view;
}

QWidget *SideLists::getSectionBody(int section)
{
    // Sections 0 and 4 show the calendar area. syncSideList still runs for them, so a list left
    // for the calendar is dropped and its pending answer ignored. Sections 1, 2, 3 and 5 show the
    // list view only when the sub-list index maps to a kind, else nullptr.
    switch (section) {
    case 0:
    case 4:
        syncSideList();
        return m_ctx.calendarArea();
    case 1:
    case 2:
    case 3:
    case 5: {
        if (sideListKindFor(section, m_ctx.state().mainSubListIndex) == SideListKind::None)
            return nullptr;
        SideListView *view = ensureSideListView();
        syncSideList();
        return view;
    }
    default:
        return nullptr;
    }
}

QString SideLists::sideListSearch(SideListKind kind) const
{
    // Five lists take their search text from the state, which keeps one per list; None sends an
    // empty search.
    const ListSearchText &texts = m_ctx.state().listSearchText;
    switch (kind) {
    case SideListKind::Client:
        return texts.client;
    case SideListKind::Race:
        return texts.race;
    case SideListKind::Soins:
        return texts.soins;
    case SideListKind::Attente:
        return texts.attente;
    case SideListKind::Recu:
        return texts.recu;
    case SideListKind::ModeleHoraire:
    case SideListKind::Depense:
        // These two lists send the text of their search field itself.
        return sideListFieldText(kind);
    case SideListKind::None:
        break;
    }
    return QString();
}

void SideLists::syncSideList()
{
    if (!m_view)
        return;
    // A request goes out when the kind shown, the kind last requested or the search text differ
    // from the state, so a redraw with nothing changed sends nothing. Typing one letter in the
    // client search changes sideListSearch(Client) and sends exactly one new request.
    const SideListKind kind = sideListKindFor(m_ctx.state().mainSectionIndex, m_ctx.state().mainSubListIndex);
    if (kind == SideListKind::None) {
        if (m_view->kind() != SideListKind::None) {
            // The list is left: an answer still on its way is not shown.
            ++m_request;
            // Clearing the requested kind makes entering the same list again count as a change.
            // The increment above invalidates the callbacks in flight, since deliver compares its
            // id with m_request.
            m_requestedKind = SideListKind::None;
            m_view->drop();
        }
        return;
    }
    if (kind != m_view->kind() || kind != m_requestedKind
        || sideListSearch(kind) != m_requestedText)
        requestSideList(kind);
}

void SideLists::onSideListSearchChanged()
{
    // A search edit can come before the view exists. The view is created first, because
    // syncSideList returns early without one.
    ensureSideListView();
    syncSideList();
}

void SideLists::refreshSideList()
{
    // Unlike syncSideList, this asks again even when nothing changed, as retry and deletions need.
    // With no list section shown it only syncs, which drops the list.
    if (!m_view)
        return;
    const SideListKind kind = sideListKindFor(m_ctx.state().mainSectionIndex, m_ctx.state().mainSubListIndex);
    if (kind == SideListKind::None)
        syncSideList();
    else
        requestSideList(kind);
}

void SideLists::requestSideList(SideListKind kind)
{
    SideListView *view = ensureSideListView();
    // Each request gets a new id. The kind and text are stored before beginRequest, so the next
    // syncSideList sees this request as current and does not repeat it.
    const quint64 id = ++m_request;
    const QString search = sideListSearch(kind);
    m_requestedKind = kind;
    m_requestedText = search;
    view->beginRequest(kind);

    // Only the answer of the newest request of the list shown is used.
    const auto deliver = [this, id, kind](auto &&records, auto tile) {
        // An answer is dropped when a newer request was made, the view is gone, or the view shows
        // another kind. A nullopt answer shows the failure page. Otherwise the records and their
        // tiles, built in the same order, replace the view's content.
        if (id != m_request || !m_view || m_view->kind() != kind)
            return;
        if (!records) {
            m_view->showFailure(kind);
            return;
        }
        m_view->showRecords(kind, *records, tilesOf(*records, tile));
    };
    switch (kind) {
    case SideListKind::Client:
        _fetchDataClientInfo([this, id, search, deliver](const std::optional<QList<ClientInfo>> &records) {
            // An answer to an empty search is the full client list the editors
            // receive, also when the list was left or a newer request runs; an
            // older answer never replaces a newer one. Editors hold their own copy.
            if (records && search.isEmpty() && id > m_mainClientListRequest) {
                // The stored id only grows. With requests 5 and 7 both for an empty search, an
                // answer to 5 arriving after 7's is not stored.
                m_mainClientListRequest = id;
                m_ctx.state().mainClientList = *records;
            }
            deliver(records, &clientTile);
        });
        break;
    case SideListKind::Race:
        _fetchDataRaceInfo([deliver](const std::optional<QList<RaceInfo>> &records) { deliver(records, &raceTile); });
        break;
    case SideListKind::Soins:
        _fetchDataSoinsInfo([deliver](const std::optional<QList<SoinsInfo>> &records) { deliver(records, &soinsTile); });
        break;
    case SideListKind::Attente:
        _fetchDataAttenteInfo([this, deliver](const std::optional<QList<AttenteInfo>> &records) {
            // The employee lists are copied when the answer arrives, so the groomer labels follow
            // the state at that moment, not at request time.
            const EmployeeLists lists = m_ctx.state().employeeLists;
            deliver(records, [lists](const AttenteInfo &entry) {
                return attenteTile(entry, recordGroomer(lists.ids, lists.labels, entry.idToiletteur,
                                                        entry.prenomToiletteur).label);
            });
        });
        break;
    case SideListKind::ModeleHoraire:
        _fetchDataModeleHoraireInfo([this, deliver](const std::optional<QList<ModeleHoraireInfo>> &records) {
            const EmployeeLists lists = m_ctx.state().employeeLists;
            deliver(records, [lists](const ModeleHoraireInfo &modele) {
                return modeleHoraireTile(modele, recordGroomer(lists.ids, lists.labels, modele.idToiletteur,
                                                               modele.prenomToiletteur).label);
            });
        });
        break;
    case SideListKind::Depense:
        _fetchDataDepenseInfo(
            [deliver](const std::optional<QList<DepenseInfo>> &records) { deliver(records, &depenseTile); });
        break;
    case SideListKind::Recu:
        _fetchDataCaseHoraireRecuInfo(
            [deliver](const std::optional<QList<CaseHoraire>> &records) { deliver(records, &recuTile); });
        break;
    case SideListKind::None:
        break;
    }
}

void SideLists::onSideListTileTapped(int row)
{
    if (!m_view || row < 0 || row >= m_view->tileCount())
        return;
    // A tap opens the record's editor.
    const MainCalendarState &state = m_ctx.state();
    // The variant holds one list type at a time, so at most one branch matches; with empty records
    // (monostate) none does.
    if (const auto *client = recordAt<ClientInfo>(m_view, row)) {
        m_ctx.requestEditor(clientRequest(state, shownText(client->idClient)));
    } else if (const auto *race = recordAt<RaceInfo>(m_view, row)) {
        m_ctx.requestEditor(raceRequest(shownText(race->idRace)));
    } else if (const auto *soins = recordAt<SoinsInfo>(m_view, row)) {
        m_ctx.requestEditor(
            soinsRequest(shownText(soins->idSoins), shownText(soins->codeSoins), shownText(soins->nomEspece)));
    } else if (const auto *attente = recordAt<AttenteInfo>(m_view, row)) {
        m_ctx.requestEditor(attenteRequest(state, shownText(attente->idAttente)));
    } else if (const auto *modele = recordAt<ModeleHoraireInfo>(m_view, row)) {
        m_ctx.requestEditor(modeleHoraireRequest(state, shownText(modele->idModeleHoraire)));
    } else if (const auto *depense = recordAt<DepenseInfo>(m_view, row)) {
        m_ctx.requestEditor(depenseRequest(state, shownText(depense->idDepense)));
    } else if (const auto *recu = recordAt<CaseHoraire>(m_view, row)) {
        // The receipt's appointment, for the groomer shown, at the calendar's date.
        m_ctx.requestEditor(caseHoraireRequest(state, shownText(recu->idCaseHoraire), state.mainClientList,
                                               state.selectedEmployee.id, state.sessionEmployeeId,
                                               state.lastTappedDate));
    }
}

void SideLists::onSideListButtonClicked(int row, int button)
{
    SideListView *view = m_view;
    // Both indexes are checked against the tile shown before anything is read from it.
    if (!view || row < 0 || row >= view->tileCount() || button < 0 || button >= view->tile(row).buttons.size())
        return;
    const TileButtonKind kind = view->tile(row).buttons.at(button).kind;
    // The button's rect keeps its size and is moved to global coordinates; menus pop up at its
    // bottom-left corner.
    QRect anchor = view->buttonRect(row, button);
    anchor.moveTopLeft(view->listView()->viewport()->mapToGlobal(anchor.topLeft()));
    // Only these button kinds on these lists act; any other combination is ignored. The client is
    // copied, so an open menu keeps its data if the list reloads.
    switch (view->kind()) {
    case SideListKind::Client: {
        const ClientInfo client = view->recordsOf<ClientInfo>()->at(row);
        if (kind == TileButtonKind::Phone) {
            // Dials only when clientDialNumber yields a number.
            if (const std::optional<QString> number = clientDialNumber(client))
                callIntent(*number);
        } else if (kind == TileButtonKind::Menu) {
            showClientMenu(client, anchor);
        }
        break;
    }
    case SideListKind::Attente:
        if (kind == TileButtonKind::Menu)
            showAttenteMenu(view->recordsOf<AttenteInfo>()->at(row), anchor);
        break;
    case SideListKind::Depense:
        if (kind == TileButtonKind::Delete)
            deleteDepenseConfirm(view->recordsOf<DepenseInfo>()->at(row).idDepense.value_or(QString()),
                                 m_ctx.globalLicenceKey());
        break;
    case SideListKind::Recu:
        if (kind == TileButtonKind::Mail)
            m_ctx.envoyerRecu(view->recordsOf<CaseHoraire>()->at(row));
        break;
    default:
        break;
    }
}

void SideLists::showClientMenu(const ClientInfo &client, const QRect &anchor)
{
    // Deletes the previous menu first, so only one side-list menu exists at a time. The new one
    // deletes itself when closed.
    delete m_menu.data();
    auto *menu = new QMenu(m_ctx.host());
    menu->setObjectName(QStringLiteral("sideListMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TileMenuItem &item : clientMenu(client)) {
        QAction *action = menu->addAction(item.label);
        action->setEnabled(item.enabled);
        const TileMenuAction what = item.action;
        // Each action captures the client by value together with its action kind. The greeting is
        // built only when the action is chosen.
        connect(action, &QAction::triggered, this, [this, client, what] {
            const QString greeting = clientGreeting(client);
            switch (what) {
            case TileMenuAction::Appeler:
                if (const std::optional<QString> number = clientDialNumber(client))
                    callIntent(*number);
                break;
            case TileMenuAction::Sms:
                smsIntent(client.telCell.value_or(QString()), greeting);
                break;
            case TileMenuAction::Courriel:
                mailtoMultiPlatform(QString(), greeting, client.courriel.value_or(QString()));
                break;
            case TileMenuAction::Itineraire:
                showDirection(client.adresseDep.value_or(QString()), m_ctx.state().mapApp);
                break;
            // Actions that no case here handles do nothing for a client.
            default:
                break;
            }
        });
    }
    m_menu = menu;
    menu->popup(anchor.bottomLeft());
}

void SideLists::showAttenteMenu(const AttenteInfo &attente, const QRect &anchor)
{
    delete m_menu.data();
    auto *menu = new QMenu(m_ctx.host());
    menu->setObjectName(QStringLiteral("sideListMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<TileMenuItem> items = attenteMenu(attente);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TileMenuItem &item = items.at(i);
        // The last item's icon is black and every other item's icon is in the primary colour; with
        // seven items, item 6 is black.
        const QColor colour = i + 1 == items.size() ? QColor(Qt::black) : QColor::fromRgba(kPrimary);
        QAction *action = menu->addAction(sideListQIcon(sideListIcon(item.icon), colour), item.label);
        action->setEnabled(item.enabled);
        const TileMenuAction what = item.action;
        connect(action, &QAction::triggered, this, [this, attente, what] {
            const QString greeting = attenteGreeting(attente);
            switch (what) {
            case TileMenuAction::Appeler:
                // Calls the plain phone number only when it is present and non-empty.
                if (!attente.tel.value_or(QString()).isEmpty())
                    callIntent(*attente.tel);
                break;
            case TileMenuAction::Sms:
                smsIntent(attente.telCell.value_or(QString()), greeting);
                break;
            case TileMenuAction::Courriel:
                mailtoMultiPlatform(QString(), greeting, attente.courriel.value_or(QString()));
                break;
            case TileMenuAction::Itineraire:
                showDirection(attente.adresse.value_or(QString()), m_ctx.state().mapApp);
                break;
            case TileMenuAction::Client:
                m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(attente.idClient)));
                break;
            case TileMenuAction::FicheAnimal:
                m_ctx.requestEditor(
                    animalRequest(m_ctx.state(), shownText(attente.idAnimal), shownText(attente.idClient)));
                break;
            case TileMenuAction::Supprimer:
                deleteAttenteConfirm(attente.idAttente.value_or(QString()), m_ctx.globalLicenceKey());
                break;
            }
        });
    }
    m_menu = menu;
    menu->popup(anchor.bottomLeft());
}

void SideLists::deleteDepenseConfirm(const QString &idDepense, const QString &accountKey)
{
    // The deletion itself posts the state's account key.
    Q_UNUSED(accountKey);
    // Only the confirm callback is given, and it deletes the expense.
    showDoubleActionDialog(m_ctx.host(), QString::fromUtf8(kDeleteDepenseTitle), QString(), kDialogBlue, QString(),
                           QString::fromUtf8(kDeleteCancelText), {}, QString::fromUtf8(kDeleteConfirmText),
                           [this, idDepense] { deleteDepense(idDepense); });
}

void SideLists::deleteDepense(const QString &idDepense)
{
    // Posts the state's account key as license. The answer goes through the same outcome handling
    // as waiting-list deletions, with no follow-up callback.
    ServiceClient::instance().post(QString::fromLatin1(kDeleteDepenseScript),
                                   {{QStringLiteral("license"), m_ctx.state().accountKey},
                                    {QStringLiteral("idDepense"), idDepense}},
                                   this, [this](const ServiceAnswer &answer) { onDeletionAnswer(answer); });
}

void SideLists::deleteAttenteConfirm(const QString &idAttente, const QString &accountKey)
{
    // Unlike expenses, the key the caller passed in is the one posted.
    showDoubleActionDialog(m_ctx.host(), QString::fromUtf8(kDeleteAttenteTitle), QString(), kDialogBlue, QString(),
                           QString::fromUtf8(kDeleteCancelText), {}, QString::fromUtf8(kDeleteConfirmText),
                           [this, idAttente, accountKey] { deleteAttente(idAttente, accountKey); });
}

void SideLists::deleteAttente(const QString &idAttente, const QString &accountKey,
                              std::function<void(const DeletionOutcome &)> then)
{
    // then, when set, is handed on to onDeletionAnswer together with the answer.
    ServiceClient::instance().post(QString::fromLatin1(kDeleteAttenteScript),
                                   {{QStringLiteral("license"), accountKey}, {QStringLiteral("idAttente"), idAttente}},
                                   this, [this, then = std::move(then)](const ServiceAnswer &answer) {
                                       onDeletionAnswer(answer, then);
                                   });
}

void SideLists::onDeletionAnswer(const ServiceAnswer &answer, const std::function<void(const DeletionOutcome &)> &then)
{
    // "Supprimé" only for a status 200 without "erreur"; any other answer is shown.
    // Whatever the outcome the list shown is loaded again, so it shows the truth;
    // a deletion that may still land is asked again once more, a time-out later.
    const DeletionOutcome outcome = deletionOutcome(answer);
    showOutcome(m_ctx.host(), outcome.toast, outcome.waitsForOk);
    if (outcome.unknown) {
        askAgainAfterUnknownOutcome(this, [this] {
            refreshSideList();
            m_ctx.redraw();
        });
    } else {
        refreshSideList();
        m_ctx.redraw();
    }
    // then runs after the reload has started or been scheduled, whatever the outcome.
    if (then)
        then(outcome);
}

QString SideLists::sideListFieldText(SideListKind kind) const
{
    // Requests go out for the list shown only, whose search field is the one of
    // the app bar.
    if (kind != sideListKindFor(m_ctx.state().mainSectionIndex, m_ctx.state().mainSubListIndex))
        return QString();
    // When the state holds no search field, the search is empty.
    const QLineEdit *field = m_ctx.state().listSearchFields.data();
    return field ? field->text() : QString();
}
