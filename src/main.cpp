// Vostrel: the salon's calendar client.
#include "app/calendarApp.h"
#include "app/mainScreenFactory.h"
#include "main_screen/mainCalendar.h"

int main(int argc, char **argv)
{
    // Set before CalendarApp::run, so each main screen asked of the factory is a MainCalendar for
    // the account key given.
    setMainScreenFactory([](const QString &accountKey) { return new MainCalendar(accountKey); });
    return CalendarApp::run(argc, argv);
}
