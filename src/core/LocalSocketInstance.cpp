#include "core/LocalSocketInstance.h"

#include "platform/FilePath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

namespace zorvy {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "zorvy.instance")

const char SocketName[] = "zorvy.socket";
const char LockName[] = "zorvy.lock";
// Starts waiting to be accepted; a start finding it full tries again until its deadline.
constexpr int Backlog = 50;
// After accept() fails for want of descriptors or memory, the pause before it is tried again.
constexpr int AcceptRetryMs = 100;
constexpr size_t ChunkSize = 16 * 1024;

bool fitsSocketAddress(const QByteArray &folder)
{
    return folder.size() + 1 + qsizetype(sizeof SocketName)
        <= qsizetype(sizeof(sockaddr_un::sun_path));
}

sockaddr_un socketAddress(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::copy_n(path.constData(), std::min(size_t(path.size()), sizeof address.sun_path - 1),
        address.sun_path);
    return address;
}

const sockaddr *asSocketAddress(const sockaddr_un &address)
{
    return reinterpret_cast<const sockaddr *>(&address);
}

// A folder is private when it is a real folder (not a link), ours, and closed to everyone else.
// Where tighten is set, a folder of ours that others may enter is closed first.
bool isPrivateFolder(const QByteArray &folder, bool tighten)
{
    struct stat st;
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return tighten && ::chmod(folder.constData(), 0700) == 0;
}

bool peerIsSameUser(int descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    return descriptor >= 0
        && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
}

// Neither waits: -1 with errno EAGAIN when the socket has no room or no bytes now. A peer that
// has gone makes send() fail with EPIPE, never raise SIGPIPE.
ssize_t sendSome(int descriptor, const char *bytes, size_t size)
{
    for (;;) {
        const ssize_t sent = ::send(descriptor, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0 || errno != EINTR)
            return sent;
    }
}

ssize_t receiveSome(int descriptor, char *bytes, size_t size)
{
    for (;;) {
        const ssize_t received = ::recv(descriptor, bytes, size, MSG_DONTWAIT);
        if (received >= 0 || errno != EINTR)
            return received;
    }
}

QByteArray frame(const QByteArray &payload)
{
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

} // namespace

// One connection: its bytes decoded as they come, the answers the socket has not taken yet,
// and the clock it must complete messages by.
class LocalSocketInstance::Peer : public QObject
{
public:
    explicit Peer(UniqueFd connection, QObject *parent)
        : QObject(parent)
        , fd(std::move(connection))
        , reader(fd.get(), QSocketNotifier::Read)
        , writer(fd.get(), QSocketNotifier::Write)
    {
        writer.setEnabled(false);
        idle.setSingleShot(true);
    }

    // Declared first, so the notifiers on it are gone before it closes.
    UniqueFd fd;
    QSocketNotifier reader;
    QSocketNotifier writer; // enabled while answers wait for room in the socket
    InstanceMessageDecoder decoder;
    QByteArray answers;
    QTimer idle;
    bool ending = false; // nothing more is read; the connection closes once the answers are out
    bool warned = false;
};

LocalSocketInstance::LocalSocketInstance(QObject *parent)
    : SingleInstance(parent)
{ }

// The socket file is removed before the lock goes, so a later start never finds the lock free
// and a socket of ours still present.
LocalSocketInstance::~LocalSocketInstance()
{
    stopListening();
}

QString LocalSocketInstance::socketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && fitsSocketAddress(runtime) && isPrivateFolder(runtime, false))
        return QFile::decodeName(runtime);

    const QByteArray fallback
        = QFile::encodeName(QDir::tempPath()) + "/zorvy-" + QByteArray::number(::geteuid());
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!fitsSocketAddress(fallback) || !isPrivateFolder(fallback, true))
        return {};
    return QFile::decodeName(fallback);
}

QString LocalSocketInstance::socketPath()
{
    const QString folder = socketFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(SocketName);
}

bool LocalSocketInstance::playerRuns()
{
    const QString folder = socketFolder();
    if (folder.isEmpty())
        return false;
    const QLockFile lock(folder + QLatin1Char('/') + QLatin1String(LockName));
    qint64 pid = 0;
    QString host;
    QString application;
    // A lock whose process is gone was left by a player that crashed.
    return lock.getLockInfo(&pid, &host, &application) && pid > 0
        && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

bool LocalSocketInstance::tryBecomePrimary()
{
    const QString folder = socketFolder();
    if (folder.isEmpty()) {
        runAlone(QStringLiteral("there is no private folder for the instance socket"));
        return true;
    }
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(LockName));
    // Never stale by age: a lock is given up only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        runAlone(QStringLiteral("the instance lock in %1 cannot be taken").arg(folder));
        return true;
    }

    const QString path = folder + QLatin1Char('/') + QLatin1String(SocketName);
    const QString error = listen(QFile::encodeName(path));
    if (!error.isEmpty())
        runAlone(QStringLiteral("it cannot listen on %1 (%2)").arg(path, error));
    return true;
}

QString LocalSocketInstance::listen(const QByteArray &path)
{
    // Holding the lock, any socket file here was left by a player that is gone.
    ::unlink(path.constData());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un address = socketAddress(path);
    if (!fd.isValid() || ::bind(fd.get(), asSocketAddress(address), sizeof address) != 0)
        return qt_error_string(errno);
    // The folder already keeps others out; this closes the socket itself as well, before
    // anyone can connect.
    ::chmod(path.constData(), 0600);
    if (::listen(fd.get(), Backlog) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        return qt_error_string(error);
    }
    m_listener = std::move(fd);
    m_socketFile = path;
    m_accepting = new QSocketNotifier(m_listener.get(), QSocketNotifier::Read, this);
    connect(
        m_accepting, &QSocketNotifier::activated, this, &LocalSocketInstance::acceptConnections);
    return {};
}

void LocalSocketInstance::stopListening()
{
    delete m_accepting;
    m_accepting = nullptr;
    if (!m_listener.isValid())
        return;
    m_listener.reset();
    ::unlink(m_socketFile.constData());
}

void LocalSocketInstance::runAlone(const QString &reason)
{
    qCWarning(lcInstance).noquote() << reason + QStringLiteral("; running alone");
    m_aloneReason = reason;
}

void LocalSocketInstance::acceptConnections()
{
    while (m_listener.isValid()) {
        UniqueFd connection(
            ::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection.isValid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN)
                return;
            // Out of descriptors or memory: the connection stays queued, and trying again at
            // once would only spin.
            qCWarning(lcInstance) << "cannot accept a connection:" << qt_error_string(errno);
            m_accepting->setEnabled(false);
            QTimer::singleShot(AcceptRetryMs, this, [this] {
                if (m_accepting)
                    m_accepting->setEnabled(true);
            });
            return;
        }
        if (!peerIsSameUser(connection.get())) {
            qCWarning(lcInstance) << "refused a connection from another user";
            continue;
        }
        // The oldest has had its time; a start handing over now must not wait behind it.
        if (m_peers.size() >= size_t(MaxConnections)) {
            qCWarning(lcInstance) << "too many connections; ended the oldest";
            end(m_peers.front());
        }
        auto *peer = new Peer(std::move(connection), this);
        m_peers.push_back(peer);
        connect(
            &peer->reader, &QSocketNotifier::activated, peer, [this, peer] { readMessages(peer); });
        // A peer held back by its unread answers goes on once they are out.
        connect(&peer->writer, &QSocketNotifier::activated, peer, [this, peer] {
            writeAnswers(peer);
            readMessages(peer);
        });
        // A peer that stalls, or drips its bytes, is dropped; others are served meanwhile.
        connect(&peer->idle, &QTimer::timeout, peer, [this, peer] { end(peer); });
        peer->idle.start(m_idleMs);
        readMessages(peer);
    }
}

// Closes the connection at once, whatever it still holds. The peer object goes later: the
// caller may be one of its own handlers.
void LocalSocketInstance::end(Peer *peer)
{
    const auto found = std::find(m_peers.begin(), m_peers.end(), peer);
    if (found == m_peers.end())
        return;
    m_peers.erase(found);
    peer->reader.setEnabled(false);
    peer->writer.setEnabled(false);
    peer->idle.stop();
    peer->fd.reset();
    peer->deleteLater();
}

void LocalSocketInstance::readMessages(Peer *peer)
{
    while (peer->fd.isValid() && !peer->ending && peer->answers.size() <= MaxUnreadAnswers) {
        const InstanceMessage message = peer->decoder.next();
        if (message.kind == InstanceMessage::Kind::Incomplete) {
            // No more than one message is ever taken off the socket ahead of its answer.
            char bytes[ChunkSize];
            const ssize_t received = receiveSome(
                peer->fd.get(), bytes, std::min(sizeof bytes, size_t(peer->decoder.room())));
            if (received > 0) {
                peer->decoder.feed(QByteArrayView(bytes, received));
                continue;
            }
            if (received < 0 && errno == EAGAIN) {
                peer->reader.setEnabled(true);
                return;
            }
            if (received < 0) {
                end(peer);
                return;
            }
            // The peer is done sending; what it sent is all taken, and may still be answered.
            peer->ending = true;
            break;
        }
        if (message.kind == InstanceMessage::Kind::Oversized) {
            qCWarning(lcInstance) << "dropped an oversized message; ended its connection";
            // Closed once the answers to the messages before it are out; nothing more is read.
            peer->ending = true;
            break;
        }
        take(peer, message);
        peer->idle.start(m_idleMs);
    }
    if (!peer->fd.isValid())
        return;
    // Ending, or held back by its unread answers: read again only once they are out.
    peer->reader.setEnabled(false);
    if (peer->ending)
        writeAnswers(peer);
}

void LocalSocketInstance::writeAnswers(Peer *peer)
{
    while (peer->fd.isValid() && !peer->answers.isEmpty()) {
        const ssize_t sent
            = sendSome(peer->fd.get(), peer->answers.constData(), size_t(peer->answers.size()));
        if (sent < 0 && errno == EAGAIN) {
            peer->writer.setEnabled(true);
            return;
        }
        if (sent < 0) {
            end(peer);
            return;
        }
        peer->answers.remove(0, sent);
    }
    if (!peer->fd.isValid())
        return;
    peer->writer.setEnabled(false);
    if (peer->ending)
        end(peer);
}

// Each message is answered as it is taken, and passed on later, from the event loop: a receiver
// may show a message box, whose event loop must not run inside this socket's read handler (the
// socket may go meanwhile).
void LocalSocketInstance::take(Peer *peer, const InstanceMessage &message)
{
    using Kind = InstanceMessage::Kind;
    QByteArray answer(1, Acknowledge);
    if (message.kind == Kind::Command || message.kind == Kind::BadCommand) {
        const bool status = message.kind == Kind::Command && message.name == "status";
        QByteArray text = status && m_statusReply ? m_statusReply() : QByteArray();
        text.truncate(MaxMessageSize);
        answer += frame(text);
    }
    peer->answers += answer;
    writeAnswers(peer);

    switch (message.kind) {
    case Kind::Path:
        m_taken.push_back({QString(), pathFromBytes(message.path)});
        passOnLater();
        break;
    case Kind::Command:
        if (message.name == "status")
            break;
        m_taken.push_back({QString::fromLatin1(message.name), pathFromBytes(message.argument)});
        passOnLater();
        break;
    case Kind::BadCommand:
        // Once a connection: a peer that sends nothing else must not flood the log.
        if (!peer->warned)
            qCWarning(lcInstance) << "ignored a malformed command";
        peer->warned = true;
        break;
    case Kind::NotAPath:
    case Kind::Incomplete:
    case Kind::Oversized:
        break;
    }
}

// One message a call, the call for the next posted before this one's receiver runs. A receiver
// that opens an event loop of its own (a message box) gets the next message there; a call
// posted before that loop started would wait in it until something else woke it (so Qt's GLib
// event dispatcher does).
void LocalSocketInstance::passOn()
{
    m_passOnPosted = false;
    if (m_taken.empty())
        return;
    const Taken message = std::move(m_taken.front());
    m_taken.pop_front();
    passOnLater();
    if (message.command.isEmpty())
        Q_EMIT instanceFile(message.argument);
    else
        Q_EMIT instanceCommand(message.command, message.argument);
}

void LocalSocketInstance::passOnLater()
{
    if (m_passOnPosted || m_taken.empty())
        return;
    m_passOnPosted = true;
    QMetaObject::invokeMethod(this, &LocalSocketInstance::passOn, Qt::QueuedConnection);
}

QByteArray LocalSocketInstance::commandMessage(const RemoteCommand &command)
{
    const QByteArray name = command.name.toLatin1();
    const QByteArray argument = pathToBytes(command.argument);
    if (!isCommandName(name) || argument.contains('\0'))
        return {};
    QByteArray message = '\0' + name;
    if (!argument.isEmpty())
        message += '\0' + argument;
    return quint32(message.size()) <= MaxMessageSize ? message : QByteArray();
}

UniqueFd LocalSocketInstance::connectToRunning(const QDeadlineTimer &deadline) const
{
    const QString path = socketPath();
    if (path.isEmpty())
        return {};
    const sockaddr_un address = socketAddress(QFile::encodeName(path));
    // The running instance may hold the lock a moment before it listens, or have a full
    // backlog: keep trying.
    for (;;) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd.isValid()) {
            qCWarning(lcInstance) << "cannot make a socket:" << qt_error_string(errno);
            return {};
        }
        if (::connect(fd.get(), asSocketAddress(address), sizeof address) == 0) {
            if (!peerIsSameUser(fd.get())) {
                qCWarning(lcInstance) << "the instance socket belongs to another user";
                return {};
            }
            return fd;
        }
        if (deadline.hasExpired()) {
            qCWarning(lcInstance) << "the running instance does not answer on" << path;
            return {};
        }
        QThread::msleep(20);
    }
}

bool LocalSocketInstance::deliver(const QByteArray &messages, int count, bool framedAnswers,
    QByteArray *reply, const char *what) const
{
    if (count == 0)
        return true;
    const QDeadlineTimer deadline(m_timeoutMs);
    const UniqueFd fd = connectToRunning(deadline);
    if (!fd.isValid())
        return false;
    qsizetype sent = 0;
    QByteArray received;
    for (int answered = 0; answered < count;) {
        // Each answer: the acknowledgement, then, for commands, a framed text.
        const qsizetype header = framedAnswers ? 5 : 1;
        if (received.size() >= header) {
            const quint32 length
                = framedAnswers ? qFromBigEndian<quint32>(received.constData() + 1) : 0;
            if (received.at(0) != Acknowledge || length > MaxMessageSize) {
                qCWarning(lcInstance) << "the running instance answered out of turn";
                return false;
            }
            if (received.size() >= header + qsizetype(length)) {
                if (reply)
                    *reply += received.mid(header, length);
                received.remove(0, header + length);
                ++answered;
                continue;
            }
        }
        // Answers are read while the messages go out: the running instance stops reading from
        // a peer that leaves its answers unread.
        pollfd ready {fd.get(), POLLIN, 0};
        if (sent < messages.size())
            ready.events |= POLLOUT;
        const int polled = ::poll(&ready, 1,
            int(std::min<qint64>(std::max<qint64>(deadline.remainingTime(), -1), INT_MAX)));
        if (polled < 0 && errno == EINTR)
            continue;
        bool broken = polled <= 0;
        if (!broken && (ready.revents & POLLOUT)) {
            const ssize_t written
                = sendSome(fd.get(), messages.constData() + sent, size_t(messages.size() - sent));
            if (written >= 0)
                sent += written;
            else
                broken = errno != EAGAIN;
        }
        if (!broken && (ready.revents & (POLLIN | POLLHUP | POLLERR))) {
            char bytes[ChunkSize];
            const ssize_t read = receiveSome(fd.get(), bytes, sizeof bytes);
            if (read > 0)
                received.append(bytes, read);
            else
                broken = read == 0 || errno != EAGAIN;
        }
        if (broken) {
            qCWarning(lcInstance) << "the running instance did not take all" << what;
            return false;
        }
    }
    return true;
}

bool LocalSocketInstance::sendCommands(const QList<RemoteCommand> &commands, QByteArray *reply)
{
    QByteArray messages;
    int count = 0;
    for (const RemoteCommand &command : commands) {
        const QByteArray message = commandMessage(command);
        if (message.isEmpty()) {
            qCWarning(lcInstance) << "command cannot be handed over, skipped:" << command.name;
            continue;
        }
        messages += frame(message);
        ++count;
    }
    return deliver(messages, count, true, reply, "commands");
}

bool LocalSocketInstance::sendArguments(const QStringList &arguments)
{
    QByteArray messages;
    int count = 0;
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QByteArray path = pathToBytes(absolutePath(argument));
        if (quint32(path.size()) > MaxMessageSize) {
            qCWarning(lcInstance) << "argument too long to hand over, skipped";
            continue;
        }
        messages += frame(path);
        ++count;
    }
    return deliver(messages, count, false, nullptr, "files");
}

} // namespace zorvy
