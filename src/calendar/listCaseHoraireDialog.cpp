// The appointments of a stacked entry (a group of appointments that start
// together, or the cancellations of a day), one row each with its own status
// and contact menus; and the list dialog that shows them, which the waiting list
// shares.
#include "calendar/listCaseHoraireDialog.h"

#include "messaging/smsRules.h"
#include "messaging/smsSending.h"
#include "messaging/statusLabels.h"
#include "records/statutInfo.h"
#include "service/serviceClient.h"
#include "utils/hexColor.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/dialogs.h"
#include "widgets/listDialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The avatar of a record whose colour text cannot be read.
const QColor kUnreadableStatusColour = QColor(0xFF9E9E9E);

// Maps an appointment's colour text to the avatar colour: a missing text, or one that HexColor
// rejects by throwing ConversionError, gives the same grey, so a bad colour never stops a row from
// being built.
QColor statusColour(const RecordText &couleur)
{
    if (!couleur)
        return kUnreadableStatusColour;
    try {
        return HexColor(*couleur).color();
    } catch (const ConversionError &) {
        return kUnreadableStatusColour;
    }
}

// The first character of a text (a pair of surrogates counts as one).
QString firstCharacter(const QString &value)
{
    if (value.isEmpty())
        return QString();
    // A character outside the basic plane, such as an emoji, is stored as two UTF-16 units;
    // left(1) would keep only its high half and show a broken glyph.
    if (value.size() > 1 && value.at(0).isHighSurrogate() && value.at(1).isLowSurrogate())
        return value.left(2);
    return value.left(1);
}

// An item of the one status table, as the row menus show it.
ListMenuItem tableItem(const StatusMenuItem &item, bool enabled = true)
{
    // The menu key, the one-line label, the glyph in the primary colour, and whether the item can
    // be picked.
    return {item.key, item.oneLine(), glyphIcon(item.glyph, kListPrimary), enabled};
}

QList<ListMenuItem> statusMenuItems(const CaseHoraire &record)
{
    // Without a cell number, the two text-message items stay in the menu but are disabled, so the
    // menu always lists the same eight statuses in the same order.
    const bool hasCell = !shownText(record.telCell).isEmpty();
    return {
        tableItem(StatusMenu::confirmer),
        tableItem(StatusMenu::annuler),
        tableItem(StatusMenu::smsConfirmation, hasCell),
        tableItem(StatusMenu::clientArrive),
        tableItem(StatusMenu::noShow),
        tableItem(StatusMenu::inscrit),
        tableItem(StatusMenu::msgLaisse),
        tableItem(StatusMenu::soinsTermines, hasCell),
    };
}

QList<ListMenuItem> caseHoraireContactItems(const CaseHoraire &record)
{
    // Each contact action is enabled only when its field (cell number, email, departure address)
    // has shown text; the receipt item is always appended last and enabled.
    QList<ListMenuItem> items = contactMenuItems(!shownText(record.telCell).isEmpty(),
                                                 !shownText(record.courriel).isEmpty(),
                                                 !shownText(record.adresseDep).isEmpty());
    items.append(tableItem(StatusMenu::recu));
    return items;
}

constexpr auto kStackNotLoaded = "La liste des rendez-vous n'a pas pu être chargée.";

} // namespace

// ---- Loading -------------------------------------------------------------

void ListCaseHoraireDialog::fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode)
{
    // The overlay goes on before the request. Both the failure path and the success path of the
    // answer clear it, so the calendar is never left covered.
    m_ctx.setCalendarOverlay(true);
    ServiceClient::instance().post(
        QStringLiteral("getCaseHoraireByIds.php"),
        {{QStringLiteral("license"), m_ctx.globalLicenceKey()}, {QStringLiteral("ids"), ids}}, this,
        [this, date, listDialogMode](const ServiceAnswer &answer) {
            const std::optional<QList<CaseHoraire>> records =
                recordListAnswer<CaseHoraire>(answer, StatusCheck::Require200);
            if (!records) {
                // No dialog: the failure alert says why nothing opens, and the
                // calendar does not stay under its overlay.
                clearOverlayAndRedraw();
                showFailureAlert(m_ctx.host(), QString::fromUtf8(kStackNotLoaded));
                return;
            }
            // Rows from the dialog's previous use are cleared before the new ones are appended, so
            // the indexes given to getListTileCaseHoraire match positions in listDialogRows.
            clearListRows(m_ctx.state().listDialogRows);
            const qsizetype shown = shownRowCount(records->size());
            for (int i = 0; i < shown; ++i)
                m_ctx.state().listDialogRows.append(getListTileCaseHoraire(records->at(i), i, listDialogMode));
            // Records beyond shownRowCount get no tile of their own; they are summed up by a
            // single extra row, appended only when leftOutRow returns a widget.
            if (QWidget *rest = leftOutRow(records->size() - shown, m_ctx.host()))
                m_ctx.state().listDialogRows.append(rest);
            clearOverlayAndRedraw();
            // Mode 888 titles the dialog "Annulation" and every other mode "RDV", followed by the
            // date on a second line, e.g. "RDV\n" + date.
            const QString word = listDialogMode == kListDialogCancellations ? QStringLiteral("Annulation")
                                                                            : QStringLiteral("RDV");
            openListCaseHorairePage(m_ctx.host(), word + QLatin1Char('\n') + date, listDialogMode);
        });
}

// ---- The list dialog -----------------------------------------------------

void ListCaseHoraireDialog::openListCaseHorairePage(QWidget *context, const QString &title, int mode)
{
    Q_UNUSED(mode);
    // Any dialog already open is closed first, which also drops its listDialogRedraw, so only one
    // list dialog is tracked at a time.
    closeListDialog();
    auto *dialog = new ListDialog(context ? context : m_ctx.host(), title);
    // Both the part and the dialog are held through QPointer, so the closures below do nothing
    // once either has been deleted.
    const QPointer<ListDialog> guard(dialog);
    const QPointer<ListCaseHoraireDialog> self(this);
    // The builder reinstalls listDialogRedraw each time it runs, so the redraw always targets the
    // dialog currently being built.
    dialog->setContentBuilder([self, guard](QVBoxLayout *content) {
        if (!self)
            return;
        // The rows call this after they change: it redraws this dialog while it is
        // open, and does nothing once it is closed.
        self->context().state().listDialogRedraw = [guard] {
            if (guard && guard->isOpen())
                guard->redraw();
        };
        // Rows already deleted read as null and are skipped. The rows are created hidden, so each
        // one is shown only when it is laid out here.
        for (const QPointer<QWidget> &row : std::as_const(self->context().state().listDialogRows)) {
            if (row) {
                content->addWidget(row);
                row->show();
            }
        }
        content->addStretch(1);
    });
    // The close button only lifts the calendar overlay; the dialog itself handles its own closing.
    dialog->addButton(QStringLiteral("fermer"), kListPrimary, [self] {
        if (self)
            self->clearOverlayAndRedraw();
    });
    m_listDialog = dialog;
    dialog->openWithContent();
}

ListDialog *ListCaseHoraireDialog::listDialog() const
{
    // Returns null when no dialog was opened, when it was deleted, or when it has closed.
    return m_listDialog && m_listDialog->isOpen() ? m_listDialog.data() : nullptr;
}

void ListCaseHoraireDialog::closeListDialog()
{
    if (m_listDialog && m_listDialog->isOpen())
        m_listDialog->closeThen({});
    m_listDialog = nullptr;
    m_ctx.state().listDialogRedraw = nullptr;
}

void ListCaseHoraireDialog::clearOverlayAndRedraw()
{
    m_ctx.setCalendarOverlay(false);
}

void ListCaseHoraireDialog::showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows)
{
    // The previous rows are cleared before the caller's rows are stored. The dialog opens in mode
    // 0, which openListCaseHorairePage ignores.
    clearListRows(m_ctx.state().listDialogRows);
    m_ctx.state().listDialogRows = rows;
    openListCaseHorairePage(m_ctx.host(), title, 0);
}

void ListCaseHoraireDialog::replaceListDialogRow(int index, QWidget *row)
{
    QList<QPointer<QWidget>> &rows = m_ctx.state().listDialogRows;
    // An index outside the list stores nothing, but the redraw below still runs.
    if (index >= 0 && index < rows.size()) {
        if (QWidget *old = rows.at(index)) {
            // The old row is hidden at once and deleted later, so a menu or click handler still
            // running on it finishes before the widget goes away.
            old->hide();
            old->deleteLater();
        }
        rows[index] = row;
    }
    if (m_ctx.state().listDialogRedraw)
        m_ctx.state().listDialogRedraw();
}

// ---- A row ---------------------------------------------------------------

QWidget *ListCaseHoraireDialog::getListTileCaseHoraire(const CaseHoraire &record, int index, int listDialogMode)
{
    // The tile is parented to the host and hidden until a dialog lays it out; the row's position
    // is kept as the "rowIndex" property.
    auto *tile = new ListTile(m_ctx.host());
    tile->hide(); // shown by the dialog that lists it
    tile->setProperty("rowIndex", index);
    const QPointer<ListCaseHoraireDialog> self(this);

    auto *avatar = new ListAvatar(statusColour(record.couleur), firstCharacter(shownText(record.codeSoins)), tile);
    avatar->setToolTip(QString::fromUtf8(kShowMenuToolTip));
    // The record and index are captured by value, so the menu acts on the appointment as this row
    // showed it, even if the state changes later.
    connect(avatar, &QAbstractButton::clicked, tile, [self, avatar, record, index, listDialogMode] {
        popupListMenu(avatar, statusMenuItems(record), [self, record, index, listDialogMode](const QString &key) {
            if (self)
                self->onListCaseHoraireStatusItem(record, index, listDialogMode, key);
        });
    });
    tile->setLeading(avatar);

    // The first line is the client's full name. The second is the animal, then the care name in
    // parentheses and the display code in brackets. Only the cancellations list adds a third line
    // with the phone number, formatted with "-".
    QStringList title{shownText(record.prenomClient) + QLatin1Char(' ') + shownText(record.nomClient),
                      shownText(record.nomAnimal) + QStringLiteral(" (") + shownText(record.nomFr) + QLatin1Char(')')
                          + QStringLiteral(" [") + shownText(record.codeDisplay) + QLatin1Char(']')};
    if (listDialogMode == kListDialogCancellations)
        title.append(phoneFormat(shownText(record.tel), QStringLiteral("-")));
    tile->addTitle(title.join(QLatin1Char('\n')));
    // Start and end hours are stored as floating-point hours and formatted as times. The
    // appointment note follows on its own line, trimmed.
    tile->addSubtitle(floatToTimeFormat(record.hreDebut) + QLatin1Char('-') + floatToTimeFormat(record.hreFin)
                      + QLatin1Char('\n') + shownText(record.noteRDV).trimmed());

    QToolButton *more = makeMoreButton(tile);
    connect(more, &QToolButton::clicked, tile, [self, more, record] {
        popupListMenu(
            more, caseHoraireContactItems(record),
            [self, record](const QString &key) {
                if (self)
                    self->onListCaseHoraireContactItem(record, key);
            },
            true);
    });
    tile->setTrailing(more);

    connect(tile, &ListTile::tapped, this, [this, record] { onListCaseHoraireTapped(record); });
    return tile;
}

// ---- Status menu ---------------------------------------------------------

void ListCaseHoraireDialog::onListCaseHoraireStatusItem(const CaseHoraire &record, int index, int listDialogMode,
                                               const QString &key)
{
    // A key that maps to no status code is ignored.
    const QString code = statusCodeOfKey(key);
    if (code.isEmpty())
        return;
    // Cancelling asks for confirmation first; "non" does nothing. Every other status is applied at
    // once.
    if (code == AppointmentStatus::cancelled) {
        const QPointer<ListCaseHoraireDialog> self(this);
        showConfirmDialog(m_ctx.host(), QString::fromUtf8(kDeleteAppointmentTitle),
                          QString::fromUtf8(kDeleteAppointmentQuestion), kDialogBlue,
                          QStringLiteral("non"), QStringLiteral("SUPPRIMER"),
                          [self, record, index, listDialogMode, code] {
                              if (self)
                                  self->setListCaseHoraireStatus(record, index, listDialogMode, code);
                          });
        return;
    }
    setListCaseHoraireStatus(record, index, listDialogMode, code);
}

void ListCaseHoraireDialog::setListCaseHoraireStatus(CaseHoraire record, int index, int listDialogMode, const QString &code)
{
    // The row shows what the service holds: it takes the colour of its new status
    // once the service accepted the change, never before. Its appointment is the
    // one the row shows (a row of the day's cancellations shows it cancelled, and
    // its status brings it back); the changer reads it again and compares first.
    const QPointer<ListCaseHoraireDialog> self(this);
    // Rebuilds the row from the record the service returned. When its status code is found in the
    // loaded statuses, that status supplies the colour; otherwise the stored colour is kept.
    auto landed = [self, index, listDialogMode](const CaseHoraire &stored) {
        if (!self)
            return;
        MainScreenContext &ctx = self->context();
        CaseHoraire record = stored;
        const QString code = shownText(stored.idStatut).trimmed();
        if (const std::optional<StatutInfo> status = findInStatutInfoList(ctx.state().statuses, code)) {
            record.couleur = status->couleur;
            record.idStatut = status->idStatut;
        }
        // The row list may have been replaced while the request ran (for example, the dialog
        // reopened with fewer rows), so an index that no longer fits is dropped.
        if (index < 0 || index >= ctx.state().listDialogRows.size())
            return;
        if (QWidget *old = ctx.state().listDialogRows.at(index)) {
            old->hide();
            old->deleteLater();
        }
        ctx.state().listDialogRows[index] = self->getListTileCaseHoraire(record, index, listDialogMode);
        if (ctx.state().listDialogRedraw)
            ctx.state().listDialogRedraw();
    };
    // These two statuses are set only through their text item, which runs landed after the service
    // accepts the status.
    if (code == AppointmentStatus::smsConfirmationSent || code == AppointmentStatus::careFinished) {
        // The text first (the web service's or the device's link), then its status.
        m_ctx.textItemOfShown(code == AppointmentStatus::smsConfirmationSent ? SmsItem::Confirmation
                                                                             : SmsItem::SoinsTermines,
                              record, landed);
        return;
    }
    m_ctx.changeShownStatus(record, code, landed);
}

// ---- Contact menu --------------------------------------------------------

void ListCaseHoraireDialog::onListCaseHoraireContactItem(const CaseHoraire &record, const QString &key)
{
    const ClientContact contact{shownText(record.prenomClient), shownText(record.tel), shownText(record.telCell),
                                shownText(record.courriel), shownText(record.adresseDep)};
    // openClientContact handles the generic contact keys (call, text, email, map) and returns true
    // when it has done so. Only the record-specific keys reach the branches below.
    if (openClientContact(key, contact, m_ctx.state().mapApp))
        return;
    // Each of these actions closes the list dialog before the editor or receipt takes over.
    if (key == QLatin1String("ficheClient")) {
        closeListDialog();
        m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(record.idClient)));
    } else if (key == QLatin1String("ficheAnimal")) {
        closeListDialog();
        m_ctx.requestEditor(animalRequest(m_ctx.state(), shownText(record.idAnimal), shownText(record.idClient)));
    } else if (key == QLatin1String("recu")) {
        closeListDialog();
        m_ctx.envoyerRecu(record);
    }
}

// ---- Row tap -------------------------------------------------------------

void ListCaseHoraireDialog::onListCaseHoraireTapped(const CaseHoraire &record)
{
    // The overlay is cleared and the dialog closed before the editor is requested, so the editor
    // does not open under them.
    clearOverlayAndRedraw();
    closeListDialog();
    // The row's appointment for its own groomer, without the screen's client
    // list; the stacked entry's start names the day reloaded after a save.
    const MainCalendarState &state = m_ctx.state();
    const QString groomer = shownText(record.idToiletteur);
    // The reload day comes from the pressed stacked entry's start when there is one, and falls
    // back to the last tapped date otherwise.
    const QDateTime start = state.pressedEntry ? state.pressedEntry->from : state.lastTappedDate;
    m_ctx.requestEditor(caseHoraireRequest(state, shownText(record.idCaseHoraire), {}, groomer, groomer, start));
}

