#pragma once

// The labels and glyphs of the status changes and of the receipt, which the
// calendar's menus, the stacked-entry dialog's menus and the client editor's
// appointment menus all show: each menu takes its items from the one table below,
// so that a status has the same picture wherever it is offered. A label is also
// the key of its action: the status rules compare the chosen item's label with
// these texts exactly, line breaks and leading blanks included.

#include <QList>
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

// The question asked before an appointment is deleted (its status set to 99),
// from the calendar, the stacked-entry dialog or the client editor.
inline constexpr auto kDeleteAppointmentTitle = "Suppression du RDV";
inline constexpr auto kDeleteAppointmentQuestion = "Êtes-vous sûr(e) de vouloir supprimer ce RDV?";

// Their glyphs in the icon font (Material Design Icons).
namespace MenuGlyph {
inline constexpr char32_t deleteForever = 0xF5E8;
inline constexpr char32_t check = 0xF12C;
// The checkered flag, which stands for the salon app's own "Client arrivé" glyph.
inline constexpr char32_t clientArrived = 0xF23C; // flag-checkered
inline constexpr char32_t smsFailed = 0xF362;     // message-alert
inline constexpr char32_t clear = 0xF156;         // close
inline constexpr char32_t book = 0xF0BA;
inline constexpr char32_t voicemail = 0xF57D;
inline constexpr char32_t message = 0xF361;
inline constexpr char32_t receipt = 0xF449;
} // namespace MenuGlyph

// One item of the status menus: the key its menu hands back, its label and its glyph.
struct StatusMenuItem
{
    QString key;
    QString label;
    char32_t glyph = 0;

    // The label as the list menus show it, on one line: its words with one
    // blank between them.
    QString oneLine() const { return label.simplified(); }
};

// The one table of the status items and of the receipt item.
namespace StatusMenu {
inline const StatusMenuItem confirmer{QStringLiteral("confirmer"), MenuLabel::confirmer, MenuGlyph::check};
inline const StatusMenuItem annuler{QStringLiteral("annuler"), MenuLabel::annuler, MenuGlyph::deleteForever};
inline const StatusMenuItem smsConfirmation{QStringLiteral("smsConfirmation"), MenuLabel::smsConf,
                                            MenuGlyph::smsFailed};
inline const StatusMenuItem clientArrive{QStringLiteral("clientArrive"), MenuLabel::clientArrive,
                                         MenuGlyph::clientArrived};
inline const StatusMenuItem noShow{QStringLiteral("noShow"), MenuLabel::noShow, MenuGlyph::clear};
inline const StatusMenuItem inscrit{QStringLiteral("inscrit"), MenuLabel::inscrit, MenuGlyph::book};
inline const StatusMenuItem msgLaisse{QStringLiteral("msgLaisse"), MenuLabel::msgLaisse, MenuGlyph::voicemail};
inline const StatusMenuItem soinsTermines{QStringLiteral("soinsTermines"), MenuLabel::soinsTermines,
                                          MenuGlyph::message};
inline const StatusMenuItem recu{QStringLiteral("recu"), MenuLabel::envoyerRecu, MenuGlyph::receipt};

// Every item of the table.
inline const QList<StatusMenuItem> all{confirmer, annuler, smsConfirmation, clientArrive, noShow,
                                       inscrit,   msgLaisse, soinsTermines, recu};
} // namespace StatusMenu
