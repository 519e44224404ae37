// Vostrel: the salon's calendar client.
#include "foundation/calendarApp.h"

int main(int argc, char **argv)
{
    return CalendarApp::run(argc, argv);
}
