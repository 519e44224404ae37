#pragma once

#include "calendar/mainScreenContext.h"
#include "records/attenteInfo.h"

// The waiting list in the list dialog, to book one of its entries at a slot for
// cellEmployeeId. Writes no state: its rows go to the list dialog through the
// context.
class ListAttenteDialog : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void fillListAttenteDialog(const QDateTime &slotDateTime);
    QWidget *getListTileAttenteInfo(const AttenteInfo &record, int index, const QDateTime &slotDateTime);

private:
    void onListAttenteMenuItem(const AttenteInfo &record, int index, const QString &key);
    void onListAttenteTapped(const AttenteInfo &record, const QDateTime &slotDateTime);
    // The row of a deleted entry is blanked; after a deletion of unknown outcome
    // only when the stored waiting list no longer holds the entry.
    void blankRow(int index, const QPointer<QWidget> &row);
    void blankRowIfGone(const QString &idAttente, int index, const QPointer<QWidget> &row);
};
