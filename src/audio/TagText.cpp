#include "audio/TagText.h"

#include "audio/MP3Info.h"

namespace zorvy {

namespace {

// Qt knows only the Unicode encodings and Latin-1 by itself; with ICU (as Debian builds it)
// every name ICU knows. An unknown name leaves the standard's Latin-1.
QStringDecoder codePageDecoder(const QString &name)
{
    if (!name.trimmed().isEmpty()) {
        QStringDecoder decoder(name.trimmed().toLatin1().constData());
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder(QStringDecoder::Latin1);
}

QString utf16Text(QByteArrayView bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
        QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// The offset of the first terminator: one zero byte, or two on a two-byte boundary in UTF-16.
qsizetype terminator(QByteArrayView bytes, bool wide)
{
    if (!wide)
        return bytes.indexOf('\0');
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return i;
    }
    return -1;
}

bool isWide(int encoding)
{
    return encoding == 1 || encoding == 2;
}

} // namespace

TagTextDecoder::TagTextDecoder(const QString &codePage)
    : m_codePage(codePageDecoder(codePage))
{ }

QString TagTextDecoder::decode(QByteArrayView bytes) const
{
    // Stateless: a multi-byte sequence cut off at the field's end counts as invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text = m_codePage.decode(bytes);
    m_codePage.resetState();
    return text;
}

qsizetype id3v2StringEnd(int encoding, QByteArrayView bytes)
{
    const qsizetype stop = terminator(bytes, isWide(encoding));
    return stop < 0 ? -1 : stop + (isWide(encoding) ? 2 : 1);
}

QString id3v2String(int encoding, QByteArrayView bytes, const TagTextDecoder &eightBit)
{
    const qsizetype stop = terminator(bytes, isWide(encoding));
    QByteArrayView text = stop < 0 ? bytes : bytes.first(stop);
    switch (encoding) {
    case 1: {
        bool bigEndian = false;
        if (text.size() >= 2 && uchar(text[0]) == 0xFE && uchar(text[1]) == 0xFF) {
            bigEndian = true;
            text = text.sliced(2);
        } else if (text.size() >= 2 && uchar(text[0]) == 0xFF && uchar(text[1]) == 0xFE) {
            text = text.sliced(2);
        }
        return utf16Text(text, bigEndian);
    }
    case 2:
        return utf16Text(text, true);
    case 3:
        return QString::fromUtf8(text);
    default:
        return eightBit.decode(text);
    }
}

QString id3v2Text(QByteArrayView body, const TagTextDecoder &eightBit)
{
    if (body.isEmpty())
        return {};
    return id3v2String(uchar(body[0]), body.sliced(1), eightBit);
}

QString genreFromText(const QString &text)
{
    const auto named = [](QStringView number) {
        bool ok = false;
        const int id = number.toInt(&ok);
        return ok ? TMP3Info::genreName(id) : QString();
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return named(trimmed);
    if (!trimmed.startsWith(u'(') || trimmed.startsWith(u"(("))
        return trimmed.startsWith(u"((") ? trimmed.sliced(1) : trimmed;

    // ID3v2.3: one or more "(reference)", then an optional refinement that wins over them.
    QString first;
    qsizetype at = 0;
    while (at < trimmed.size() && trimmed[at] == u'(' && !trimmed.sliced(at).startsWith(u"((")) {
        const qsizetype close = trimmed.indexOf(u')', at);
        if (close < 0)
            return trimmed;
        if (at == 0)
            first = trimmed.sliced(1, close - 1);
        at = close + 1;
    }
    QString refinement = trimmed.sliced(at).trimmed();
    if (refinement.startsWith(u"(("))
        refinement.remove(0, 1);
    if (!refinement.isEmpty())
        return refinement;
    if (first == u"RX")
        return QStringLiteral("Remix");
    if (first == u"CR")
        return QStringLiteral("Cover");
    return named(first);
}

int trackFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    int track = 0;
    // Nine digits at most: no overflow, and no real album is longer.
    for (qsizetype i = 0; i < trimmed.size() && i < 9 && trimmed[i].isDigit(); ++i)
        track = track * 10 + trimmed[i].digitValue();
    return track;
}

QString yearFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool dated = trimmed.size() > 4 && !trimmed[4].isDigit()
        && std::all_of(trimmed.begin(), trimmed.begin() + 4, [](QChar c) { return c.isDigit(); });
    return dated ? trimmed.left(4) : trimmed;
}

} // namespace zorvy
