// The main screen's app bar: on the calendar sections the drawer button with its
// badge, the groomer menu, the client picker, the moves of the period, the jump
// to a date and the view menu; on the list sections the search field of the list.
#include "main_screen/mainFrame.h"

#include "calendar/calendarNavigation.h"
#include "calendar/clientPicker.h"
#include "main_screen/frameContext.h"


#include "main_screen/mainFrameWidgets.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/editorAppBar.h"
#include "widgets/menuText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Fixed height of both app bar pages; the stacked widget never changes it.
constexpr int kAppBarHeight = 56;

// The seven search fields: the list each belongs to and its hint.
struct SearchFieldInfo
{
    int section;
    int subList; // on section 5 only
    const char *hint;
};
// Row order must match the SearchField enum and the searchFields, clearButtons and searchRows
// arrays filled in buildAppBar, because one index serves all of them.
constexpr SearchFieldInfo kSearchFieldInfo[MainFrameWidgets::kSearchFields] = {
    {1, 0, "Recherche client"},
    {2, 0, "Recherche race"},
    {3, 0, "Recherche soins"},
    {5, 7, "Rechercher horaire"},
    {5, 8, "Rechercher dépense"},
    {5, 9, "Rechercher reçu"},
    {5, 6, "Recherche liste d'attente"},
};
// ClientField is 0 through AttenteField 6, the rows of kSearchFieldInfo in order;
// onListSearchEdited switches on these values.
enum SearchField { ClientField, RaceField, SoinsField, ModeleField, DepenseField, RecuField, AttenteField };

// Linear search over the table; subList is compared only on section 5. For example (1, 9) gives 0,
// (5, 8) gives 4 (DepenseField), and (0, 0) or (5, 5) give -1, meaning no search field.
int searchFieldIndex(int section, int subList)
{
    for (int i = 0; i < MainFrameWidgets::kSearchFields; ++i) {
        const SearchFieldInfo &info = kSearchFieldInfo[i];
        if (info.section == section && (section != 5 || info.subList == subList))
            return i;
    }
    return -1;
}

// Tab focus only, so a click on a bar button does not take focus away from a search field.
QToolButton *barButton(const QString &icon, const QString &toolTip, const QString &name, QWidget *parent)
{
    QToolButton *button = roundBarButton(icon, toolTip, name, parent);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// Makes one stacked widget with two pages, the calendar bar and the list bar, and fills every
// widget pointer of MainFrameWidgets that getAppBar and redrawAppBar later dereference without
// checks, so it must run before them.
void MainFrame::buildAppBar()
{
    MainFrameWidgets &f = *m_w;
    f.appBar = new QStackedWidget(m_ctx.host());
    f.appBar->setObjectName(QStringLiteral("appBar"));
    f.appBar->setFixedHeight(kAppBarHeight);
    f.appBar->setAttribute(Qt::WA_StyledBackground, true);
    f.appBar->setStyleSheet(QStringLiteral("QStackedWidget#appBar { background: %1; }"
                                           "QToolButton { border: none; border-radius: 24px; }"
                                           "QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                                           "QToolButton:pressed { background: rgba(255, 255, 255, 60); }"
                                           "QToolButton::menu-indicator { image: none; width: 0px; }")
                                .arg(FrameColours::primary.name()));

    // ---- The calendar app bar (sections 0 and 4) ----
    f.calendarAppBar = new QWidget;
    f.calendarAppBar->setObjectName(QStringLiteral("calendarAppBar"));
    auto *row = new QHBoxLayout(f.calendarAppBar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);

    f.drawerButton = barButton(QStringLiteral("menu"), QStringLiteral("Ouvrir le menu de navigation"),
                               QStringLiteral("drawerButton"), f.calendarAppBar);
    // The badge sits on the drawer button; getAppBar turns it on or off each time the calendar bar
    // is chosen.
    f.drawerBadge = new IconBadge(f.drawerButton);
    f.drawerBadge->setObjectName(QStringLiteral("drawerBadge"));
    connect(f.drawerButton, &QToolButton::clicked, this, &MainFrame::openDrawer);
    row->addWidget(f.drawerButton);
    row->addSpacing(8);

    f.groomerMenuButton = barButton(QStringLiteral("account-circle"), QString::fromUtf8(kGroomerMenuText),
                                    QStringLiteral("groomerMenuButton"), f.calendarAppBar);
    // The menu starts empty: getAppBar fills it from the employee lists and rebuilds it only when
    // they change.
    f.groomerMenu = menuOf(f.groomerMenuButton, QStringLiteral("groomerMenu"));
    f.groomerMenuButton->setMenu(f.groomerMenu);
    // InstantPopup opens the menu on the click itself, with no separate arrow to press.
    f.groomerMenuButton->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(f.groomerMenuButton);

    f.groomerName = new QLabel(f.calendarAppBar);
    f.groomerName->setObjectName(QStringLiteral("groomerName"));
    f.groomerName->setTextFormat(Qt::PlainText);
    f.groomerName->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 500; padding-left: 4px;"));
    row->addWidget(f.groomerName);

    f.showGroomersButton = barButton(QStringLiteral("check"), QString::fromUtf8(kShownGroomersTitle),
                                     QStringLiteral("showGroomersButton"), f.calendarAppBar);
    // getAppBar shows this button only while all groomers are selected.
    connect(f.showGroomersButton, &QToolButton::clicked, this, [this] { m_ctx.showMultiSelectToiletteur(); });
    row->addWidget(f.showGroomersButton);
    row->addStretch(1);

    f.clientPickerButton = barButton(QStringLiteral("magnify"), QString::fromUtf8(kClientPickerTitle),
                                     QStringLiteral("clientPickerButton"), f.calendarAppBar);
    connect(f.clientPickerButton, &QToolButton::clicked, this,
            [this] { m_ctx.openListClientPage(QString::fromUtf8(kClientPickerTitle)); });
    row->addWidget(f.clientPickerButton);
    // The two chevrons move by the period of the view shown, whatever their tooltips say.
    f.previousWeekButton = barButton(QStringLiteral("chevron-left"), QStringLiteral("Semaine précédente"),
                                     QStringLiteral("previousWeekButton"), f.calendarAppBar);
    connect(f.previousWeekButton, &QToolButton::clicked, this, [this] { m_ctx.gotoPreviousCalendar(); });
    row->addWidget(f.previousWeekButton);
    f.jumpToDateButton = barButton(QStringLiteral("calendar"), QStringLiteral("Sauter à la date"),
                                   QStringLiteral("jumpToDateButton"), f.calendarAppBar);
    connect(f.jumpToDateButton, &QToolButton::clicked, this, [this] { m_ctx.showJumpToDatePicker(); });
    row->addWidget(f.jumpToDateButton);
    f.nextWeekButton = barButton(QStringLiteral("chevron-right"), QStringLiteral("Semaine suivante"),
                                 QStringLiteral("nextWeekButton"), f.calendarAppBar);
    connect(f.nextWeekButton, &QToolButton::clicked, this, [this] { m_ctx.gotoNextCalendar(); });
    row->addWidget(f.nextWeekButton);

    f.viewMenuButton = barButton(QStringLiteral("dots-vertical"), QString(), QStringLiteral("viewMenuButton"),
                                 f.calendarAppBar);
    f.viewMenu = menuOf(f.viewMenuButton, QStringLiteral("viewMenu"));
    // Each entry's data holds its view as an int, so the menu can be matched to a view later.
    const std::pair<const char *, CalendarViewType> views[] = {{"Jour", CalendarViewType::Day},
                                                               {"Semaine", CalendarViewType::Week},
                                                               {"Mois", CalendarViewType::Month}};
    for (const auto &[label, view] : views) {
        QAction *action = f.viewMenu->addAction(QString::fromUtf8(label));
        // A copy, since a structured binding cannot be captured by a lambda before C++20.
        const CalendarViewType chosen = view;
        action->setData(int(chosen));
        connect(action, &QAction::triggered, this, [this, chosen] { onViewChosen(chosen); });
    }
    f.viewMenuButton->setMenu(f.viewMenu);
    f.viewMenuButton->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(f.viewMenuButton);
    f.appBar->addWidget(f.calendarAppBar);

    // ---- The list app bar (sections 1, 2, 3 and 5): one search field per list ----
    f.listAppBar = new QWidget;
    f.listAppBar->setObjectName(QStringLiteral("listAppBar"));
    auto *listRow = new QHBoxLayout(f.listAppBar);
    listRow->setContentsMargins(16, 4, 4, 4);
    // One page per search field, page index equal to the field index i, so switching lists is a
    // setCurrentIndex in getAppBar.
    f.searchFieldStack = new QStackedWidget(f.listAppBar);
    listRow->addWidget(f.searchFieldStack);
    // White text, the hint colour for placeholders and a transparent base, so each field shows on
    // the bar's colour.
    QPalette fieldPalette;
    fieldPalette.setColor(QPalette::Text, Qt::white);
    fieldPalette.setColor(QPalette::PlaceholderText, FrameColours::hint);
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    for (int i = 0; i < MainFrameWidgets::kSearchFields; ++i) {
        auto *fieldRow = new QWidget;
        fieldRow->setObjectName(QStringLiteral("searchRow%1").arg(i));
        auto *h = new QHBoxLayout(fieldRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto *icon = new QLabel(fieldRow);
        // The pixmap is made at the screen's device pixel ratio so the 24-pixel icon stays sharp
        // on high-density screens.
        icon->setPixmap(appIcon(QStringLiteral("magnify"), Qt::white).pixmap(QSize(24, 24), m_ctx.host()->devicePixelRatioF()));
        h->addWidget(icon);
        auto *field = new QLineEdit(fieldRow);
        field->setObjectName(QStringLiteral("listSearchField%1").arg(i));
        field->setPlaceholderText(QString::fromUtf8(kSearchFieldInfo[i].hint));
        field->setFrame(false);
        field->setPalette(fieldPalette);
        field->setInputMethodHints(Qt::ImhNone);
        // White text and cursor, no border focused or not.
        field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: none;"
                                            " font-size: 18px; selection-background-color: rgba(255, 255, 255, 80); }"));
        h->addWidget(field, 1);
        auto *clear = barButton(QStringLiteral("close"), QStringLiteral("Effacer"),
                                QStringLiteral("clearSearchButton%1").arg(i), fieldRow);
        // Hidden until the field has text; the textChanged connection below keeps it in step.
        clear->setVisible(false);
        h->addWidget(clear);
        // textEdited comes only from the user's typing, so text set by code does not write the
        // state or trigger a list search.
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString &text) { onListSearchEdited(i, text); });
        // A text set from elsewhere (an editor's return) shows or hides "Effacer" too.
        connect(field, &QLineEdit::textChanged, clear, [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
        // Clearing goes through onListSearchCleared, which empties the field and then reports the
        // empty text as an edit.
        connect(clear, &QToolButton::clicked, this, [this, i] { onListSearchCleared(i); });
        f.searchRows[i] = fieldRow;
        f.searchFields[i] = field;
        f.clearButtons[i] = clear;
        f.searchFieldStack->addWidget(fieldRow);
    }
    f.appBar->addWidget(f.listAppBar);
}

// Returns null before the widgets exist or when the section has no search field; subListIndex
// matters on section 5 only.
QLineEdit *MainFrame::listSearchField(int section, int subListIndex) const
{
    if (!m_w)
        return nullptr;
    const int index = searchFieldIndex(section, subListIndex);
    return index < 0 ? nullptr : m_w->searchFields[index];
}

// Reads the field with sub list 0, so section 5 gets no field and an empty text; only sections 1
// and 2 write the text into the state, other sections leave it as it was.
void MainFrame::takeSearchFieldText(int section)
{
    const QLineEdit *field = listSearchField(section, 0);
    const QString text = field ? field->text() : QString();
    if (section == 1)
        m_ctx.state().listSearchText.client = text;
    else if (section == 2)
        m_ctx.state().listSearchText.race = text;
}

// field is a SearchField value; after storing the text, the screen is redrawn first and then told
// that a side-list search changed.
void MainFrame::onListSearchEdited(int field, const QString &text)
{
    ListSearchText &texts = m_ctx.state().listSearchText;
    switch (field) {
    case ClientField:
        texts.client = text;
        break;
    case RaceField:
        texts.race = text;
        break;
    case SoinsField:
        texts.soins = text;
        break;
    case RecuField:
        texts.recu = text;
        break;
    case AttenteField:
        texts.attente = text;
        break;
    default:
        break; // the templates and expenses send their field's text itself
    }
    m_ctx.redraw();
    m_ctx.onSideListSearchChanged();
}

// clear() emits textChanged, which hides the clear button, but not textEdited, so the empty text
// is passed on by hand to update the state and search again.
void MainFrame::onListSearchCleared(int field)
{
    if (!m_w)
        return;
    m_w->searchFields[field]->clear();
    onListSearchEdited(field, QString());
}

// The view is applied first, then the screen redrawn, then the change reported.
void MainFrame::onViewChosen(CalendarViewType view)
{
    setCalendarView(view); // on the calendar section: savedView too
    m_ctx.redraw();
    m_ctx.onCalendarViewChanged();
}

// Example: three unpaid invoices with Factures hidden show no badge for the invoices, so only a
// latest version other than kAppVersion turns it on.
bool MainFrame::isDrawerBadgeShown() const
{
    // The unpaid invoices count only where the drawer shows "Factures".
    return (m_ctx.state().unpaidInvoiceCount >= 1 && !isFacturesHidden()) || m_ctx.state().latestVersion != kAppVersion;
}

// Chooses the page for a section and brings its widgets up to date: sections 0 and 4 get the
// calendar bar, sections with a search field get the list bar on that field's page, and any other
// returns null so redrawAppBar hides the bar.
QWidget *MainFrame::getAppBar(int section)
{
    MainFrameWidgets &f = *m_w;
    const int field = searchFieldIndex(section, m_ctx.state().mainSubListIndex);
    if (section == 0 || section == 4) {
        f.drawerBadge->setBadge(isDrawerBadgeShown());
        // The groomer menu follows the lists, "Tous" last: each entry carries its
        // groomer's id under its label.
        const EmployeeLists &lists = m_ctx.state().employeeLists;
        // Rebuilding only on a change keeps an open menu and its actions from being replaced on
        // every redraw.
        if (f.groomerMenuLabels != lists.labels || f.groomerMenuIds != lists.ids) {
            f.groomerMenuLabels = lists.labels;
            f.groomerMenuIds = lists.ids;
            f.groomerMenu->clear();
            // Stops at the shorter of the two lists, so a label without an id, or an id without a
            // label, gets no entry.
            for (qsizetype i = 0; i < lists.ids.size() && i < lists.labels.size(); ++i) {
                const QString id = lists.ids.at(i);
                QAction *action = f.groomerMenu->addAction(menuText(lists.labels.at(i)));
                action->setData(id);
                connect(action, &QAction::triggered, this, [this, id] { m_ctx.onSelectToiletteuseId(id); });
            }
        }
        // The label is set only when the name differs, sparing a relayout on each redraw.
        if (f.groomerName->text() != m_ctx.state().selectedEmployee.name)
            f.groomerName->setText(m_ctx.state().selectedEmployee.name);
        f.showGroomersButton->setVisible(m_ctx.state().isAllGroomers());
        // The chevrons show only in landscape.
        f.previousWeekButton->setVisible(f.landscape);
        f.nextWeekButton->setVisible(f.landscape);
        // The view menu only on section 0; section 4 sets its own month view.
        f.viewMenuButton->setVisible(section == 0);
        return f.calendarAppBar;
    }
    if (field >= 0) {
        // The page is switched only when it differs from the one shown.
        if (f.searchFieldStack->currentIndex() != field)
            f.searchFieldStack->setCurrentIndex(field);
        // A field whose text was set while its page was hidden gets its clear button brought in
        // step here.
        f.clearButtons[field]->setVisible(!f.searchFields[field]->text().isEmpty());
        return f.listAppBar;
    }
    return nullptr;
}

// Notes the page and field shown before getAppBar changes them, so focus moves into the search
// field only when the user enters a list or changes lists; later redraws leave focus where it is.
void MainFrame::redrawAppBar()
{
    MainFrameWidgets &f = *m_w;
    QWidget *const shownBar = f.appBar->currentWidget();
    const int shownField = f.searchFieldStack->currentIndex();
    QWidget *bar = getAppBar(m_ctx.state().mainSectionIndex);
    f.appBar->setVisible(bar != nullptr);
    if (bar && f.appBar->currentWidget() != bar)
        f.appBar->setCurrentWidget(bar);
    // Entering a list section puts the cursor in its search field: typing searches at once.
    if (bar == f.listAppBar && (shownBar != bar || shownField != f.searchFieldStack->currentIndex()))
        f.searchFields[f.searchFieldStack->currentIndex()]->setFocus(Qt::OtherFocusReason);
}
