// The client picker: a search over the joined client-and-animal rows; the row
// chosen becomes the client and animal of the next new appointment, shown in a
// bar at the bottom of the main screen until it is cleared.
#include "calendar/clientPicker.h"

#include "service/serviceClient.h"
#include "utils/launchers.h"
#include "utils/utils.h"
#include "widgets/listDialog.h"
#include "widgets/loadingOverlay.h"
#include "widgets/notificationBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kPickerTitle = QString::fromUtf8(kClientPickerTitle);
const QString kClearToolTip = QStringLiteral("Effacer");
constexpr int kPickerMaxWidth = 1000;
// The notes are labelled only in dialogs wider than this.
constexpr int kNoteLabelsMinDialogWidth = 599;
// The bar of the chosen client.
const QColor kChosenClientBar = QColor(0xFF800080);
constexpr int kChosenClientBarAnimationMs = 200;

// "Fluffy (Caniche) 01:30": the animal, its breed and its estimated duration.
QString animalLine(const AnimalClientInfo &row)
{
    return shownText(row.nomAnimal) + QStringLiteral(" (") + shownText(row.nomRace) + QStringLiteral(") ")
        + floatToTimeFormat(row.tempsEstime);
}

} // namespace

// ---- Opening -------------------------------------------------------------

void ClientPicker::openListClientPage(QWidget *context, const QString &title)
{
    Q_UNUSED(title); // the picker has its own title
    closeClientPicker();
    // 1. An empty field and no rows (no request).
    fillClientDialog(QString());

    auto *picker = new ListDialog(context ? context : m_ctx.host(), kPickerTitle);
    picker->setObjectName(QStringLiteral("clientPicker"));
    picker->setMaximumCardWidth(kPickerMaxWidth);
    const QPointer<ListDialog> guard(picker);
    const QPointer<ClientPicker> self(this);

    // The search row lives as long as the picker: typing never rebuilds it.
    auto *searchRow = new QWidget(picker->contentArea());
    searchRow->setObjectName(QStringLiteral("clientPickerSearchRow"));
    auto *rowLayout = new QHBoxLayout(searchRow);
    rowLayout->setContentsMargins(0, 0, 0, 8);
    rowLayout->setSpacing(4);
    auto *field = new QLineEdit(searchRow);
    field->setObjectName(QStringLiteral("clientPickerSearch"));
    field->setPlaceholderText(QStringLiteral("Recherche client"));
    field->setClearButtonEnabled(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
                                        " padding: 6px 0px; font-size: 16px; background: transparent; }"
                                        "QLineEdit:focus { border-bottom: 2px solid #800080; }"));
    const QIcon searchIcon = glyphIcon(ListIcons::magnify, QColor(0, 0, 0, 138));
    if (!searchIcon.isNull())
        field->addAction(searchIcon, QLineEdit::LeadingPosition);
    auto *clear = new QToolButton(searchRow);
    clear->setObjectName(QStringLiteral("clientPickerClear"));
    clear->setToolTip(kClearToolTip);
    clear->setAccessibleName(kClearToolTip);
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setIconSize(QSize(24, 24));
    clear->setIcon(NotificationBar::cancelIcon(QColor(0, 0, 0, 138)));
    rowLayout->addWidget(field, 1);
    rowLayout->addWidget(clear);
    m_ctx.state().clientPickerSearch = field;
    m_ctx.state().clientPickerFocus = field;

    // Enter submits the field as it is; typing alone sends nothing.
    connect(field, &QLineEdit::returnPressed, picker, [self, guard, field] {
        if (!self || !guard)
            return;
        guard->redraw();
        self->fillClientDialog(field->text());
    });
    // "Effacer": no rows, an empty field, no request.
    connect(clear, &QToolButton::clicked, picker, [self, guard, field] {
        if (!self || !guard)
            return;
        clearListRows(self->context().state().clientPickerRows);
        field->clear();
        guard->redraw();
        field->setFocus(Qt::OtherFocusReason);
    });

    picker->setContentBuilder([self, guard, searchRow, field, clear](QVBoxLayout *content) {
        if (!self)
            return;
        // Redraws this picker while it is open; nothing once it is closed.
        self->context().state().clientPickerRedraw = [guard] {
            if (guard && guard->isOpen())
                guard->redraw();
        };
        content->addWidget(searchRow);
        searchRow->show();
        clear->setVisible(!field->text().isEmpty());
        const bool busy = self->context().state().calendarLoadFlags.overlay;
        for (const QPointer<QWidget> &row : std::as_const(self->context().state().clientPickerRows)) {
            if (row) {
                content->addWidget(row);
                row->setVisible(!busy);
            }
        }
        if (busy) {
            auto *indicator = new BusyIndicator;
            content->addWidget(indicator, 0, Qt::AlignHCenter);
            indicator->show();
        }
        content->addStretch(1);
    });

    // 2. "fermer", as wide as this screen's dialogs, also clears the busy flag.
    QPushButton *close = picker->addButton(QStringLiteral("fermer"), kListPrimary, [self] {
        if (self)
            self->context().setCalendarOverlay(false);
    });
    // The dialog buttons' style sheet sets their least width (inside their 12-pixel
    // side paddings), which a plain minimum width would not override.
    close->setStyleSheet(close->styleSheet()
                         + QStringLiteral("QPushButton { min-width: %1px; }").arg(std::max(0, m_ctx.getDialogWidth() - 24)));
    m_clientPicker = picker;
    picker->openWithContent(field);
}

ListDialog *ClientPicker::clientPicker() const
{
    return m_clientPicker && m_clientPicker->isOpen() ? m_clientPicker.data() : nullptr;
}

void ClientPicker::closeClientPicker()
{
    if (m_clientPicker && m_clientPicker->isOpen())
        m_clientPicker->closeThen({});
    m_clientPicker = nullptr;
    m_ctx.state().clientPickerRedraw = nullptr;
}

// ---- Searching -----------------------------------------------------------

void ClientPicker::fillClientDialog(const QString &search)
{
    const auto redrawPicker = [this] {
        if (m_ctx.state().clientPickerRedraw)
            m_ctx.state().clientPickerRedraw();
    };
    if (search.isEmpty()) {
        clearListRows(m_ctx.state().clientPickerRows);
        redrawPicker();
        return;
    }
    m_ctx.setCalendarOverlay(true, false);
    redrawPicker();
    ServiceClient::instance().post(
        QStringLiteral("searchAnimalClient.php"),
        {{QStringLiteral("license"), m_ctx.state().accountKey}, {QStringLiteral("search"), search}}, this,
        [this, redrawPicker](const ServiceAnswer &answer) {
            // A failed search keeps the rows of the previous one.
            if (const auto rows = recordListAnswer<AnimalClientInfo>(answer, StatusCheck::Require200)) {
                clearListRows(m_ctx.state().clientPickerRows);
                const qsizetype shown = shownRowCount(rows->size());
                for (qsizetype i = 0; i < shown; ++i)
                    m_ctx.state().clientPickerRows.append(getListTileClientInfo(rows->at(i)));
                if (QWidget *rest = leftOutRow(rows->size() - shown, m_ctx.host()))
                    m_ctx.state().clientPickerRows.append(rest);
            }
            // The busy flag is the calendar's overlay flag: the calendar must not
            // stay under an overlay that a redraw showed meanwhile.
            const LoadingOverlay *overlay = m_ctx.calendarOverlay();
            if (overlay && overlay->isActive())
                m_ctx.setCalendarOverlay(false);
            else
                m_ctx.setCalendarOverlay(false, false);
            redrawPicker(); // nothing when the picker was closed meanwhile
        });
}

// ---- A row ---------------------------------------------------------------

QWidget *ClientPicker::getListTileClientInfo(const AnimalClientInfo &row)
{
    auto *tile = new ListTile(m_ctx.host());
    tile->hide(); // shown by the picker that lists it
    const QPointer<ClientPicker> self(this);

    tile->addText(shownText(row.prenomClient) + QLatin1Char(' ') + shownText(row.nomClient),
                  ListTile::Role::Title, ListTile::Underline);
    tile->addTitle(animalLine(row));
    QString phoneLine;
    if (!shownText(row.toiletteurPref).isEmpty())
        phoneLine = QLatin1Char('[') + shownText(row.toiletteurPref) + QStringLiteral("]\n");
    phoneLine += phoneFormat(shownText(row.tel), QStringLiteral("-"));
    tile->addTitle(phoneLine);

    const bool labels = m_ctx.getDialogWidth() > kNoteLabelsMinDialogWidth;
    if (!shownText(row.noteClient).isEmpty())
        tile->addLabelledSubtitle(labels ? QStringLiteral("Client: ") : QString(), shownText(row.noteClient));
    if (!shownText(row.noteAnimal).isEmpty())
        tile->addLabelledSubtitle(labels ? QStringLiteral("Animal: ") : QString(), shownText(row.noteAnimal));

    QToolButton *more = makeMoreButton(tile);
    connect(more, &QToolButton::clicked, tile, [self, more, row] {
        popupListMenu(
            more,
            contactMenuItems(!shownText(row.telCell).isEmpty(), !shownText(row.courriel).isEmpty(),
                             !shownText(row.adresseDep).isEmpty()),
            [self, row](const QString &key) {
                if (self)
                    self->onClientPickerMenuItem(row, key);
            },
            true);
    });
    tile->setTrailing(more);

    connect(tile, &ListTile::tapped, this, [this, row] { chooseClientPickerRow(row); });
    return tile;
}

void ClientPicker::onClientPickerMenuItem(const AnimalClientInfo &row, const QString &key)
{
    const QString greeting = QStringLiteral("Bonjour") + QLatin1Char(' ') + shownText(row.prenomClient);
    if (key == QLatin1String("appeler")) {
        callIntent(shownText(row.telCell));
    } else if (key == QLatin1String("sms")) {
        smsIntent(shownText(row.telCell), greeting);
    } else if (key == QLatin1String("courriel")) {
        mailtoMultiPlatform(QString(), greeting, shownText(row.courriel));
    } else if (key == QLatin1String("itineraire")) {
        showDirection(shownText(row.adresseDep), m_ctx.state().mapApp);
    } else if (key == QLatin1String("ficheClient")) {
        closeClientPicker();
        m_ctx.requestEditor(clientRequest(m_ctx.state(), shownText(row.idClient)));
    } else if (key == QLatin1String("ficheAnimal")) {
        closeClientPicker();
        m_ctx.requestEditor(animalRequest(m_ctx.state(), shownText(row.idAnimal), shownText(row.idClient)));
    }
}

// ---- Choosing ------------------------------------------------------------

void ClientPicker::chooseClientPickerRow(const AnimalClientInfo &row)
{
    m_ctx.setCalendarOverlay(false);
    closeClientPicker();
    m_ctx.state().nextAppointmentClient = row;
    NotificationText name;
    name.text = shownText(row.prenomClient) + QLatin1Char(' ') + shownText(row.nomClient);
    NotificationText animal;
    animal.text = animalLine(row);
    animal.bold = true;
    showBarAnimalClient(m_ctx.host(), {name, animal});
}

void ClientPicker::showBarAnimalClient(QWidget *context, const QList<NotificationText> &content)
{
    NotificationBar::dismissBar(qobject_cast<NotificationBar *>(m_ctx.state().nextAppointmentClientBar.data()));
    NotificationBarOptions options;
    options.message = content;
    options.orientation = Qt::Vertical;
    options.background = kChosenClientBar;
    options.actionIcon = NotificationBar::cancelIcon(Qt::white);
    options.actionToolTip = kClearToolTip;
    const QPointer<ClientPicker> self(this);
    options.onAction = [self] {
        if (self)
            self->dismissBarAnimalClient();
    };
    options.showAnimationMs = kChosenClientBarAnimationMs;
    options.hideAnimationMs = kChosenClientBarAnimationMs;
    options.durationMs = std::nullopt; // stays until it is dismissed
    // Swiping the bar away hides it and keeps the choice.
    options.swipeToDismiss = true;
    m_ctx.state().nextAppointmentClientBar = NotificationBar::showBar(context ? context : m_ctx.host(), std::move(options));
}

void ClientPicker::dismissBarAnimalClient()
{
    m_ctx.state().nextAppointmentClient = AnimalClientInfo::noClientChosen();
    NotificationBar::dismissBar(qobject_cast<NotificationBar *>(m_ctx.state().nextAppointmentClientBar.data()));
}

