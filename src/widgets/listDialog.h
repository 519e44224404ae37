#pragma once

// The list dialog and its parts: the modal dialog with a centred title, a close
// icon at its top right, a content area that its owner builds and builds again
// while it is open, and a row of buttons; the rows it lists (a leading element,
// lines of text, a trailing button), the round status avatar, the menu of a row
// and the busy indicator.
//
// The dialog is drawn inside the window (an OverlayDialog): a tap outside it,
// the close icon and the back action close it without running anything.

#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <functional>

class QLabel;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

// ---- Icons ---------------------------------------------------------------

// Glyphs of the Material Design Icons font that the dialogs and menus draw (the
// status items' own stand in messaging/statusLabels.h).
namespace ListIcons {
inline constexpr char32_t close = 0xF156;
inline constexpr char32_t magnify = 0xF349;
inline constexpr char32_t dotsVertical = 0xF1D9;
inline constexpr char32_t cellphone = 0xF11C;
inline constexpr char32_t message = 0xF361;
inline constexpr char32_t email = 0xF1EE;
inline constexpr char32_t navigation = 0xF390;
inline constexpr char32_t accountBox = 0xF006;
inline constexpr char32_t paw = 0xF3E9;
inline constexpr char32_t trash = 0xF1C0;
} // namespace ListIcons

// The icon font (Material Design Icons) at a pixel size.
QFont iconFont(int pixelSize);
// The glyph drawn in `color`, `size` pixels square; a null icon when the icon
// font is not installed (the menus then show their labels alone).
QIcon glyphIcon(char32_t glyph, const QColor &color, int size = 24);

// The program's primary colour, in which the list dialogs write their buttons and icons.
inline const QColor kListPrimary = QColor(0xFF800080);

// ---- The dialog ----------------------------------------------------------

class ListDialog : public OverlayDialog
{
    Q_OBJECT
public:
    // Builds the content into `content` (rows, fields, indicators) and shows or
    // hides what it adds. Widgets kept from one build to the next may be added
    // again: they stay; the widgets of the previous build that are not added
    // again are deleted.
    using ContentBuilder = std::function<void(QVBoxLayout *content)>;

    ListDialog(QWidget *context, const QString &title);

    void setContentBuilder(ContentBuilder builder);
    // Builds the content again (the first build happens at open()).
    void redraw();
    // Opens the dialog with its content built.
    void openWithContent(QWidget *focus = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }
    QWidget *contentArea() const { return m_contentArea; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The widgets of the content, in order (tests and owners).
    QList<QWidget *> contentWidgets() const;

private:
    QLabel *m_title;
    QToolButton *m_close;
    QScrollArea *m_scroll;
    QWidget *m_contentArea;
    QVBoxLayout *m_contentLayout;
    ContentBuilder m_builder;
};

// ---- Rows ----------------------------------------------------------------

// One row of a list: an optional leading element, lines of text one under the
// other, an optional trailing element. A click (or Enter, Space) on the row
// outside its buttons emits tapped().
class ListTile : public QFrame
{
    Q_OBJECT
public:
    explicit ListTile(QWidget *parent = nullptr);

    void setLeading(QWidget *leading);
    void setTrailing(QWidget *trailing);

    enum class Role { Title, Subtitle };
    enum TextFlag { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };
    // A line (or several, "\n" separated) of plain text, word-wrapped.
    QLabel *addText(const QString &text, Role role, int flags = Plain);
    QLabel *addTitle(const QString &text) { return addText(text, Role::Title); }
    QLabel *addSubtitle(const QString &text) { return addText(text, Role::Subtitle); }
    // A subtitle line of a bold label followed by a text that wraps beside it; the
    // label is left out when `label` is empty.
    QLabel *addLabelledSubtitle(const QString &label, const QString &text);

    QWidget *leading() const { return m_leading; }
    QWidget *trailing() const { return m_trailing; }
    // The text of every line, in order (tests).
    QStringList texts() const;

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_texts;
    QWidget *m_leading = nullptr;
    QWidget *m_trailing = nullptr;
    bool m_pressed = false;
};

// The round avatar of a row: filled with a colour, one white letter in it.
class ListAvatar : public QAbstractButton
{
    Q_OBJECT
public:
    ListAvatar(const QColor &color, const QString &letter, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    QString letter() const { return m_letter; }
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_letter;
};

// The close icon of a dialog's top right, with the tooltip "Fermer".
QToolButton *makeCloseButton(QWidget *parent = nullptr);

// The round "more" button of a row, with the tooltip "Afficher menu".
QToolButton *makeMoreButton(QWidget *parent = nullptr);

inline constexpr auto kShowMenuToolTip = "Afficher menu";

// ---- Menus ---------------------------------------------------------------

struct ListMenuItem
{
    QString key;     // what the menu hands back
    QString label;   // what it shows
    QIcon icon;
    bool enabled = true;
};

// Shows the items in a menu under `anchor` (at its right edge when
// `alignRight`). Choosing an enabled item closes the menu, then calls `chosen`
// with its key; closing it otherwise calls nothing. The menu is a child of
// `anchor` named "listMenu" and is deleted once closed.
QMenu *popupListMenu(QWidget *anchor, const QList<ListMenuItem> &items,
                     std::function<void(const QString &key)> chosen, bool alignRight = false);

// The contact items that every row menu of the lists starts with, in their
// order, with their keys: "Appeler" ("appeler", always enabled), "SMS" ("sms",
// with a cell number), "courriel" ("courriel", with an e-mail address),
// "Itinéraire" ("itineraire", with an address), "Client" ("ficheClient") and
// "Fiche animal" ("ficheAnimal"), both always enabled.
QList<ListMenuItem> contactMenuItems(bool hasCellNumber, bool hasEmail, bool hasAddress);

// Hides and deletes the rows that still exist, then empties the list.
void clearListRows(QList<QPointer<QWidget>> &rows);

// ---- Long lists ----------------------------------------------------------

// Each row of a list is a widget of its own: a list shows at most what a user
// reads, and says on its last row how many it left out. The most rows of a
// list of records, and the most suggestions of a text field or search.
inline constexpr qsizetype kMostListRows = 300;
inline constexpr qsizetype kMostSuggestions = 50;

// How many of `count` rows are shown.
inline qsizetype shownRowCount(qsizetype count, qsizetype most = kMostListRows)
{
    return std::min(count, most);
}
// "… et 1 autre, non affiché" / "… et 1 234 autres, non affichés".
QString leftOutRowsText(qsizetype leftOut);
// The last row of a list that left `leftOut` rows out: a label named
// "leftOutRow", hidden until the list shows it. Nothing when none was.
QWidget *leftOutRow(qsizetype leftOut, QWidget *parent = nullptr);

// ---- Busy indicator ------------------------------------------------------

// A small turning arc, shown while a search runs.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
};
