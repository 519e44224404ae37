/*
 * The program's one gate watch, made on first use without a parent.
 */
#include "app/saveGate.h"

SaveGateWatch &SaveGateWatch::instance()
{
    static SaveGateWatch *watch = new SaveGateWatch;
    return *watch;
}
