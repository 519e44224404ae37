// Vostrel: the salon's calendar client.
#include "foundation/calendarApp.h"
#include "main_screen/mainCalendar.h"

int main(int argc, char **argv)
{
    CalendarApp::setMainScreenFactory([](const QString &accountKey) { return new MainCalendar(accountKey); });
    return CalendarApp::run(argc, argv);
}
