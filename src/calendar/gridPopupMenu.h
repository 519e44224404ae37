#pragma once

// The calendar's popup menu: a grid of items, each an icon above a short label,
// on a coloured card shown over the window next to a small anchor rectangle (the
// place where the pointer went down). Choosing an item closes the menu and hands
// the item to the owner; a tap or a drag anywhere outside the card, or the back
// action, closes it and runs nothing. At most one menu is open in a window.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class BackDispatcher;
class QGridLayout;
class QToolButton;

struct GridPopupMenuItem
{
    // Also the key of the item's action: compared exactly, line breaks and
    // leading blanks included. "" is an empty place of the grid.
    QString label;
    QIcon icon;
};


class GridPopupMenu : public QWidget
{
    Q_OBJECT
public:
    using ClickCallback = std::function<void(const GridPopupMenuItem &item)>;

    // Shows the menu over the window of `context`, anchored on `anchor` (global
    // coordinates): the card sits below the anchor, or above it when there is no
    // room below, inside the window. The items fill rows of `maxColumns` from left
    // to right. `onClick` receives the chosen item after the menu has closed;
    // `onDismiss` runs when it closes without a choice; `onStateChanged` is told
    // when the menu is shown (true) and hidden (false). A menu already open in the
    // window is closed first. Returns null when `context` is null.
    static GridPopupMenu *showMenu(QWidget *context, const QList<GridPopupMenuItem> &items,
                                   const QColor &background, int maxColumns, const QRect &anchor,
                                   ClickCallback onClick, std::function<void()> onDismiss = {},
                                   std::function<void(bool shown)> onStateChanged = {});
    // The menu open in the window of `widget`, or null.
    static GridPopupMenu *openMenu(const QWidget *widget);

    const QList<GridPopupMenuItem> &items() const { return m_items; }
    QColor background() const { return m_background; }
    int maxColumns() const { return m_maxColumns; }
    int columnCount() const;
    int rowCount() const;
    // The buttons of the items, in item order.
    QList<QToolButton *> itemButtons() const { return m_buttons; }
    QWidget *card() const { return m_card; }
    QRect anchor() const { return m_anchor; }
    bool isOpen() const { return m_open; }

    // Chooses the item at `index` as a click on it does.
    void choose(int index);
    // Closes without a choice.
    void dismiss();

    // The label colour and size, and the icon colour and size of the items.
    static constexpr int kLabelPixelSize = 9;
    static constexpr int kIconSize = 24;

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    GridPopupMenu(QWidget *window, const QList<GridPopupMenuItem> &items, const QColor &background,
                  int maxColumns, const QRect &anchor);
    void place();
    void close(bool chosen, int index);

    QList<GridPopupMenuItem> m_items;
    QColor m_background;
    int m_maxColumns;
    QRect m_anchor;
    QWidget *m_card;
    QGridLayout *m_grid;
    QList<QToolButton *> m_buttons;
    ClickCallback m_onClick;
    std::function<void()> m_onDismiss;
    std::function<void(bool)> m_onStateChanged;
    bool m_open = false;
    bool m_below = true;
    int m_backHandler = 0;
    QPointer<BackDispatcher> m_dispatcher;
};
