#pragma once

#include <QStringView>

#include <array>

// One row of the diacritics table: the plain base text and every character
// that folds to it.
struct DiacriticsRow
{
    const char16_t *base;
    const char16_t *letters;
};

// The diacritics table that removeAccent (utils.h) folds with, in its order.
extern const std::array<DiacriticsRow, 86> defaultDiacriticsRemovalap;
