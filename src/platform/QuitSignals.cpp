/*
 * Turns the handled process signals into quitRequested on the event loop through a pipe. The
 * constructor makes a non-blocking pipe, points writeEnd at its write end, watches the read end
 * with a socket notifier and installs onSignal, which writes one byte per signal. readSignals then
 * drains the pipe and emits once per byte. The destructor restores default handling and clears
 * writeEnd before it closes the pipe, so a late signal never writes to a closed descriptor.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace zorvy {

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler: a signal handler may only call async-signal-safe functions, so it
// hands the signal number to the event loop through a pipe.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signal)
{
    // write can change errno, and the code the signal interrupted may be about to read it.
    const int saved = errno;
    const char number = char(signal);
    if (writeEnd >= 0) [[maybe_unused]]
        const auto written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    // If the pipe can't be made, no handler is installed and the signals keep their default
    // handling. O_NONBLOCK makes a full pipe fail the handler's write instead of blocking in the
    // handler, and it lets the read loop end on an empty pipe.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : Handled)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : Handled)
        ::sigaction(signal, &action, nullptr);
    writeEnd = -1;
    for (int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void QuitSignals::readSignals()
{
    char numbers[16];
    ssize_t count;
    // Reads until the pipe is empty, when read returns -1 on the non-blocking end, so every byte
    // queued since the last activation is emitted.
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT quitRequested(int(numbers[i]));
    }
}

} // namespace zorvy
