// The waiting list in the list dialog: a tap on an entry books it at the chosen
// place of the calendar; each entry has its contact items, its records and its
// deletion from the list.
#include "calendar/listAttenteDialog.h"

#include "calendar/calendarMenus.h"
#include "records/toiletteurInfo.h"
#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"

#include <QLabel>
#include <QToolButton>

namespace {

// The row left in place of a deleted entry: an empty text.
QWidget *blankRow(QWidget *parent)
{
    // Created hidden, like the tiles, for the list dialog to show; the minimum height keeps the
    // space the row takes.
    auto *blank = new QLabel(QString(), parent);
    blank->setObjectName(QStringLiteral("blankRow"));
    blank->setMinimumHeight(24);
    blank->hide();
    return blank;
}

} // namespace

void ListAttenteDialog::fillListAttenteDialog(const QDateTime &slotDateTime)
{
    // The overlay shows while the whole list is fetched; each answer path removes it.
    m_ctx.setCalendarOverlay(true);
    ServiceClient::instance().post(
        QStringLiteral("searchAttente.php"),
        {{QStringLiteral("license"), m_ctx.globalLicenceKey()}, {QStringLiteral("search"), QString()}}, this,
        [this, slotDateTime](const ServiceAnswer &answer) {
            const std::optional<QList<AttenteInfo>> records =
                recordListAnswer<AttenteInfo>(answer, StatusCheck::Require200);
            // On a failed answer or a status other than 200, the overlay is removed and no dialog
            // opens.
            if (!records) {
                m_ctx.setCalendarOverlay(false);
                return;
            }
            QList<QPointer<QWidget>> rows;
            // Only shownRowCount's share of the records gets a tile; the rest become the single
            // row leftOutRow gives, or no row when it returns null.
            const qsizetype shown = shownRowCount(records->size());
            // Each i is both the shown number (#i+1) and the row's place in the dialog, which
            // deletion later uses to blank it.
            for (int i = 0; i < shown; ++i)
                rows.append(getListTileAttenteInfo(records->at(i), i, slotDateTime));
            if (QWidget *rest = leftOutRow(records->size() - shown, m_ctx.host()))
                rows.append(rest);
            m_ctx.setCalendarOverlay(false);
            m_ctx.showListDialog(MenuLabel::listeAttente, rows);
        });
}

QWidget *ListAttenteDialog::getListTileAttenteInfo(const AttenteInfo &record, int index, const QDateTime &slotDateTime)
{
    auto *tile = new ListTile(m_ctx.host());
    tile->hide(); // shown by the dialog that lists it
    tile->setProperty("rowIndex", index);
    // Menu callbacks hold a QPointer and do nothing once this dialog object is gone.
    const QPointer<ListAttenteDialog> self(this);

    // The title lines are the number, then the code with the estimated time and groomer, then
    // breed and animal, client name and phone.
    const QStringList title{
        QStringLiteral("#") + QString::number(index + 1),
        QStringLiteral("[") + shownText(record.codeDisplay) + QStringLiteral("] ")
            + floatToTimeFormat(record.tempsEstime) + QStringLiteral(" - ")
            + recordGroomer(m_ctx.state().employeeLists.ids, m_ctx.state().employeeLists.labels, record.idToiletteur,
                            record.prenomToiletteur)
                  .label,
        shownText(record.nomRace) + QStringLiteral(" (") + shownText(record.nomAnimal) + QLatin1Char(')'),
        shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient),
        phoneFormat(shownText(record.tel), QStringLiteral("-")),
    };
    tile->addTitle(title.join(QLatin1Char('\n')));
    // Only the first ten characters of the inscription date are shown.
    tile->addSubtitle(shownText(record.dateInscription).left(10));
    // The note and the address are added only when they are not blank once trimmed.
    if (!shownText(record.noteDispo).trimmed().isEmpty())
        tile->addText(shownText(record.noteDispo), ListTile::Role::Subtitle, ListTile::Bold);
    if (!shownText(record.adresse).trimmed().isEmpty())
        tile->addText(shownText(record.adresse), ListTile::Role::Subtitle, ListTile::Italic);

    QToolButton *more = makeMoreButton(tile);
    connect(more, &QToolButton::clicked, tile, [self, more, record, index] {
        // The menu is built at each press: contact items only for the fields that are filled, then
        // the deletion.
        QList<ListMenuItem> items = contactMenuItems(
            !shownText(record.telCell).isEmpty(), !shownText(record.courriel).isEmpty(),
            !shownText(record.adresse).isEmpty());
        items.append({QStringLiteral("delete"), QStringLiteral("SUPPRIMER"), glyphIcon(ListIcons::trash, Qt::black),
                      true});
        popupListMenu(
            more, items,
            [self, record, index](const QString &key) {
                if (self)
                    self->onListAttenteMenuItem(record, index, key);
            },
            true);
    });
    tile->setTrailing(more);

    // A tap on the tile books the entry at slotDateTime.
    connect(tile, &ListTile::tapped, this, [this, record, slotDateTime] { onListAttenteTapped(record, slotDateTime); });
    return tile;
}

void ListAttenteDialog::onListAttenteMenuItem(const AttenteInfo &record, int index, const QString &key)
{
    const ClientContact contact{shownText(record.prenomClient), shownText(record.tel), shownText(record.telCell),
                                shownText(record.courriel), shownText(record.adresse)};
    // Contact keys are handled by openClientContact; when it returns false, the record keys below
    // are tried.
    if (openClientContact(key, contact, m_ctx.state().mapApp))
        return;
    if (key == QLatin1String("ficheClient")) {
        // The list dialog closes before the editor opens.
        m_ctx.closeListDialog();
        m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(record.idClient)));
    } else if (key == QLatin1String("ficheAnimal")) {
        m_ctx.closeListDialog();
        m_ctx.requestEditor(animalRequest(m_ctx.state(), shownText(record.idAnimal), shownText(record.idClient)));
    } else if (key == QLatin1String("delete")) {
        const QPointer<ListAttenteDialog> self(this);
        const QString idAttente = shownText(record.idAttente);
        // The row as it is now: a dialog opened since holds other rows.
        const QPointer<QWidget> row = m_ctx.state().listDialogRows.value(index);
        showDoubleActionDialog(m_ctx.host(), QStringLiteral("Supprimer ce client de la liste d'attente"), QString(),
                               kDialogBlue, QString(), QStringLiteral("annuler"), {}, QStringLiteral("SUPPRIMER"),
                               [self, idAttente, index, row] {
                                   // If the dialog object or the row is gone by the time of
                                   // confirmation, nothing is deleted.
                                   if (!self || !row)
                                       return;
                                   // The deletion runs in the background, the dialog staying open. A
                                   // row leaves (blanked, the other rows keeping their numbers) only
                                   // once its deletion is done: a failed one stays to be tried again,
                                   // and one that may have been done is looked for in the stored list.
                                   self->context().deleteAttente(
                                       idAttente, self->context().globalLicenceKey(),
                                       [self, idAttente, index, row](const DeletionOutcome &outcome) {
                                           if (!self)
                                               return;
                                           // A finished deletion blanks the row; a failed one
                                           // leaves it to be tried again.
                                           if (outcome.done)
                                               self->blankRow(index, row);
                                           else if (outcome.unknown)
                                               askAgainAfterUnknownOutcome(self, [self, idAttente, index, row] {
                                                   if (self && row)
                                                       self->blankRowIfGone(idAttente, index, row);
                                               });
                                       });
                               });
    }
}

void ListAttenteDialog::blankRow(int index, const QPointer<QWidget> &row)
{
    // The row is blanked only while the dialog still holds this same row at index; a list refilled
    // since keeps its new row.
    if (row && m_ctx.state().listDialogRows.value(index) == row)
        m_ctx.replaceListDialogRow(index, ::blankRow(m_ctx.host()));
}

void ListAttenteDialog::blankRowIfGone(const QString &idAttente, int index, const QPointer<QWidget> &row)
{
    ServiceClient::instance().post(
        QStringLiteral("searchAttente.php"),
        {{QStringLiteral("license"), m_ctx.globalLicenceKey()}, {QStringLiteral("search"), QString()}}, this,
        [this, idAttente, index, row](const ServiceAnswer &answer) {
            const std::optional<QList<AttenteInfo>> records =
                recordListAnswer<AttenteInfo>(answer, StatusCheck::Require200);
            if (!records)
                return; // not known: the row stays as it is
            // If the entry is still in the stored list, the row stays; only when it is absent is
            // the row blanked.
            for (const AttenteInfo &record : *records) {
                if (shownText(record.idAttente) == idAttente)
                    return;
            }
            blankRow(index, row);
        });
}

void ListAttenteDialog::onListAttenteTapped(const AttenteInfo &record, const QDateTime &slotDateTime)
{
    // The overlay is removed and the dialog closed before the editor is requested.
    m_ctx.setCalendarOverlay(false);
    m_ctx.closeListDialog();
    // A new appointment at the slot for the cell's groomer, made from this entry.
    const MainCalendarState &state = m_ctx.state();
    // "0" makes a new appointment for the cell's groomer, and idAttente ties it to this
    // waiting-list entry.
    m_ctx.requestEditor(caseHoraireRequest(state, QStringLiteral("0"), state.mainClientList, state.cellEmployeeId,
                                           state.sessionEmployeeId, slotDateTime, shownText(record.idAttente)));
}

