/*
 * Decodes the instance socket's messages: a 4-byte big-endian length, then a payload that is a
 * file path, or, when it starts with a zero byte, a command name, optionally followed by a zero
 * byte and an argument. InstanceMessageDecoder keeps a connection's bytes in one buffer with an
 * offset to the first byte not yet taken, and next() decodes from that offset.
 */
#include "core/InstanceMessage.h"

#include <QtEndian>

#include <algorithm>

namespace zorvy {

bool isCommandName(QByteArrayView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-';
    });
}

InstanceMessage InstanceMessage::decode(QByteArrayView bytes)
{
    InstanceMessage message;
    if (bytes.size() < 4)
        return message;
    const quint32 length = qFromBigEndian<quint32>(bytes.data());
    // The limit is checked before waiting for the payload, so an oversized message is refused on
    // its header alone.
    if (length > InstanceMessageDecoder::MaxSize) {
        message.kind = Kind::Oversized;
        return message;
    }
    if (bytes.size() < 4 + qsizetype(length))
        return message;
    message.consumed = 4 + qsizetype(length);
    const QByteArrayView payload = bytes.sliced(4, length);

    if (!payload.startsWith('\0')) {
        // File names hold no zero byte and are never empty: such a message names no file.
        const bool named = !payload.isEmpty() && !payload.contains('\0');
        message.kind = named ? Kind::Path : Kind::NotAPath;
        if (named)
            message.path = payload.toByteArray();
        return message;
    }
    const QByteArrayView body = payload.sliced(1);
    const qsizetype split = body.indexOf('\0');
    const QByteArrayView name = split < 0 ? body : body.first(split);
    // A payload of a zero byte, "play", a zero byte and "/a.mp3" gives the name "play" and the
    // argument "/a.mp3"; a zero byte and "stop" gives an empty argument.
    const QByteArrayView argument = split < 0 ? QByteArrayView() : body.sliced(split + 1);
    if (!isCommandName(name) || argument.contains('\0')) {
        message.kind = Kind::BadCommand;
        return message;
    }
    message.kind = Kind::Command;
    message.name = name.toByteArray();
    message.argument = argument.toByteArray();
    return message;
}

void InstanceMessageDecoder::feed(QByteArrayView bytes)
{
    // What was taken is dropped before more comes, so the buffer never outgrows one message.
    if (m_start > 0) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    m_bytes.append(bytes.first(std::min(bytes.size(), room())));
}

InstanceMessage InstanceMessageDecoder::next()
{
    if (m_oversized) {
        InstanceMessage message;
        message.kind = InstanceMessage::Kind::Oversized;
        return message;
    }
    InstanceMessage message = InstanceMessage::decode(QByteArrayView(m_bytes).sliced(m_start));
    m_start += message.consumed;
    // Once this is set, consumed stays 0 and the offset never moves past that header.
    m_oversized = message.kind == InstanceMessage::Kind::Oversized;
    return message;
}

} // namespace zorvy
