#pragma once

#include <QByteArray>
#include <QtEndian>

namespace zorvy::test {

// The instance socket's framing, written out here rather than taken from the player, so the
// tests pin the wire format that peers of other versions speak.

/// A message's header: its byte count, 32-bit big-endian.
inline QByteArray frameHeader(quint32 length)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, header.data());
    return header;
}

/// A message as a peer sends it: the header, then the payload.
inline QByteArray frame(const QByteArray &payload)
{
    return frameHeader(quint32(payload.size())) + payload;
}

} // namespace zorvy::test
