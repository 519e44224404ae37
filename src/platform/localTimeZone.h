#pragma once

// Local wall-clock times are made and compared through the C library. Where
// no time zone is named (TZ unset), glibc checks /etc/localtime on the disk
// again at every conversion, which makes a calendar of thousands of entries
// several times slower to build. This names the system's own zone once, at
// start-up, in the form glibc and Qt both read as "the system's zone": the
// times stay the same, the disk is read once. A zone changed on the system
// while the program runs is taken at the next start.
//
// Does nothing where TZ is already set or on systems without /etc/localtime.
void pinSystemTimeZone();
