#pragma once

#include "core/InstanceMessage.h"
#include "core/SingleInstance.h"
#include "core/UniqueFd.h"

#include <QDeadlineTimer>
#include <QLockFile>

#include <deque>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace zorvy {

/// The single-instance rule over a per-user local socket.
///
/// The socket "zorvy.socket" and the lock "zorvy.lock" live in $XDG_RUNTIME_DIR, or, where that
/// is unset or not private, in "zorvy-<uid>" under the temporary folder. The folder must be the
/// user's own and closed to others (0700); the socket is 0600 and both ends check the other's uid.
/// The lock settles simultaneous starts: whoever holds it is the running instance; a lock or a
/// socket left by a crashed player is taken over.
///
/// Wire format: each path is one message, a 32-bit big-endian byte count and that many bytes of
/// the path's file-system encoding; the receiver answers each message with one byte as soon as
/// it has read it, and passes the path on afterwards, from the event loop. A message over
/// 64 KiB ends its connection unheard, once the answers to those before it are out; one holding
/// a zero byte, or empty, is acknowledged and ignored.
///
/// A command is a message whose first byte is zero: then its name (lower-case letters and
/// "-"), and, when it has one, a zero byte and its argument in the path's encoding (which holds
/// no zero byte). Its answer is the acknowledgement, a 32-bit big-endian byte count and that
/// many bytes: the status text for "status", nothing for the others. A player that predates
/// commands acknowledges and ignores them, as it ignores any message holding a zero byte.
///
/// Peers are served as their bytes come, so none waits for another. What one may cost is
/// bounded: MaxConnections at once (a new one ends the oldest), one message being decoded and
/// MaxMessageSize unread bytes each, and while more than MaxUnreadAnswers of its answers wait
/// to be read, nothing more is taken from it. A connection that completes no message for
/// IdleConnectionMs (setIdleTimeout) is ended.
class LocalSocketInstance : public SingleInstance
{
    Q_OBJECT
public:
    static constexpr quint32 MaxMessageSize = InstanceMessageDecoder::MaxSize;
    static constexpr char Acknowledge = 0x06;
    static constexpr int MaxConnections = 32;
    static constexpr qint64 MaxUnreadAnswers = 64 * 1024;
    static constexpr int IdleConnectionMs = 10000;

    explicit LocalSocketInstance(QObject *parent = nullptr);
    ~LocalSocketInstance() override;

    bool tryBecomePrimary() override;
    bool sendArguments(const QStringList &arguments) override;
    bool sendCommands(const QList<RemoteCommand> &commands, QByteArray *reply) override;
    /// The message of a command, or an empty one for a command that cannot be sent (a name
    /// out of the alphabet, an argument that holds a zero byte or is too long).
    static QByteArray commandMessage(const RemoteCommand &command);

    /// Whether a live process holds the instance lock: a player that runs, or one about to
    /// listen. The lock is only read, never taken, so a start that asks this never stands in
    /// the way of a player starting meanwhile.
    static bool playerRuns();

    /// The folder that holds the socket and the lock; empty when no private folder can be had.
    static QString socketFolder();
    static QString socketPath();

    /// How long a second start waits for the running instance (to listen, then to acknowledge).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    /// How long the running instance waits for a peer to complete its next message.
    void setIdleTimeout(int milliseconds) { m_idleMs = milliseconds; }

private:
    class Peer;

    /// Empty when it listens, else why not.
    QString listen(const QByteArray &path);
    void stopListening();
    void acceptConnections();
    void readMessages(Peer *peer);
    void writeAnswers(Peer *peer);
    void take(Peer *peer, const InstanceMessage &message);
    void end(Peer *peer);
    void passOn();
    void passOnLater();
    UniqueFd connectToRunning(const QDeadlineTimer &deadline) const;
    /// Sends the framed messages and waits for count answers (with a framed text each when
    /// framedAnswers), whose texts go to reply.
    bool deliver(const QByteArray &messages, int count, bool framedAnswers, QByteArray *reply,
        const char *what) const;
    void runAlone(const QString &reason);

    std::unique_ptr<QLockFile> m_lock;
    UniqueFd m_listener;
    QSocketNotifier *m_accepting = nullptr;
    QByteArray m_socketFile;
    std::vector<Peer *> m_peers; // the oldest first
    /// Messages taken and not yet passed on: a command, or a file where command is empty.
    struct Taken
    {
        QString command;
        QString argument;
    };
    std::deque<Taken> m_taken;
    bool m_passOnPosted = false;
    int m_timeoutMs = 5000;
    int m_idleMs = IdleConnectionMs;
};

} // namespace zorvy
