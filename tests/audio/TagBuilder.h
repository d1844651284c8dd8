#pragma once

// Writes the tags the readers take, byte by byte as the standards lay them out, so tests make
// their files themselves.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zorvy::test {

enum class TextEncoding
{
    Latin1, ///< 0: bytes of the given code page (Latin-1 by default)
    Utf16LittleBom, ///< 1: FF FE, then UTF-16LE
    Utf16BigBom, ///< 1: FE FF, then UTF-16BE
    Utf16Big, ///< 2 (v2.4): UTF-16BE, no mark
    Utf8, ///< 3 (v2.4)
};

struct Frame
{
    QByteArray id;
    QByteArray body;
};

/// A text frame's body: encoding byte, text, terminator. eightBit gives the bytes of Latin1.
QByteArray textBody(TextEncoding encoding, const QString &text, const QByteArray &eightBit = {});
/// An APIC body (v2.3, v2.4) or PIC body (v2.2, format "JPG" or "PNG" from the MIME type).
QByteArray pictureBody(int version, const QByteArray &mimeType, int type,
    const QString &description, const QByteArray &data);

struct Id3v2Options
{
    bool unsynchronise = false; ///< the whole tag up to v2.3; in v2.4 each frame (with its
                                ///< length), marked there only
    bool extendedHeader = false;
    bool footer = false; ///< v2.4
    int padding = 0;
};
QByteArray id3v2Tag(int version, const QList<Frame> &frames, const Id3v2Options &options = {});
/// Unsynchronisation: a zero after every 0xFF that a byte of 0xE0 or more, or a zero, follows,
/// and after a last 0xFF.
QByteArray unsynchronise(const QByteArray &bytes);

/// An APEv2 tag of text items, with or without its header.
QByteArray apeTag(const QList<QPair<QByteArray, QByteArray>> &items, bool header);
/// A 128-byte ID3v1.1 block; texts padded with zeros.
QByteArray id3v1Tag(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
    const QByteArray &year, int track, int genre);
/// Bytes in place of audio, with 0xFF bytes as frames have them.
QByteArray audioBytes(int size = 2048);

} // namespace zorvy::test
