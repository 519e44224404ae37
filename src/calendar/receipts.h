#pragma once

#include "calendar/mainScreenContext.h"

#include <QPointer>

class NotificationBar;
struct SmtpConfig;

// Receipts: the receipt dialog of an appointment, its preview in the documents
// folder and its e-mail to the client. Reads paramApp; writes no state.
class Receipts : public MainScreenPart
{
public:
    using MainScreenPart::MainScreenPart;

    void envoyerRecu(const CaseHoraire &record);
    void writeDataAndOpenFile(const QString &fileName, const QString &text);
    // Tests: the mail account of receipts instead of the settings' (nullptr restores it).
    static void setReceiptSmtpConfigForTests(const SmtpConfig *config);

private:
    // The line that says a receipt's e-mail waits for the server, shown or dismissed.
    void showSending(QWidget *host, const QString &to, bool sending);

    QPointer<NotificationBar> m_sendingBar;
};
