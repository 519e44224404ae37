#pragma once

// The labels and glyphs of the status changes and of the receipt, which the
// calendar's menus and the client editor's appointment menu both show. A label is
// also the key of its action: the status rules compare the chosen item's label
// with these texts exactly, line breaks and leading blanks included.

#include <QString>

namespace MenuLabel {
inline const QString annuler = QStringLiteral("Annuler");
inline const QString confirmer = QStringLiteral("Confirmer");
inline const QString smsConf = QStringLiteral("Sms conf.");
inline const QString clientArrive = QStringLiteral("Client\narrivé");
inline const QString noShow = QStringLiteral("No show");
inline const QString inscrit = QStringLiteral("Inscrit");
inline const QString msgLaisse = QStringLiteral("Msg laissé");
inline const QString soinsTermines = QStringLiteral("  Soins\nterminés");
inline const QString envoyerRecu = QStringLiteral("Envoyer\n   reçu");
} // namespace MenuLabel

// Their glyphs in the icon font (Material Design Icons).
namespace MenuGlyph {
inline constexpr char32_t deleteForever = 0xF5E8;
inline constexpr char32_t check = 0xF12C;
inline constexpr char32_t smsFailed = 0xF362;     // message-alert
inline constexpr char32_t clear = 0xF156;         // close
inline constexpr char32_t book = 0xF0BA;
inline constexpr char32_t voicemail = 0xF57D;
inline constexpr char32_t message = 0xF361;
inline constexpr char32_t receipt = 0xF449;
} // namespace MenuGlyph
