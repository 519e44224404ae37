#pragma once

// The system's requests that the program end: SIGTERM (kill, a logout without
// a session manager), SIGHUP (the terminal went away) and SIGINT (Ctrl+C in
// the terminal). While an object of this class lives, they no longer end the
// process at once: each one is handed to the event loop as `requested`, and
// the program decides how to end (the window's close, which asks the editors
// first). A signal the program was started to ignore (nohup's SIGHUP, SIGINT
// in a background job) stays ignored. The previous handlers come back when the
// object goes.
//
//     auto *route = new TerminationSignals(this);
//     connect(route, &TerminationSignals::requested, window, &QWidget::close);
//
// The handler only writes the signal's number to a socket pair (what a signal
// handler may safely do); a QSocketNotifier reads it in the event loop. One
// object at a time: the handlers are the process's.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are in place (false where the platform has no such
    // signals, or the socket pair could not be made).
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // One per signal received, in the event loop.
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
