#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zorvy {

/// One message of the instance socket, decoded from the front of the bytes received so far
/// (the wire format is described at LocalSocketInstance).
struct InstanceMessage
{
    enum class Kind
    {
        Incomplete, ///< more bytes are needed
        Path, ///< a file path: path
        Command, ///< a command: name and argument (empty when it has none)
        NotAPath, ///< empty, or holding a zero byte: acknowledged and ignored
        BadCommand, ///< a command whose name or argument is out of the alphabet: answered
                    ///< as a command and ignored
        Oversized ///< its length is over the limit: the connection ends unheard
    };

    Kind kind = Kind::Incomplete;
    /// Bytes taken from the front; 0 when Incomplete or Oversized.
    qsizetype consumed = 0;
    QByteArray path;
    QByteArray name;
    QByteArray argument;

    /// The message at the front of bytes. Pure: the same bytes always give the same message.
    static InstanceMessage decode(QByteArrayView bytes);
};

/// Takes a connection's bytes as they arrive and yields its messages in order. It never holds
/// more than one whole message (its header and MaxSize bytes): room() says how much it takes.
class InstanceMessageDecoder
{
public:
    static constexpr quint32 MaxSize = 64 * 1024;
    static constexpr qsizetype Capacity = 4 + qsizetype(MaxSize);

    /// How many bytes feed() takes now.
    qsizetype room() const { return Capacity - buffered(); }
    qsizetype buffered() const { return m_bytes.size() - m_start; }
    /// Appends up to room() bytes; the rest is not taken.
    void feed(QByteArrayView bytes);
    /// The next whole message, or Incomplete. Once Oversized, always Oversized.
    InstanceMessage next();

private:
    QByteArray m_bytes;
    qsizetype m_start = 0;
    bool m_oversized = false;
};

/// Names of commands: lower-case letters and "-", as the command line's options.
bool isCommandName(QByteArrayView name);

} // namespace zorvy
