#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace zorvy {

/// Decodes the 8-bit text of tags: ID3v1 fields, ID3v2 frames marked Latin-1 and APEv1 items.
/// Text that is valid UTF-8 is read as UTF-8 (many taggers write it there); anything else is in
/// the legacy code page given by name (any name Qt's converters know, such as "windows-1251"),
/// or in Latin-1, as the standards say, when no name is given or the name is unknown.
class TagTextDecoder
{
public:
    explicit TagTextDecoder(const QString &codePage = {});
    QString decode(QByteArrayView bytes) const;

private:
    mutable QStringDecoder m_codePage;
};

/// The text of an ID3v2 text frame's body (encoding byte, then the text), up to its first
/// terminator: v2.4 separates several values with it, and only the first is shown.
/// Encodings: 0 8-bit (through the decoder), 1 UTF-16 with a byte-order mark (little-endian
/// without one), 2 UTF-16BE, 3 UTF-8.
QString id3v2Text(QByteArrayView body, const TagTextDecoder &eightBit);
/// Text in one of those encodings, up to its terminator (or the end of the bytes).
QString id3v2String(int encoding, QByteArrayView bytes, const TagTextDecoder &eightBit);
/// The offset after the terminator of text in that encoding; -1 when there is none.
qsizetype id3v2StringEnd(int encoding, QByteArrayView bytes);

/// A genre as tags write it, as a name: "(13)" and "13" (ID3v1 numbers, as ID3v2 allows) become
/// the name of that number, "(RX)" and "(CR)" Remix and Cover; "(13)Britpop" is the refinement
/// Britpop. Empty for a number without a name.
QString genreFromText(const QString &text);
/// The track number of "3", "03/12" or " 3 ": the leading number, 0 when there is none.
int trackFromText(const QString &text);
/// The year of a year or of a recording time ("2004-05-06T12:00" gives 2004).
QString yearFromText(const QString &text);

} // namespace zorvy
