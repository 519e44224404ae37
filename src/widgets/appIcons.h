#pragma once

// The program's icons: the SVG files of assets/icons (glyphs of Material Design
// Icons, and our own drawings where that set has none), each drawn in one colour
// at any size.
//
//     button->setIcon(appIcon(QStringLiteral("refresh"), Qt::white));
//     button->setIcon(appFontGlyph(0xE800, Qt::white)); // the animal glyph
//
// The screens name a few glyphs by their code point in the app's icon font;
// appFontGlyph maps each to the icon of the same meaning.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon of that file name (without ".svg") in one colour; a null icon for an
// unknown name.
QIcon appIcon(const QString &name, const QColor &colour);
// The same drawn at `size` logical pixels for a device pixel ratio.
QPixmap appIconPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio = 1);
bool hasAppIcon(const QString &name);

// Code points of the app's icon font named by the screens.
namespace AppGlyph {
inline constexpr char32_t Animal = 0xE800;        // an animal's record, breeds
inline constexpr char32_t Cut = 0xE801;           // care services, "Couper"
inline constexpr char32_t FontSize = 0xF35C;      // "Grandeur police"
inline constexpr char32_t Dog = 0xF6D3;           // the dog species
inline constexpr char32_t Cat = 0xF6BE;           // any other species: the cat
} // namespace AppGlyph

// The icon name standing for a code point of the app's icon font ("" when none).
QString appFontGlyphName(char32_t codePoint);
QIcon appFontGlyph(char32_t codePoint, const QColor &colour);
