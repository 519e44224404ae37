#pragma once

#include "calendar/mainScreenContext.h"

#include <QHash>

class NotificationBar;
struct NotificationText;

// Clipboard: copy, cut and paste of an entry. Writes clipboardMode,
// clipboardIds, clipboardRecord and clipboardBar.
//
// "Copier" / "Couper" of an entry menu put the pressed entry (pressedEntry and
// menuRecord) in the clipboard and show the clipboard bar; `menu` is the menu
// the item was chosen in (Appointment, Group, ClientGroup or Unavailability).
// "Coller" of any menu, the cell menu's included, is pasteClipboard: the paste at
// lastTappedDate for cellEmployeeId; an empty clipboard toasts "Aucun RDV dans le
// presse-papier", except from the unavailability menu, where it does nothing.
// Before anything is pasted the clipboard's records are read again: one that
// another desk cancelled, removed, or moved from where the clipboard shows it is
// said, nothing is sent, and the bar shows the records as they are stored.
class Clipboard : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void copyToClipboard(CalendarMenuKind menu, bool cut);
    void pasteClipboard(CalendarMenuKind menu);
    void showBarCopierColler(QWidget *context, const QList<NotificationText> &content);
    void dismissBarCopierColler();
    void clearPressePapier();
    // The paste of appointments (ids each followed by ";") or of one slot at a
    // service date, an "HH:mm" time and a groomer.
    void pasteCaseHoraire(const QString &ids, const QString &date, const QString &time,
                          const QString &idToiletteur);
    void pasteCaseNA(const QString &idCaseHoraire, const QString &date, const QString &time,
                     const QString &idToiletteur);
    NotificationBar *clipboardBar() const;
    // The entry lists changed: the clipboard holds its records as the calendar now
    // holds them (a paste's source day and groomer, a cancellation), and its bar
    // says so.
    void followClipboardEntry();

private:
    // What was copied: the menu it came from, a cut or a copy, the entry's kind.
    struct Copied
    {
        CalendarMenuKind menu{};
        bool cut = false;
        QString typeCase;
        // The entry's own text (a group's or a slot's summary), as last seen.
        QString entryText;
        // The records as the clipboard shows them, by id (a group's as far as known).
        QHash<QString, CaseHoraire> records;
    };
    // The bar's content for what the clipboard holds now.
    QList<NotificationText> barContent() const;
    void updateBar();
    // The records read again before a paste: true when each is where the clipboard
    // shows it and not cancelled; otherwise the user is told, and the clipboard
    // takes the records as stored.
    bool pasteMayGo(const QHash<QString, CaseHoraire> &stored);
    Copied m_copied;
};
