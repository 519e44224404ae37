#pragma once

// The app bar of every editor: purple, at the left the back arrow, then the
// title, at the right the text button "enreg." and the save icon with the
// tooltip "ENREGISTRER". The arrow asks to leave (backRequested), both save
// buttons ask to save (saveRequested). A click on a save button takes no focus:
// the save reads the form as the user left it.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

class EditorAppBar : public QWidget
{
    Q_OBJECT
public:
    // How the bar is drawn.
    // - Palette: the style's own sizes on the purple palette, its height that of
    //   its buttons. Named "appBar", "backButton", "title", "saveButton" and
    //   "saveIconButton".
    // - Wide: 56 pixels high, round 48-pixel buttons, the back arrow's tooltip
    //   "Retour", the title 16 pixels after the arrow in 20 pixels, "enreg." in
    //   15 pixels; a lighter tint under the pointer and a stronger one while
    //   pressed.
    // - WideFlat: as Wide, but the title's text 22 pixels after the arrow, and
    //   one stronger tint under the pointer on the round buttons only.
    // - Compact: as Wide, but the title 4 pixels after the arrow, "enreg." in 12
    //   pixels, 4 pixels between the buttons and 8 after the save icon, no
    //   tooltip on the arrow, the stronger tint also on the button holding the
    //   focus.
    // Wide, WideFlat and Compact are named "appBar", "backArrow", "title",
    // "saveText" and "saveIcon".
    enum class Look { Palette, Wide, WideFlat, Compact };

    EditorAppBar(const QString &title, Look look, QWidget *parent = nullptr);

    QToolButton *backArrow() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *saveTextButton() const { return m_saveText; }
    QToolButton *saveIconButton() const { return m_saveIcon; }

    // Puts `widget` between the back arrow and the title.
    void addBeforeTitle(QWidget *widget);

Q_SIGNALS:
    void backRequested();
    void saveRequested();

private:
    void buildPalette();
    void buildStyled(Look look);

    QHBoxLayout *m_row;
    QToolButton *m_back;
    QLabel *m_title;
    QPushButton *m_saveText;
    QToolButton *m_saveIcon;
};

// A round button of a purple bar: a white icon of 24 pixels in 48, raised under
// the pointer, with its tooltip and the pointing hand.
QToolButton *roundBarButton(const QString &icon, const QString &toolTip, const QString &name, QWidget *parent);
