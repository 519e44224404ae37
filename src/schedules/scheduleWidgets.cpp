#include "schedules/scheduleWidgets.h"

#include "app/calendarApp.h"
#include "widgets/appIcons.h"
#include "widgets/dialogs.h"
#include "widgets/pickerField.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kAppBarHeight = 56;
const QLocale kFrench(QLocale::French, QLocale::Canada);

QString primaryName()
{
    return CalendarApp::kPrimaryColor.name();
}

QCalendarWidget *frenchCalendar(const QDate &initial, const QDate &first, const QDate &last)
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("schedulePickerCalendar"));
    calendar->setLocale(kFrench);
    calendar->setFirstDayOfWeek(kFrench.firstDayOfWeek());
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(initial, first, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(320, 240);
    calendar->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: %1; }"
        "QCalendarWidget QToolButton { color: white; font-size: 15px; border: none; background: transparent;"
        " padding: 4px 8px; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: %1; selection-color: white; }")
                                .arg(primaryName()));
    if (auto *previous = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(appIcon(QStringLiteral("chevron-left"), Qt::white));
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(appIcon(QStringLiteral("chevron-right"), Qt::white));
    return calendar;
}

QTimeEdit *frenchTimeEdit(const QTime &initial)
{
    auto *edit = new QTimeEdit;
    edit->setObjectName(QStringLiteral("schedulePickerTime"));
    edit->setLocale(kFrench);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setTime(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(12, 0));
    edit->setStyleSheet(QStringLiteral("QTimeEdit { font-size: 28px; padding: 6px; }"));
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QLabel *pickerHeading(const QString &text)
{
    auto *heading = new QLabel(text);
    heading->setObjectName(QStringLiteral("schedulePickerHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 500; color: %1; padding-bottom: 8px;")
                               .arg(primaryName()));
    return heading;
}

void addPickerButtons(OverlayDialog *dialog, std::function<void()> confirm)
{
    dialog->addButton(QString::fromLatin1(kPickerCancel), CalendarApp::kPrimaryColor, {});
    dialog->addButton(QString::fromLatin1(kPickerOk), CalendarApp::kPrimaryColor, std::move(confirm));
}

} // namespace

// ---- App bar ---------------------------------------------------------------

ScheduleAppBar::ScheduleAppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scheduleAppBar"));
    setFixedHeight(kAppBarHeight);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#scheduleAppBar { background: %1; }"
                                 "QToolButton { border: none; background: transparent; border-radius: 24px; }"
                                 "QToolButton:hover, QToolButton:focus { background: rgba(255, 255, 255, 40); }")
                      .arg(primaryName()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(4);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backArrow"));
    m_back->setIcon(appIcon(QStringLiteral("arrow-left"), Qt::white));
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(48, 48);
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFocusPolicy(Qt::TabFocus);
    row->addWidget(m_back);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 500;"));
    row->addWidget(m_title, 1);

    m_saveText = new QPushButton(QString::fromLatin1(kSaveText), this);
    m_saveText->setObjectName(QStringLiteral("saveText"));
    m_saveText->setFlat(true);
    m_saveText->setCursor(Qt::PointingHandCursor);
    m_saveText->setFocusPolicy(Qt::TabFocus);
    m_saveText->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 12px; border: none;"
                                             " background: transparent; padding: 4px; }"));
    row->addWidget(m_saveText);

    m_saveIcon = new QToolButton(this);
    m_saveIcon->setObjectName(QStringLiteral("saveIcon"));
    m_saveIcon->setIcon(appIcon(QStringLiteral("content-save"), Qt::white));
    m_saveIcon->setIconSize(QSize(24, 24));
    m_saveIcon->setFixedSize(48, 48);
    m_saveIcon->setAutoRaise(true);
    m_saveIcon->setToolTip(QString::fromLatin1(kSaveToolTip));
    m_saveIcon->setCursor(Qt::PointingHandCursor);
    m_saveIcon->setFocusPolicy(Qt::TabFocus);
    row->addWidget(m_saveIcon);

    connect(m_back, &QToolButton::clicked, this, &ScheduleAppBar::backPressed);
    connect(m_saveText, &QPushButton::clicked, this, &ScheduleAppBar::savePressed);
    connect(m_saveIcon, &QToolButton::clicked, this, &ScheduleAppBar::savePressed);
}

// ---- Field -----------------------------------------------------------------

ScheduleField::ScheduleField(const QString &name, const QString &label, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 150); font-size: 12px;"));
    column->addWidget(m_label);

    auto *row = m_row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("fieldEdit"));
    m_edit->setMinimumHeight(36);
    m_edit->setStyleSheet(QStringLiteral(
        "QLineEdit { font-size: 16px; border: none; border-bottom: 1px solid rgba(0, 0, 0, 97);"
        " background: transparent; padding: 2px 0px; }"
        "QLineEdit:focus { border-bottom: 2px solid %1; }"
        "QLineEdit:disabled, QLineEdit[usable=\"false\"] { color: rgba(0, 0, 0, 97); }")
                              .arg(primaryName()));
    row->addWidget(m_edit, 1);
    column->addLayout(row);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    m_error->hide();
    column->addWidget(m_error);
}

void ScheduleField::setText(const QString &text)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void ScheduleField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QString ScheduleField::error() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void ScheduleField::makeTappable(const QString &iconName)
{
    m_tappable = true;
    m_edit->setReadOnly(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty())
        m_edit->addAction(appIcon(iconName, CalendarApp::kPrimaryColor), QLineEdit::TrailingPosition);
    openPickerOnTap(m_edit, [this] {
        if (m_usable)
            Q_EMIT tapped();
    });
}

void ScheduleField::setMenu(const QString &toolTip, const QStringList &items)
{
    m_items = items;
    m_edit->setReadOnly(true);
    if (!m_button) {
        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("menuButton"));
        m_button->setIcon(appIcon(QStringLiteral("menu-down"), QColor(0, 0, 0, 138)));
        m_button->setIconSize(QSize(24, 24));
        m_button->setFixedSize(40, 40);
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_row->addWidget(m_button);
        connect(m_button, &QToolButton::clicked, this, &ScheduleField::openMenu);
    }
    m_button->setToolTip(toolTip);
}

void ScheduleField::setUsable(bool usable)
{
    m_usable = usable;
    m_edit->setProperty("usable", usable);
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
    m_edit->setCursor(usable && m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ScheduleField::openMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("fieldMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < m_items.size(); ++i) {
        QAction *action = menu->addAction(m_items.at(i));
        connect(action, &QAction::triggered, this, [this, i] { Q_EMIT chosen(i); });
    }
    menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

QWidget *scheduleFormColumn(QWidget *page, QVBoxLayout **layout)
{
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#formScroll, QWidget#formColumn { background: white; }"));
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("formColumn"));
    auto *inner = new QVBoxLayout(column);
    inner->setContentsMargins(16, 12, 16, 16);
    inner->setSpacing(8);
    scroll->setWidget(column);
    *layout = inner;
    return scroll;
}

// ---- Pickers ---------------------------------------------------------------

void showSchedulesDatePicker(QWidget *context, const QString &heading, const QDate &initial, const QDate &first,
                             const QDate &last, std::function<void(const QDate &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleDatePicker"));
    dialog->content()->addWidget(pickerHeading(heading));
    QCalendarWidget *calendar = frenchCalendar(initial, first, last);
    dialog->content()->addWidget(calendar);
    addPickerButtons(dialog, [calendar, onConfirm] { onConfirm(calendar->selectedDate()); });
    dialog->open(calendar);
}

void showSchedulesTimePicker(QWidget *context, const QTime &initial, std::function<void(const QTime &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleTimePicker"));
    QTimeEdit *edit = frenchTimeEdit(initial);
    dialog->content()->addWidget(edit);
    addPickerButtons(dialog, [edit, onConfirm] { onConfirm(edit->time()); });
    dialog->open(edit);
}

void showSchedulesDateTimePicker(QWidget *context, const QDateTime &initial, const QDate &first, const QDate &last,
                                 std::function<void(const QDateTime &)> onConfirm)
{
    auto *dialog = new OverlayDialog(context);
    dialog->setObjectName(QStringLiteral("scheduleDateTimePicker"));
    QCalendarWidget *calendar = frenchCalendar(initial.date(), first, last);
    dialog->content()->addWidget(calendar);
    QTimeEdit *edit = frenchTimeEdit(initial.time());
    dialog->content()->addWidget(edit);
    addPickerButtons(dialog, [calendar, edit, onConfirm] {
        onConfirm(QDateTime(calendar->selectedDate(), edit->time()));
    });
    dialog->open(calendar);
}
