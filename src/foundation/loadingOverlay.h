#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;

// A half-transparent white layer (opacity 0.5) with a circular progress
// indicator over the widget it covers. While shown it takes every tap and key.
class LoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget *covered);

    void setActive(bool active);
    bool isActive() const { return isVisible(); }
    // A line under the indicator (how far a long wait has come); empty shows none.
    void setMessage(const QString &message);
    QString message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    static constexpr int kRingPen = 4; // the indicator's line width
    // Where the indicator turns.
    QRectF ringRect() const;

    QTimer *m_spin;
    int m_angle = 0;
    QPointer<QWidget> m_previousFocus;
    QString m_message;
};
