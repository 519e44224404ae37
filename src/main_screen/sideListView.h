#pragma once

// The view of the main screen's side lists: one list at a time (clients, breeds,
// care services, waiting list, schedule templates, expenses or receipts), drawn
// as tiles in a vertically scrolling list with free space below the last tile.
// Until a list has its first answer, and after a failed request, it shows a
// centred progress indicator instead; while a newer request of the list shown
// runs, the tiles stay under a transparent barrier with an indicator.
//
// The view only shows: the main screen loads the lists, keeps the newest answer
// and acts on taps (SideLists, sideLists.h).

#include "main_screen/sideListTiles.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <variant>

class QPainter;
class QPushButton;
class QStackedLayout;
class QTimer;

// The circular progress indicator of the lists.
class SideListProgress : public QWidget
{
    Q_OBJECT
public:
    explicit SideListProgress(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
};

// The tiles of the list shown, and one empty row of free space after them.
class SideListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { TileRole = Qt::UserRole + 1, FooterRole };
    static constexpr int kFooterHeight = 91;

    using QAbstractListModel::QAbstractListModel;

    void setTiles(const QList<TileContent> &tiles);
    const QList<TileContent> &tiles() const { return m_tiles; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TileContent> m_tiles;
};

// Draws one tile: avatar or leading column, title, subtitle lines, buttons.
class SideListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The place of a tile's button `button` (its index in TileContent::buttons)
    // inside the tile's rectangle.
    static QRect buttonRect(const QRect &tileRect, const TileContent &tile, int button);
    // The index of the button at `point`, or -1.
    static int buttonAt(const QRect &tileRect, const TileContent &tile, const QPoint &point);
    static int tileHeight(const TileContent &tile);
};

// The list itself: a tap on a tile or on one of its buttons.
class SideListListView : public QListView
{
    Q_OBJECT
public:
    explicit SideListListView(QWidget *parent = nullptr);

Q_SIGNALS:
    void tileTapped(int row);
    void buttonClicked(int row, int button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QPersistentModelIndex m_pressed;
    int m_pressedButton = -1;
};

// The records a list shows, in the order received.
using SideListRecords = std::variant<std::monostate, QList<ClientInfo>, QList<RaceInfo>, QList<SoinsInfo>,
                                     QList<AttenteInfo>, QList<ModeleHoraireInfo>, QList<DepenseInfo>,
                                     QList<CaseHoraire>>;

class SideListView : public QWidget
{
    Q_OBJECT
public:
    enum class Display { Nothing, Indicator, Tiles, TilesPending, Failure };

    explicit SideListView(QWidget *parent = nullptr);

    // A request for `kind` goes out: the indicator when the view does not show
    // that list's tiles yet, else the tiles under the barrier.
    void beginRequest(SideListKind kind);
    // The newest answer of the list: its tiles replace what was shown.
    void showRecords(SideListKind kind, SideListRecords records, const QList<TileContent> &tiles);
    // The newest request of the list failed: its message and "Réessayer".
    void showFailure(SideListKind kind);
    // The list is left: nothing is shown and nothing kept.
    void drop();

    SideListKind kind() const { return m_kind; }
    Display display() const { return m_display; }
    const SideListRecords &records() const { return m_records; }
    template<class T>
    const QList<T> *recordsOf() const { return std::get_if<QList<T>>(&m_records); }

    // For the screen and its tests.
    int tileCount() const { return int(m_model->tiles().size()); }
    const TileContent &tile(int row) const { return m_model->tiles().at(row); }
    SideListListView *listView() const { return m_list; }
    SideListProgress *indicator() const { return m_indicator; }
    QWidget *barrier() const { return m_barrier; }
    // Rectangles in the list view's viewport.
    QRect tileRect(int row) const;
    QRect buttonRect(int row, int button) const;

    QPushButton *retryButton() const { return m_retryButton; }

Q_SIGNALS:
    void tileTapped(int row);
    void buttonClicked(int row, int button);
    // "Réessayer" after a failed load.
    void retryRequested();

private:
    void setDisplay(Display display);

    SideListKind m_kind = SideListKind::None;
    Display m_display = Display::Nothing;
    SideListRecords m_records;
    QStackedLayout *m_stack;
    QWidget *m_indicatorPage;
    SideListProgress *m_indicator;
    SideListListView *m_list;
    SideListModel *m_model;
    QWidget *m_barrier;
    QWidget *m_empty;
    QWidget *m_failurePage;
    QPushButton *m_retryButton;
};

// The icons of the tiles' buttons, of the menu items and of the care-service
// avatars: the program's icon of that name (appIcons.h) when it has one, else the
// same glyph of Debian's Material Design Icons font.
struct SideListIcon
{
    QString name;
    QChar glyph;
};
SideListIcon sideListIcon(TileButtonKind kind);
SideListIcon sideListIcon(TileMenuIcon icon);
SideListIcon sideListIcon(TileGlyph glyph);
QIcon sideListQIcon(const SideListIcon &icon, const QColor &colour);
void drawSideListIcon(QPainter *painter, const QRect &rect, const SideListIcon &icon, const QColor &colour,
                      int size);
