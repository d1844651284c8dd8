/*
 * Reads an APE tag backwards from its footer. parseFooter checks the 32 footer bytes and works out
 * where the items begin. readTags then walks the items forward to the footer and fills the first
 * text value of six keys. Every size, count and key length taken from the file is bounded by the
 * footer's offset before it is read. Genre, track and year text is normalised last.
 */
#include "audio/ApeReader.h"

#include "audio/TagLayout.h"
#include "audio/TagSource.h"
#include "audio/TagText.h"
#include "audio/TrackTags.h"

#include <QtEndian>

namespace zorvy::ape {

namespace {

constexpr char Preamble[] = "APETAGEX";
constexpr quint32 HasHeader = 1u << 31;
constexpr quint32 IsHeader = 1u << 29;
constexpr qint64 ItemHeaderSize = 8;
constexpr qint64 MaxKeySize = 255;
// Longer text is cut: no title needs more, and a claimed size is never trusted.
constexpr qint64 MaxTextSize = 64 * 1024;

// Reads four bytes at at; callers make sure they exist: the footer is exactly 32 bytes and an item
// head is more than 8.
quint32 littleEndian(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// Keys match without regard to case; the track text goes to a separate string because
// trackFromText converts it at the end.
QString *fieldFor(TrackTags &tags, QByteArrayView key, QString &track)
{
    const auto is = [key](QLatin1StringView name) {
        return QLatin1StringView(key).compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("Title")))
        return &tags.title;
    if (is(QLatin1StringView("Artist")))
        return &tags.artist;
    if (is(QLatin1StringView("Album")))
        return &tags.album;
    if (is(QLatin1StringView("Year")))
        return &tags.year;
    if (is(QLatin1StringView("Genre")))
        return &tags.genre;
    if (is(QLatin1StringView("Track")))
        return &track;
    return nullptr;
}

} // namespace

std::optional<Footer> parseFooter(QByteArrayView bytes)
{
    if (bytes.size() != FooterSize || !bytes.startsWith(Preamble))
        return std::nullopt;
    const quint32 flags = littleEndian(bytes, 20);
    const qint64 size = littleEndian(bytes, 12);
    // A block flagged as a header is not a footer, and a size below 32 could not hold the footer
    // it counts.
    if ((flags & IsHeader) || size < FooterSize)
        return std::nullopt;
    Footer footer;
    footer.version = littleEndian(bytes, 8);
    footer.itemCount = littleEndian(bytes, 16);
    // The stored size counts the items and the footer but not the header: a size of 132 gives 100
    // item bytes, and a tagSize of 164 when a header is flagged.
    footer.itemsSize = size - FooterSize;
    footer.tagSize = size + ((flags & HasHeader) ? FooterSize : 0);
    return footer;
}

TrackTags readTags(TagSource &source, qint64 footerOffset, const TagTextDecoder &text)
{
    const auto footer = parseFooter(source.read(footerOffset, FooterSize));
    // Items that would begin before the start of the source mean a broken footer, so nothing is
    // read.
    if (!footer || footer->itemsSize > footerOffset)
        return {};
    TrackTags tags;
    QString track;
    qint64 at = footerOffset - footer->itemsSize;
    // The count is not trusted either: the walk ends with the items' bytes.
    for (quint32 item = 0; item < footer->itemCount && at + ItemHeaderSize < footerOffset; ++item) {
        const QByteArray head
            = source.read(at, std::min(ItemHeaderSize + MaxKeySize + 1, footerOffset - at));
        // The key starts after the 8-byte item head and ends at a zero within 255 bytes; an empty
        // key or no zero in range stops the walk. Example: an item at 100 with value size 5 and
        // key "Title" gives keyEnd 13, the value at 114 and the next item at 119.
        const qsizetype keyEnd = head.indexOf('\0', ItemHeaderSize);
        if (head.size() <= ItemHeaderSize || keyEnd < ItemHeaderSize + 1)
            break;
        const qint64 valueSize = littleEndian(head, 0);
        const quint32 flags = littleEndian(head, 4);
        const qint64 valueAt = at + keyEnd + 1;
        // A value that would run into the footer ends the walk.
        if (valueSize > footerOffset - valueAt)
            break;
        const QByteArrayView key
            = QByteArrayView(head).sliced(ItemHeaderSize, keyEnd - ItemHeaderSize);
        // A field that already holds text keeps it; later items with the same key are only skipped
        // by size.
        QString *field = fieldFor(tags, key, track);
        // Bits 1 and 2 give the kind of value: 0 is text; binary values and links are skipped.
        if (field && field->isEmpty() && ((flags >> 1) & 3) == 0) {
            QByteArray value = source.read(valueAt, std::min(valueSize, MaxTextSize));
            // Several values are separated by zero bytes: the first is shown.
            if (const qsizetype zero = value.indexOf('\0'); zero >= 0)
                value.truncate(zero);
            *field = footer->version >= 2000 ? QString::fromUtf8(value) : text.decode(value);
        }
        // The walk advances by the full claimed size even when the text read was cut to 64 KiB.
        at = valueAt + valueSize;
    }
    tags.genre = genreFromText(tags.genre);
    tags.track = trackFromText(track);
    tags.year = yearFromText(tags.year);
    return tags;
}

TrackTags readTags(QByteArrayView file, const TagOptions &options)
{
    BufferSource source(file);
    // A negative apeFooter means locateTags found no APE footer.
    const TagLayout layout = locateTags(source);
    if (layout.apeFooter < 0)
        return {};
    return readTags(source, layout.apeFooter, TagTextDecoder(options.encoding));
}

} // namespace zorvy::ape
