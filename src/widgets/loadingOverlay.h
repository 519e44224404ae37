#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;

// A layer with a circular progress indicator over the widget it covers. While
// it is on and shown it takes every tap and key.
//
// The overlay keeps its own on/off state: it may be turned on or off while the
// widget it covers is hidden (a tab not shown, a screen under another one), and
// it shows with that widget as long as it is on. It holds the keyboard focus
// only while it is on and shown and, when it ends, gives it back where it was,
// else to the first field of its page; no other control takes it on the way.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Look {
        Dimmed,    // the editors' forms: dimmed (black at opacity 0.4), indicator in 0xFF800080
        HalfWhite, // the sign-in, the start screen, the calendar: white at opacity 0.5
        Clear,     // a list waiting for a newer answer: the indicator alone, in 0xFF800080
    };

    explicit LoadingOverlay(QWidget *covered, Look look = Look::Dimmed);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    Look look() const { return m_look; }
    // A line under the indicator (how far a long wait has come); empty shows none.
    void setMessage(const QString &message);
    QString message() const { return m_message; }

    static constexpr double kDimmedOpacity = 0.4;
    static constexpr double kHalfWhiteOpacity = 0.5;
    static constexpr QRgb kIndicatorColour = 0xFF800080;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void takeFocus();
    void giveFocusBack();
    // Whether the focus, as the overlay ends, is its own or no control's.
    bool holdsIdleFocus() const;
    bool takesFocusBack(const QWidget *widget) const;
    QWidget *firstField() const;
    static constexpr int kRingPen = 4; // the indicator's line width
    // Where the indicator turns.
    QRectF ringRect() const;

    Look m_look;
    bool m_active = false;
    QTimer *m_spin;
    int m_angle = 0;
    QPointer<QWidget> m_previousFocus;
    QString m_message;
};
