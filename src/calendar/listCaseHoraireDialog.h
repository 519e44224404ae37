#pragma once

#include "calendar/mainScreenContext.h"

class ListDialog;

// The appointments of a stacked entry: the list dialog of a tapped group entry
// (listDialogMode 777) or cancellation stack (888), one row per appointment with
// its status and contact menus. It owns the list dialog, which the waiting list
// shows its rows in too: writes listDialogRows and listDialogRedraw.
class ListCaseHoraireDialog : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // `ids` is the entry's entryIdList, `date` its service date.
    void fillListCaseHoraireDialog(const QString &ids, const QString &date, int listDialogMode);
    // Shows the list dialog titled `title` over listDialogRows (the mode is not used).
    void openListCaseHorairePage(QWidget *context, const QString &title, int mode);
    // One row of the list dialog: its appointment, its position and the mode.
    QWidget *getListTileCaseHoraire(const CaseHoraire &record, int index, int listDialogMode);
    // The list dialog over other rows (the waiting list's), one row replaced, closing.
    void showListDialog(const QString &title, const QList<QPointer<QWidget>> &rows);
    void replaceListDialogRow(int index, QWidget *row);
    void closeListDialog();
    // The list dialog while it is open (tests).
    ListDialog *listDialog() const;

private:
    void onListCaseHoraireStatusItem(const CaseHoraire &record, int index, int listDialogMode, const QString &key);
    void setListCaseHoraireStatus(CaseHoraire record, int index, int listDialogMode, const QString &code);
    void onListCaseHoraireContactItem(const CaseHoraire &record, const QString &key);
    void onListCaseHoraireTapped(const CaseHoraire &record);
    void clearOverlayAndRedraw();

    QPointer<ListDialog> m_listDialog;
};
