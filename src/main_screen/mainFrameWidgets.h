#pragma once

// The widgets of the main screen's frame: the badge of an icon, the drawer that
// slides in from the left, a row of the drawer, the listener of pointer-downs
// over the calendar, the legend dialog, and the widgets the frame keeps
// (MainFrameWidgets).

#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMovie;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
class BackDispatcher;

// The frame's colours.
namespace FrameColours {
inline const QColor primary = QColor::fromRgba(0xFF800080);   // app bars, titles
inline const QColor accent = QColor::fromRgba(0xFF39C9BB);    // current item, previous and next
inline const QColor button = QColor::fromRgba(0xFF94004A);    // refresh and add buttons
inline const QColor error = QColor::fromRgba(0xFFF44336);     // refresh after a failed load
inline const QColor hint = QColor::fromRgba(0xFFE0E0E0);      // hints of the search fields
inline const QColor inactive = QColor::fromRgba(0x8A000000);  // bottom-bar items not shown
inline const QColor drawerIcon = QColor::fromRgba(0x8A000000);
} // namespace FrameColours

// A popup menu of the frame (the groomers, the views, the four lists), named
// `name`, its entries 48 pixels high.
QMenu *menuOf(QWidget *parent, const QString &name);

// A small badge at the top end of another widget: a red dot, or a number in
// white digits on red. It slides in over 0.3 seconds when it appears and lets
// every click through to the widget beneath.
class IconBadge : public QWidget
{
    Q_OBJECT
public:
    explicit IconBadge(QWidget *host);

    // Shown or hidden; a text of "" draws a dot.
    void setBadge(bool shown, const QString &text = QString());
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
    QSize badgeSize() const;

    QWidget *m_host;
    QString m_text;
    bool m_shown = false;
    qreal m_slide = 1; // 0: just appearing, 1: in place
    QVariantAnimation *m_animation;
};

// One row of the drawer: a leading icon, a title, an optional trailing control.
// A click on the row (not on its trailing control) runs its action; a long press
// does nothing more.
class DrawerTile : public QAbstractButton
{
    Q_OBJECT
public:
    DrawerTile(const QIcon &icon, const QString &title, QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QHBoxLayout *row() const { return m_row; }
    void setTitle(const QString &title);
    void setLeadingIcon(const QIcon &icon);
    // Puts `widget` at the end of the row.
    void setTrailing(QWidget *widget);
    QWidget *trailing() const { return m_trailing; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    QLabel *m_icon;
    QLabel *m_title;
    QWidget *m_trailing = nullptr;
};

// The drawer: a dark veil over the screen and a panel at its left holding a
// vertical list. A tap on the veil or the back action closes it; the entries do not.
class MainDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit MainDrawer(QWidget *screen);
    ~MainDrawer() override;

    static constexpr int kPanelWidth = 304;

    QVBoxLayout *entries() const { return m_entries; }
    QWidget *panel() const { return m_panel; }
    void open();
    void close();
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void openedChanged(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QWidget *m_panel;
    QScrollArea *m_scroll;
    QVBoxLayout *m_entries;
    QVariantAnimation *m_slide;
    qreal m_progress = 0; // 0 closed, 1 open
    bool m_open = false;
    bool m_pressedOnVeil = false;
    int m_backHandler = 0;
    QPointer<BackDispatcher> m_dispatcher;
};

// Calls back with the global position of every mouse press on a widget or on
// any widget inside it, those added later included.
class PointerListener : public QObject
{
    Q_OBJECT
public:
    PointerListener(QWidget *watched, std::function<void(const QPoint &globalPosition)> onPress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    std::function<void(const QPoint &)> m_onPress;
};

// The legend: an alert that slides in from the top and that only its button
// closes (a tap beside it does nothing).
class LegendDialog : public OverlayDialog
{
    Q_OBJECT
public:
    explicit LegendDialog(QWidget *context);
    void open();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The widgets of the main screen's frame, kept by the screen and updated by its redraw.
struct MainFrameWidgets
{
    // Sections: the app bar, the body and the bottom bar, in a column.
    QStackedWidget *appBar = nullptr;
    QWidget *calendarAppBar = nullptr;
    QWidget *listAppBar = nullptr;
    QStackedWidget *body = nullptr;
    QWidget *emptyBody = nullptr;
    QWidget *bottomBar = nullptr;

    // The calendar app bar.
    QToolButton *drawerButton = nullptr;
    IconBadge *drawerBadge = nullptr;
    QToolButton *groomerMenuButton = nullptr;
    QMenu *groomerMenu = nullptr;
    QStringList groomerMenuLabels; // the labels and ids the menu was built with
    QStringList groomerMenuIds;
    QLabel *groomerName = nullptr;
    QToolButton *showGroomersButton = nullptr;
    QToolButton *clientPickerButton = nullptr;
    QToolButton *previousWeekButton = nullptr;
    QToolButton *jumpToDateButton = nullptr;
    QToolButton *nextWeekButton = nullptr;
    QToolButton *viewMenuButton = nullptr;
    QMenu *viewMenu = nullptr;

    // The list app bar: the seven search fields, each with its "Effacer".
    static constexpr int kSearchFields = 7;
    QStackedWidget *searchFieldStack = nullptr;
    std::array<QWidget *, kSearchFields> searchRows{};
    std::array<QLineEdit *, kSearchFields> searchFields{};
    std::array<QToolButton *, kSearchFields> clearButtons{};

    // The bottom bar: six items, the sixth with the menu of the four lists.
    std::array<QToolButton *, 6> bottomItems{};
    std::array<QIcon, 6> bottomIcons{};
    std::array<QIcon, 6> bottomIconsCurrent{};
    QMenu *subListMenu = nullptr;

    // Floating buttons.
    QWidget *floatingButtons = nullptr;
    QToolButton *addButton = nullptr;
    QWidget *previousNextRow = nullptr;
    QToolButton *previousButton = nullptr;
    QToolButton *nextButton = nullptr;
    QMovie *loadingMovie = nullptr;
    int refreshLook = -1; // the look drawn last
    int bottomCurrent = -1; // the bottom bar's item drawn as current

    // The drawer.
    MainDrawer *drawer = nullptr;
    QWidget *header = nullptr;
    QPushButton *supportButton = nullptr;
    DrawerTile *facturesTile = nullptr;
    IconBadge *facturesBadge = nullptr;
    DrawerTile *parametresTile = nullptr;
    DrawerTile *exportTile = nullptr;
    DrawerTile *legendeTile = nullptr;
    DrawerTile *updateTile = nullptr;
    IconBadge *updateBadge = nullptr;
    DrawerTile *optionsTile = nullptr;
    QLabel *optionsArrow = nullptr;
    QWidget *optionsBox = nullptr;
    DrawerTile *fontSizeTile = nullptr;
    DrawerTile *cellHeightTile = nullptr;
    DrawerTile *automaticHeightTile = nullptr;
    DrawerTile *fitToScreenTile = nullptr;
    QCheckBox *infoAbregeBox = nullptr;
    QCheckBox *groupDayBox = nullptr;
    QCheckBox *groupWeekBox = nullptr;
    DrawerTile *mapTile = nullptr;
    QMenu *mapMenu = nullptr;
    DrawerTile *logoutTile = nullptr;

    PointerListener *pointerListener = nullptr;
    bool landscape = false; // the orientation of the last redraw
    bool redrawing = false;
    bool redrawAgain = false;
};
