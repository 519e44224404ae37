#pragma once

// The program's style: Fusion, with icon buttons drawn the way the screens need
// them. A flat (auto-raise) tool button under the pointer or pressed shows a
// translucent round highlight over its own background, white on a dark bar and
// black on a light one, so that its icon stays visible; Fusion would paint a
// light button panel there, which hides a white icon. A button whose menu has
// closed while the pointer is elsewhere loses its highlight.

#include <QColor>
#include <QProxyStyle>
#include <QString>

// The theme's colours, which the shell sets in the palette and the screens draw with.
inline const QColor kThemePrimaryColor = QColor::fromRgba(0xFF800080);
inline const QColor kThemeAccentColor = QColor::fromRgba(0xFF39C9BB);
// What a read-only field is filled with, so that it does not look editable:
// drawn so by the style, and by the rule below where a style sheet draws the field.
inline const QColor kReadOnlyFieldColour = QColor(0xEE, 0xEE, 0xEE);
QString readOnlyFieldRule();

class AppStyle : public QProxyStyle
{
public:
    // Over Fusion.
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The colour a widget is drawn on: the first of it and its parents that paints
// its own background.
QColor backgroundBehind(const QWidget *widget);
