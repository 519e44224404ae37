#pragma once

// The popup menus of the calendar: for each kind of entry and for an empty cell,
// the items in order (label and icon), the background and the greatest number
// of columns. A label is also the key of its action: the dispatchers compare the
// chosen item's label with these texts exactly, line breaks and leading blanks
// included.

#include "messaging/statusLabels.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

enum class CalendarMenuKind {
    Appointment,    // an appointment ("1" or more)
    Reminder,       // "-98"
    OfferedSlot,    // "-100", a slot the service offers
    Unavailability, // every other negative kind (opening, closing, lunch, day note, ...)
    Group,          // "-2000", appointments of several clients at one time
    ClientGroup,    // "-2001", appointments of one client at one time
    Cell,           // an empty place of the calendar
};

// The labels of the menus (the status changes' own stand in messaging/statusLabels.h).
namespace MenuLabel {
inline const QString nouveauRdv = QStringLiteral("Nouveau\n    RDV");
inline const QString appeler = QStringLiteral("Appeler");
inline const QString sms = QStringLiteral("SMS");
inline const QString courriel = QStringLiteral("courriel");
inline const QString itineraire = QStringLiteral("Itinéraire");
inline const QString ficheClient = QStringLiteral("Fiche client");
inline const QString ficheAnimal = QStringLiteral("Fiche animal");
inline const QString listeAttente = QStringLiteral("  Liste\nattente");
inline const QString copier = QStringLiteral("Copier");
inline const QString couper = QStringLiteral("Couper");
inline const QString coller = QStringLiteral("Coller");
inline const QString envoyerRappel = QStringLiteral("Envoyer\nRappel");
inline const QString annulerRappel = QStringLiteral("Annuler\nRappel");
inline const QString modifier = QStringLiteral("Modifier");
inline const QString supprimer = QStringLiteral("SUPPRIMER");
inline const QString ouvrir = QStringLiteral("Ouvrir");
inline const QString nonDispo = QStringLiteral("Non dispo.");
inline const QString ouvertureFermeture = QStringLiteral("Ouverture\nfermeture");
inline const QString vacances = QStringLiteral("Vacances");
inline const QString jourConge = QStringLiteral("  Jour\nCongé");
inline const QString pause = QStringLiteral("Pause");
inline const QString diner = QStringLiteral("Dîner");
inline const QString horaire = QStringLiteral("Horaire");
inline const QString noteDuJour = QStringLiteral("note du jour");
inline const QString recalculDispos = QStringLiteral("Recalcul\n Dispos");
} // namespace MenuLabel

// The glyphs of the icon font (Material Design Icons) that the menus and the
// bars show (the status changes' own stand in messaging/statusLabels.h).
namespace MenuGlyph {
inline constexpr char32_t add = 0xF415;           // plus
inline constexpr char32_t androidPhone = 0xF11D;  // cellphone-android
inline constexpr char32_t sms = 0xF366;           // message-processing
inline constexpr char32_t email = 0xF1EE;
inline constexpr char32_t navigation = 0xF390;
inline constexpr char32_t contacts = 0xF5D2;      // account-card-details
inline constexpr char32_t animal = 0xF3E9;        // paw
inline constexpr char32_t list = 0xF279;          // format-list-bulleted
inline constexpr char32_t copy = 0xF18F;          // content-copy
inline constexpr char32_t cut = 0xF190;           // content-cut
inline constexpr char32_t paste = 0xF192;         // content-paste
inline constexpr char32_t schedule = 0xF150;      // clock
inline constexpr char32_t openFolder = 0xF256;    // folder-outline
inline constexpr char32_t today = 0xF0F6;         // calendar-today
inline constexpr char32_t doNotDisturb = 0xF376;  // minus-circle
inline constexpr char32_t timer = 0xF51B;
inline constexpr char32_t sun = 0xF5A8;           // white-balance-sunny
inline constexpr char32_t thumbUp = 0xF513;
inline constexpr char32_t freeBreakfast = 0xF176; // coffee
inline constexpr char32_t fastFood = 0xF25A;      // food
inline constexpr char32_t addNote = 0xF39C;       // note-plus
inline constexpr char32_t eventAvailable = 0xF0EF; // calendar-check
inline constexpr char32_t cancel = 0xF159;        // close-circle
} // namespace MenuGlyph

struct CalendarMenuItemLayout
{
    QString label;
    char32_t glyph = 0; // 0: no icon (an empty place)
};

struct CalendarMenuLayout
{
    CalendarMenuKind kind;
    QColor background;
    int maxColumns;
    QList<CalendarMenuItemLayout> items;

    QStringList labels() const;
};

// The menu of that kind.
const CalendarMenuLayout &calendarMenuLayout(CalendarMenuKind kind);

// The menu that a single entry's record kind ("typeCase") gives: an appointment
// for 1 or more, nothing for a money line (0), the reminder, offered-slot or
// unavailability menu for the negative kinds. Nothing for a kind that is not a
// whole number.
std::optional<CalendarMenuKind> singleEntryMenuKind(const QString &typeCase);
// The kind read as a whole number (blanks around ignored); nothing when it is not one.
std::optional<int> wholeNumber(const QString &text);
