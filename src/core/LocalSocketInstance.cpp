#include "core/LocalSocketInstance.h"

#include "platform/FilePath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zorvy {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "zorvy.instance")

const char SocketName[] = "zorvy.socket";
const char LockName[] = "zorvy.lock";

bool fitsSocketAddress(const QByteArray &folder)
{
    return folder.size() + 1 + qsizetype(sizeof SocketName)
        <= qsizetype(sizeof(sockaddr_un::sun_path));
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

bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    return descriptor >= 0
        && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
}

QByteArray frame(const QByteArray &payload)
{
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

} // namespace

LocalSocketInstance::LocalSocketInstance(QObject *parent)
    : SingleInstance(parent)
{ }

// The server is closed (its socket file removed) before the lock goes, so a later start never
// finds the lock free and a socket of ours still present.
LocalSocketInstance::~LocalSocketInstance()
{
    delete m_server;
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
    // Holding the lock, any socket file here was left by a player that is gone.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &LocalSocketInstance::acceptConnections);
    if (!m_server->listen(path)) {
        runAlone(QStringLiteral("it cannot listen on %1 (%2)").arg(path, m_server->errorString()));
        return true;
    }
    // The folder already keeps others out; this closes the socket itself as well.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return true;
}

// One connection: its bytes decoded as they come, and the clock it must complete messages by.
class LocalSocketInstance::Peer : public QObject
{
public:
    explicit Peer(QLocalSocket *connection)
        : socket(connection)
    {
        socket->setParent(this);
        idle.setSingleShot(true);
    }

    QLocalSocket *socket;
    InstanceMessageDecoder decoder;
    QTimer idle;
    bool reading = false;
    bool ending = false;
    bool warned = false;
};

void LocalSocketInstance::runAlone(const QString &reason)
{
    qCWarning(lcInstance).noquote() << reason + QStringLiteral("; running alone");
    m_aloneReason = reason;
}

void LocalSocketInstance::acceptConnections()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!peerIsSameUser(socket->socketDescriptor())) {
            qCWarning(lcInstance) << "refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The oldest has had its time; a start handing over now must not wait behind it.
        if (m_peers.size() >= size_t(MaxConnections)) {
            qCWarning(lcInstance) << "too many connections; ended the oldest";
            Peer *oldest = m_peers.front();
            forget(oldest);
            oldest->socket->abort();
        }
        auto *peer = new Peer(socket);
        peer->setParent(this);
        m_peers.push_back(peer);
        socket->setReadBufferSize(MaxMessageSize);
        connect(socket, &QLocalSocket::disconnected, peer, [this, peer] { forget(peer); });
        connect(socket, &QLocalSocket::readyRead, peer, [this, peer] { readMessages(peer); });
        // A peer held back by its unread answers goes on once it reads them.
        connect(socket, &QLocalSocket::bytesWritten, peer, [this, peer] { readMessages(peer); });
        // A peer that stalls, or drips its bytes, is dropped; others are served meanwhile.
        connect(&peer->idle, &QTimer::timeout, peer, [this, peer] {
            forget(peer);
            peer->socket->abort();
        });
        peer->idle.start(m_idleMs);
        readMessages(peer);
    }
}

void LocalSocketInstance::forget(Peer *peer)
{
    const auto found = std::find(m_peers.begin(), m_peers.end(), peer);
    if (found == m_peers.end())
        return;
    m_peers.erase(found);
    peer->idle.stop();
    peer->deleteLater();
}

void LocalSocketInstance::readMessages(Peer *peer)
{
    // Writing an answer may report bytes written at once: the loop below goes on by itself.
    if (peer->reading)
        return;
    peer->reading = true;
    QLocalSocket *socket = peer->socket;
    while (!peer->ending && socket->bytesToWrite() <= MaxUnreadAnswers) {
        const InstanceMessage message = peer->decoder.next();
        if (message.kind == InstanceMessage::Kind::Incomplete) {
            if (socket->bytesAvailable() == 0)
                break;
            peer->decoder.feed(socket->read(peer->decoder.room()));
            continue;
        }
        if (message.kind == InstanceMessage::Kind::Oversized) {
            qCWarning(lcInstance) << "dropped an oversized message; ended its connection";
            // Closed once the answers to the messages before it are out; nothing more is read.
            peer->ending = true;
            socket->disconnectFromServer();
            break;
        }
        take(peer, message);
        peer->idle.start(m_idleMs);
    }
    peer->reading = false;
}

// Each message is answered as it is taken, and passed on later, from the event loop: a receiver
// may show a message box, whose event loop must not run inside this socket's read handler (the
// socket may go meanwhile). Queued calls keep their order, so the messages do too.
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
    peer->socket->write(answer);
    peer->socket->flush();

    switch (message.kind) {
    case Kind::Path:
        QMetaObject::invokeMethod(
            this, [this, path = pathFromBytes(message.path)] { Q_EMIT instanceFile(path); },
            Qt::QueuedConnection);
        break;
    case Kind::Command:
        if (message.name == "status")
            break;
        QMetaObject::invokeMethod(
            this,
            [this, command = QString::fromLatin1(message.name),
                path = pathFromBytes(message.argument)] { Q_EMIT instanceCommand(command, path); },
            Qt::QueuedConnection);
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

bool LocalSocketInstance::connectToRunning(
    QLocalSocket &socket, const QDeadlineTimer &deadline) const
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    // The running instance may hold the lock a moment before it listens: keep trying.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(qMin<qint64>(deadline.remainingTime(), 1000))))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            qCWarning(lcInstance) << "the running instance does not answer on" << path;
            return false;
        }
        QThread::msleep(20);
    }
    if (!peerIsSameUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "the instance socket belongs to another user";
        return false;
    }
    return true;
}

bool LocalSocketInstance::deliver(const QByteArray &messages, int count, bool framedAnswers,
    QByteArray *reply, const char *what) const
{
    if (count == 0)
        return true;
    const QDeadlineTimer deadline(m_timeoutMs);
    QLocalSocket socket;
    if (!connectToRunning(socket, deadline))
        return false;
    socket.write(messages);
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
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
            qCWarning(lcInstance) << "the running instance did not take all" << what;
            return false;
        }
        received += socket.readAll();
    }
    socket.disconnectFromServer();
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
