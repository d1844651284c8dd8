/*
 * Builds the bytes of ID3v2 (versions 2 to 4), APE and ID3v1 tags, plus filler audio, for tests.
 * Small helpers encode sizes as syncsafe, big-endian or little-endian integers and encode text in
 * the ID3 encodings. textBody and pictureBody build frame bodies that the caller puts into Frame
 * values. id3v2Tag then wraps those frames in the frame headers of the chosen version and adds the
 * optional extended header, padding, unsynchronisation and footer.
 */
#include "TagBuilder.h"

#include <QStringEncoder>
#include <QtEndian>

namespace zorvy::test {

namespace {

// Writes four 7-bit groups, most significant first; for example, 200 = 1 * 128 + 72 gives 00 00 01
// 48. Any bits above the lowest 28 are dropped.
QByteArray syncsafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[3 - i] = char((value >> (7 * i)) & 0x7F);
    return bytes;
}

// Puts the lowest byte last. With size 3, as used for v2.2 frames, any bits above 24 are dropped.
QByteArray bigEndian(quint32 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[size - 1 - i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray littleEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray utf16(const QString &text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// A non-null eightBit replaces the Latin-1 form of text, so a test can store bytes that toLatin1
// would not produce. The other encodings ignore it.
QByteArray encoded(TextEncoding encoding, const QString &text, const QByteArray &eightBit)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return eightBit.isNull() ? text.toLatin1() : eightBit;
    case TextEncoding::Utf16LittleBom:
        return QByteArray("\xFF\xFE") + utf16(text, QStringEncoder::Utf16LE);
    case TextEncoding::Utf16BigBom:
        return QByteArray("\xFE\xFF") + utf16(text, QStringEncoder::Utf16BE);
    case TextEncoding::Utf16Big:
        return utf16(text, QStringEncoder::Utf16BE);
    case TextEncoding::Utf8:
        return text.toUtf8();
    }
    return {};
}

// Both BOM forms share byte 1, because the BOM at the start of the text gives the byte order.
char encodingByte(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return 0;
    case TextEncoding::Utf16LittleBom:
    case TextEncoding::Utf16BigBom:
        return 1;
    case TextEncoding::Utf16Big:
        return 2;
    case TextEncoding::Utf8:
        return 3;
    }
    return 0;
}

// UTF-16 text ends with two zero bytes; the other encodings end with one.
QByteArray terminator(TextEncoding encoding)
{
    const bool wide = encoding == TextEncoding::Utf16LittleBom
        || encoding == TextEncoding::Utf16BigBom || encoding == TextEncoding::Utf16Big;
    return QByteArray(wide ? 2 : 1, '\0');
}

} // namespace

QByteArray textBody(TextEncoding encoding, const QString &text, const QByteArray &eightBit)
{
    return encodingByte(encoding) + encoded(encoding, text, eightBit) + terminator(encoding);
}

QByteArray pictureBody(int version, const QByteArray &mimeType, int type,
    const QString &description, const QByteArray &data)
{
    // The leading zero is the encoding byte for the description, which is written as Latin-1. In
    // v2.2 the format is three letters: PNG for a MIME type ending in "png" and JPG for any other.
    QByteArray body(1, '\0');
    if (version == 2)
        body += mimeType.endsWith("png") ? "PNG" : "JPG";
    else
        body += mimeType + '\0';
    body += char(type);
    body += description.toLatin1() + '\0';
    return body + data;
}

// Inserts a zero after each 0xFF that is followed by a byte of at least 0xE0, by a zero, or by
// nothing. For example, FF E0 becomes FF 00 E0, and a trailing FF becomes FF 00.
QByteArray unsynchronise(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        const bool last = i + 1 == bytes.size();
        if (uchar(bytes[i]) == 0xFF
            && (last || uchar(bytes[i + 1]) >= 0xE0 || bytes[i + 1] == '\0'))
            out += '\0';
    }
    return out;
}

QByteArray id3v2Tag(int version, const QList<Frame> &frames, const Id3v2Options &options)
{
    QByteArray body;
    if (options.extendedHeader) {
        // v2.3: size of what follows (flags, padding size); v2.4: whole size, one flag byte, no
        // flags set.
        body += version == 3 ? bigEndian(6, 4) + QByteArray(6, '\0')
                             : syncsafe(6) + QByteArray("\x01\x00", 2);
    }
    for (const Frame &frame : frames) {
        if (version == 2) {
            // A v2.2 frame has a three-letter id and a three-byte size, with no flags.
            body += frame.id.left(3) + bigEndian(quint32(frame.body.size()), 3) + frame.body;
        } else if (version == 3) {
            // A v2.3 frame has a plain 32-bit size and two zero flag bytes.
            body += frame.id + bigEndian(quint32(frame.body.size()), 4) + QByteArray(2, '\0')
                + frame.body;
        } else if (options.unsynchronise) {
            // Unsynchronised, with the data length indicator the standard asks for then.
            const QByteArray stored
                = syncsafe(quint32(frame.body.size())) + unsynchronise(frame.body);
            // The size counts the stored bytes, that is, the length indicator plus the
            // unsynchronised body. The format flags set both the unsynchronisation bit and the
            // data length indicator bit.
            body
                += frame.id + syncsafe(quint32(stored.size())) + QByteArray("\x00\x03", 2) + stored;
        } else {
            body += frame.id + syncsafe(quint32(frame.body.size())) + QByteArray(2, '\0')
                + frame.body;
        }
    }
    body += QByteArray(options.padding, '\0');
    // Below v2.4, the whole body is unsynchronised after padding, so the tag size includes the
    // inserted zeros.
    if (options.unsynchronise && version < 4)
        body = unsynchronise(body);
    // v2.4 marks unsynchronisation on each frame; the header's mark is left off, so that a
    // reader must find it there.
    const char flags = char((options.unsynchronise && version < 4 ? 0x80 : 0)
        | (options.extendedHeader ? 0x40 : 0) | (options.footer ? 0x10 : 0));
    // The version, a zero revision, the flags and the body size; this excludes the 10 header
    // bytes. The footer repeats it after "3DI".
    const QByteArray tail
        = QByteArray(1, char(version)) + '\0' + flags + syncsafe(quint32(body.size()));
    return "ID3" + tail + body + (options.footer ? "3DI" + tail : QByteArray());
}

QByteArray apeTag(const QList<QPair<QByteArray, QByteArray>> &items, bool header)
{
    QByteArray body;
    // Each item holds the value length, zero item flags, the key with a terminating zero, and then
    // the value.
    for (const auto &[key, value] : items)
        body += littleEndian(quint32(value.size())) + littleEndian(0) + key + '\0' + value;
    const auto block = [&](quint32 flags) {
        QByteArray bytes("APETAGEX");
        bytes += littleEndian(2000);
        // The size counts the items plus the 32-byte footer, but not the header.
        bytes += littleEndian(quint32(body.size() + 32));
        bytes += littleEndian(quint32(items.size()));
        bytes += littleEndian(flags);
        bytes += QByteArray(8, '\0');
        return bytes;
    };
    // The top bit marks that the tag has a header. 0x20000000 marks the header block itself, which
    // goes before the items, while the footer goes after them.
    const quint32 hasHeader = header ? 0x80000000u : 0;
    return (header ? block(hasHeader | 0x20000000u) : QByteArray()) + body + block(hasHeader);
}

QByteArray id3v1Tag(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
    const QByteArray &year, int track, int genre)
{
    const auto field
        = [](const QByteArray &text, int size) { return text.leftJustified(size, '\0', true); };
    // The fields are zero-padded or cut to size. The comment takes 28 bytes, then comes a zero and
    // the track byte, for 128 bytes in total.
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
        + QByteArray(28, '\0') + '\0' + char(track) + char(genre);
}

QByteArray audioBytes(int size)
{
    QByteArray bytes(size, '\0');
    // Places FF FB every 417 bytes; every other byte is the low byte of i * 7, so i = 2 gives 14.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 417 == 0 ? 0xFF : (i % 417 == 1 ? 0xFB : i * 7));
    return bytes;
}

} // namespace zorvy::test
