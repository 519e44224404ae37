#pragma once

#include "calendar/mainScreenContext.h"
#include "main_screen/sideListTiles.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;
class QRect;
class SideListView;
struct DeletionOutcome;
struct ServiceAnswer;

// The side lists' deletions: an expense, a waiting-list entry (also from the
// waiting-list dialog, through the same deletion).
inline constexpr auto kDeleteDepenseScript = "deleteDepense.php";
inline constexpr auto kDeleteAttenteScript = "deleteAttente.php";
inline const QStringList &sideListDeletions()
{
    static const QStringList scripts{QString::fromLatin1(kDeleteDepenseScript), QString::fromLatin1(kDeleteAttenteScript)};
    return scripts;
}

// The side lists of the main screen: clients, breeds, care services, waiting
// list, schedule templates, expenses and receipts, one at a time in the list
// sections. Owns the list view, the open tile menu and the requests of the list
// shown; writes mainClientList (the full client list the editors receive).
class SideLists : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;
    ~SideLists() override;

    // The body of a section: the calendar area for 0 and 4, the side-list view for
    // 1, 2, 3 and 5 (the list of mainSubListIndex), nothing for any other value.
    // Asked for the section shown, it shows that list and requests it when it was
    // not shown; asked again for the same list it requests nothing more, so the
    // frame may ask at every redraw. Leaving the list sections drops the list.
    QWidget *getSectionBody(int section);
    // After each change of a list's search text (typing, "Effacer"): the list shown
    // is requested with the new text (once per change; a redraw also notices it).
    void onSideListSearchChanged();
    // The refresh button on a list section, an editor's return, a deletion's end:
    // the list shown is requested again with its current text.
    void refreshSideList();
    // Checks the list against the state after each redraw: a list section entered
    // or left, a search text changed.
    void syncSideList();

    SideListView *sideListView() const;
    // The open menu of a tile, if any.
    QMenu *sideListMenu() const;

    // The loaders: each posts one request with the list's current search text.
    template<class T>
    using SideListDone = std::function<void(const std::optional<QList<T>> &records)>;
    void _fetchDataClientInfo(SideListDone<ClientInfo> done);
    void _fetchDataRaceInfo(SideListDone<RaceInfo> done);
    void _fetchDataSoinsInfo(SideListDone<SoinsInfo> done);
    void _fetchDataAttenteInfo(SideListDone<AttenteInfo> done);
    void _fetchDataModeleHoraireInfo(SideListDone<ModeleHoraireInfo> done);
    void _fetchDataDepenseInfo(SideListDone<DepenseInfo> done);
    void _fetchDataCaseHoraireRecuInfo(SideListDone<CaseHoraire> done);

    // The deletions: the confirmation, then the request, its toast and a reload of
    // the list shown. deleteAttente posts the key it is given, deleteDepense the
    // state's account key.
    void deleteDepenseConfirm(const QString &idDepense, const QString &accountKey);
    void deleteDepense(const QString &idDepense);
    void deleteAttenteConfirm(const QString &idAttente, const QString &accountKey);
    // `then`, when given, is told the outcome after the list's own handling.
    void deleteAttente(const QString &idAttente, const QString &accountKey,
                       std::function<void(const DeletionOutcome &)> then = {});

private:
    SideListView *ensureSideListView();
    void requestSideList(SideListKind kind);
    QString sideListSearch(SideListKind kind) const;
    QString sideListFieldText(SideListKind kind) const;
    void onSideListTileTapped(int row);
    void onSideListButtonClicked(int row, int button);
    void showClientMenu(const ClientInfo &client, const QRect &anchor);
    void showAttenteMenu(const AttenteInfo &attente, const QRect &anchor);
    void onDeletionAnswer(const ServiceAnswer &answer, const std::function<void(const DeletionOutcome &)> &then = {});

    QPointer<SideListView> m_view;
    QPointer<QMenu> m_menu;
    quint64 m_request = 0;             // the newest request of the list shown
    quint64 m_mainClientListRequest = 0; // the empty-text client request last applied
    SideListKind m_requestedKind{};
    QString m_requestedText;
};
