/*
 * Routes SIGTERM, SIGHUP and SIGINT into the Qt event loop. The constructor makes a socket pair
 * and installs onTerminationSignal, which only writes the signal number as one byte to one end. A
 * QSocketNotifier on the other end calls readPending, which emits requested for each byte it
 * reads. The destructor puts back the handlers saved in g_previous.
 */
#include "platform/terminationSignals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QVarLengthArray>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// [0]: written by the handler, [1]: read by the event loop.
int g_pipe[2] = {-1, -1};
// The handlers found before installation, one per entry of kSignals, which the destructor
// restores.
struct sigaction g_previous[std::size(kSignals)];

// Makes only async-signal-safe calls. errno is saved and restored because write may change it
// under the code the signal interrupted.
extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Non-blocking: a flood of signals drops bytes, never hangs the handler.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &number, 1);
    errno = savedErrno;
}

bool makeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1;
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    // The socket pair belongs to the whole process, so a second object stays inactive and its
    // m_notifier stays null.
    if (g_pipe[0] != -1) {
        qWarning("termination signals: already handled by another object");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning("termination signals: no socket pair (%s); they end the program at once", std::strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    makeNonBlocking(g_pipe[0]);
    makeNonBlocking(g_pipe[1]);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the program was started to ignore (nohup, a background job)
        // stays ignored.
        if (g_previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    // An object that returned early from its constructor installed nothing, so it leaves the
    // active object's handlers and sockets alone.
    if (!m_notifier)
        return;
    // Restores the handlers before the sockets close, so no handler can write to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

void TerminationSignals::readPending()
{
#ifdef Q_OS_UNIX
    // Everything waiting is read first: a receiver may end this object.
    QVarLengthArray<unsigned char, 64> received;
    unsigned char numbers[64];
    ssize_t count;
    // On the non-blocking socket, read returns -1 once nothing is left, so the loop never waits.
    while ((count = ::read(g_pipe[1], numbers, sizeof numbers)) > 0)
        received.append(numbers, count);
    const QPointer<TerminationSignals> self(this);
    for (const unsigned char number : received) {
        if (!self)
            return;
        Q_EMIT requested(number);
    }
#endif
}
