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
constexpr int IdleConnectionMs = 10000;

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

// Names of commands: lower-case letters and "-", as the command line's options.
bool isCommandName(const QByteArray &name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-';
    });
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
        qCWarning(lcInstance) << "no private folder for the instance socket; running alone";
        return true;
    }
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(LockName));
    // Never stale by age: a lock is given up only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        qCWarning(lcInstance) << "cannot take the instance lock; running alone";
        return true;
    }

    const QString path = folder + QLatin1Char('/') + QLatin1String(SocketName);
    // Holding the lock, any socket file here was left by a player that is gone.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &LocalSocketInstance::acceptConnections);
    if (!m_server->listen(path)) {
        qCWarning(lcInstance) << "cannot listen on" << path << m_server->errorString();
        return true;
    }
    // The folder already keeps others out; this closes the socket itself as well.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return true;
}

void LocalSocketInstance::acceptConnections()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            qCWarning(lcInstance) << "refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A sender that stalls mid-message is dropped; others are served meanwhile.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(IdleConnectionMs);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start();
            readMessages(socket);
        });
        readMessages(socket);
    }
}

void LocalSocketInstance::readMessages(QLocalSocket *socket)
{
    while (socket->bytesAvailable() >= 4) {
        char header[4];
        socket->peek(header, 4);
        const quint32 length = qFromBigEndian<quint32>(header);
        if (length > MaxMessageSize) {
            qCWarning(lcInstance) << "dropped an oversized message of" << length << "bytes";
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (socket->bytesAvailable() < 4 + qint64(length))
            return;
        socket->skip(4);
        const QByteArray payload = socket->read(length);
        if (payload.startsWith('\0')) {
            takeCommand(socket, payload);
            continue;
        }
        socket->write(&Acknowledge, 1);
        socket->flush();
        // File names hold no zero byte and are never empty: such a message names no file.
        if (payload.isEmpty() || payload.contains('\0'))
            continue;
        // Taken later, from the event loop: a receiver may show a message box, whose event loop
        // must not run inside this socket's read handler (the socket may go meanwhile). Queued
        // calls keep their order, so the paths do too.
        QMetaObject::invokeMethod(
            this, [this, path = pathFromBytes(payload)] { Q_EMIT instanceFile(path); },
            Qt::QueuedConnection);
    }
}

void LocalSocketInstance::takeCommand(QLocalSocket *socket, const QByteArray &payload)
{
    const QByteArray body = payload.mid(1);
    const qsizetype split = body.indexOf('\0');
    const QByteArray name = split < 0 ? body : body.left(split);
    const QByteArray argument = split < 0 ? QByteArray() : body.mid(split + 1);
    const bool valid = isCommandName(name) && !argument.contains('\0');
    const bool status = valid && name == "status";
    QByteArray answer = status && m_statusReply ? m_statusReply() : QByteArray();
    answer.truncate(MaxMessageSize);
    socket->write(QByteArray(1, Acknowledge) + frame(answer));
    socket->flush();
    if (!valid) {
        qCWarning(lcInstance) << "ignored a malformed command";
        return;
    }
    if (status)
        return;
    // Taken from the event loop in their turn among the files, as the files are.
    QMetaObject::invokeMethod(
        this,
        [this, command = QString::fromLatin1(name), path = pathFromBytes(argument)] {
            Q_EMIT instanceCommand(command, path);
        },
        Qt::QueuedConnection);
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
    if (count == 0)
        return true;
    const QDeadlineTimer deadline(m_timeoutMs);
    QLocalSocket socket;
    if (!connectToRunning(socket, deadline))
        return false;
    socket.write(messages);
    QByteArray received;
    for (int answered = 0; answered < count;) {
        // Each answer: the acknowledgement, then a framed text.
        if (received.size() >= 5) {
            const quint32 length = qFromBigEndian<quint32>(received.constData() + 1);
            if (received.at(0) != Acknowledge || length > MaxMessageSize) {
                qCWarning(lcInstance) << "the running instance answered out of turn";
                return false;
            }
            if (received.size() >= 5 + qsizetype(length)) {
                if (reply)
                    *reply += received.mid(5, length);
                received.remove(0, 5 + length);
                ++answered;
                continue;
            }
        }
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
            qCWarning(lcInstance) << "the running instance did not take all commands";
            return false;
        }
        received += socket.readAll();
    }
    socket.disconnectFromServer();
    return true;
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
    if (count == 0)
        return true;

    const QDeadlineTimer deadline(m_timeoutMs);
    QLocalSocket socket;
    if (!connectToRunning(socket, deadline))
        return false;
    socket.write(messages);
    int acknowledged = 0;
    while (acknowledged < count) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
            qCWarning(lcInstance) << "the running instance did not take all files";
            return false;
        }
        acknowledged += int(socket.readAll().count(Acknowledge));
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace zorvy
