#pragma once

#include "calendar/mainScreenContext.h"

class ListDialog;
struct NotificationText;

// The picker's title, and the tooltip of the app bar's button that opens it.
inline constexpr auto kClientPickerTitle = "Sélectionner un client";

// The client picker ("Sélectionner un client") and the bar of the client chosen
// for the next appointment. Writes clientPickerRows, clientPickerRedraw,
// clientPickerSearch, clientPickerFocus, nextAppointmentClient and
// nextAppointmentClientBar.
class ClientPicker : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    // The picker (the title given is not used).
    void openListClientPage(QWidget *context, const QString &title);
    // The picker's search: "" empties the rows and sends nothing.
    void fillClientDialog(const QString &search);
    QWidget *getListTileClientInfo(const AnimalClientInfo &row);
    // The bar of the client chosen for the next appointment, and its removal
    // (which also forgets the choice).
    void showBarAnimalClient(QWidget *context, const QList<NotificationText> &content);
    void dismissBarAnimalClient();
    // The picker while it is open (tests).
    ListDialog *clientPicker() const;

private:
    void onClientPickerMenuItem(const AnimalClientInfo &row, const QString &key);
    void chooseClientPickerRow(const AnimalClientInfo &row);
    void closeClientPicker();

    QPointer<ListDialog> m_clientPicker;
};
