#pragma once

// The rules of the appointment actions that change something on the web service
// without an editor: the status codes, the text messages (who sends them and how
// their texts are filled) and the reminder modes, and the status and text items
// of the group menus. No drawing here: the main screen runs the exchanges.

#include "records/paramAppInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// ---- Status codes sent as "idStatut" -------------------------------------

namespace AppointmentStatus {
inline const QString registered = QStringLiteral("1");       // "Inscrit"
inline const QString smsConfirmationSent = QStringLiteral("2"); // "Sms conf."
inline const QString confirmed = QStringLiteral("3");        // "Confirmer"
inline const QString noShow = QStringLiteral("4");           // "No show"
inline const QString messageLeft = QStringLiteral("5");      // "Msg laissé"
inline const QString clientArrived = QStringLiteral("7");    // "Client\narrivé"
inline const QString careFinished = QStringLiteral("8");     // "  Soins\nterminés"
inline const QString cancelled = QStringLiteral("99");       // "Annuler", after "Suppression du RDV"
} // namespace AppointmentStatus

// The status an appointment menu's item sends, by the item's key ("confirmer",
// "annuler", "smsConfirmation", "clientArrive", "noShow", "inscrit", "msgLaisse",
// "soinsTermines"); "" for the items that send none.
QString statusCodeOfKey(const QString &key);

// ---- Text messages -------------------------------------------------------

// The three texts the salon sends its clients.
enum class SmsItem { Confirmation, SoinsTermines, Rappel };
// Who sends a text: the web service ("insertSendSms.php") or the device's SMS link.
enum class SmsRoute { WebService, Device };

// The "type" of a text handed to the web service: "1", "7" and "6".
QString smsType(SmsItem item);

// Confirmation and care-finished texts go through the device for an "autonome"
// account and through the web service for every other; the reminder goes through
// the web service for an "admin" account only. An account type not known yet
// counts as any other type.
SmsRoute smsRoute(const std::optional<QString> &typeCompte, SmsItem item);

// The animal text of a group's message.
inline const QString kGroupAnimalText = QStringLiteral("vos animaux");

// The salon's text of the item ("msgConfirmation", "msgTermine", "msgRappel")
// filled for the route:
// - confirmation, web service: "vNomSalon" the salon's name, "vNomAnimal" the
//   animal, "vRDV" the day as "EEEE d MMMM" (fr_CA) + "\n" + the "HH:mm" start + "\n";
// - confirmation, device: "vNomAnimal", and "vRDV" the day and start as
//   "EEEE, d MMMM HH:mm" (fr_CA); "vNomSalon" stays as written;
// - care finished and reminder, both routes: "vNomAnimal" only.
// Each placeholder of the salon's text is replaced where it stands; a value is
// never searched again, so an animal named "vRDV" stays "vRDV".
// Nothing when the parameters lack the text, or when the confirmation's day
// (`dateJour`, a service date) cannot be read. `webDayPrefix` goes before the
// day of the web service's confirmation (the client editor writes "Le ").
std::optional<QString> smsTemplateFill(const ParamAppInfo &param, SmsItem item, SmsRoute route,
                                       const QString &nomAnimal, const std::optional<QString> &dateJour = {},
                                       const std::optional<QString> &hreDebut = {},
                                       const QString &webDayPrefix = QString());

// ---- Reminders -----------------------------------------------------------

// The reminder operation's modes: send the reminder, or cancel it.
inline constexpr int kReminderSend = 888;
inline constexpr int kReminderCancel = 777;
// "deltaDate" of "updateAnimalRappel.php": "-365" to cancel, "0" otherwise.
QString reminderDeltaDate(int reminderMode);

// ---- Group menus ---------------------------------------------------------

// A status or text item of a group menu: the question asked first, the status
// sent for every appointment of the group, and the one text that follows.
struct GroupStatusItem
{
    QString title;
    QString confirmText;          // the confirming button; the other is "non"
    QString idStatut;
    std::optional<SmsItem> sms;   // the group's one text, if any
};

inline const QString kGroupQuestion = QStringLiteral("Exécuter pour tous les RDV du groupe?");
inline const QString kGroupCancelText = QStringLiteral("non");

// The item of that exact label ("Annuler", "Confirmer", "Sms conf.", "Client\narrivé",
// "Msg laissé", "No show", "Inscrit", "  Soins\nterminés"); nothing for another label.
std::optional<GroupStatusItem> groupStatusItemFor(const QString &label);

// The appointment ids of a group's entryIdList ("12;13;14;"), in their order. No
// id is empty: the empty text after the last ";", and any other, is left out.
QStringList groupEntryIds(const QString &entryIdList);

// ---- Placeholders --------------------------------------------------------

// Replaces every occurrence of each placeholder in one pass over `text`: where
// several could start at a position, the first of the list wins; an inserted
// value is never searched again.
QString substitutePlaceholders(const QString &text, const QList<std::pair<QString, QString>> &values);

// ---- Texts shown ---------------------------------------------------------

inline const QString kNoCellNumber = QStringLiteral("Cellulaire non spécifié");
inline const QString kMessageSent = QStringLiteral("Message envoyé");
// A text that cannot be filled (parameters not loaded, no text, unreadable day).
inline const QString kMessageUnavailable =
    QStringLiteral("Le message ne peut pas être préparé : paramètres du salon non chargés ou incomplets.");
