#include "audio/Id3v2Reader.h"

#include "audio/CoverArt.h"
#include "audio/TagLayout.h"
#include "audio/TagSource.h"
#include "audio/TagText.h"
#include "audio/TrackTags.h"

#include <optional>

namespace zorvy::id3v2 {

namespace {

constexpr quint8 Unsynchronised = 0x80;
constexpr quint8 ExtendedHeader = 0x40;
// Longer text is cut: no title needs more, and a claimed size is never trusted.
constexpr qint64 MaxTextSize = 64 * 1024;
// Enough of a picture frame for its MIME type, picture type and description.
constexpr qint64 PicturePeek = 4096;
constexpr int FrontCover = 3;

qint64 bigEndian(QByteArrayView bytes)
{
    qint64 value = 0;
    for (const char byte : bytes)
        value = (value << 8) | uchar(byte);
    return value;
}

// Seven bits a byte; -1 when a byte has its high bit set.
qint64 syncsafe(QByteArrayView bytes)
{
    qint64 value = 0;
    for (const char byte : bytes) {
        if (uchar(byte) & 0x80)
            return -1;
        value = (value << 7) | uchar(byte);
    }
    return value;
}

// Unsynchronisation put a zero after every 0xFF; this takes it out again.
QByteArray resynchronise(QByteArrayView bytes)
{
    QByteArray plain;
    plain.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        plain.append(bytes[i]);
        if (uchar(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0')
            ++i;
    }
    return plain;
}

bool isFrameId(QByteArrayView id)
{
    return std::all_of(id.begin(), id.end(),
        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// v2.2's three-letter ids of the frames read here, under their later names.
QByteArray laterName(const QByteArray &id)
{
    static constexpr std::pair<const char *, const char *> Names[]
        = {{"TT2", "TIT2"}, {"TP1", "TPE1"}, {"TAL", "TALB"}, {"TRK", "TRCK"}, {"TYE", "TYER"},
            {"TCO", "TCON"}, {"PIC", "APIC"}};
    for (const auto &[old, later] : Names) {
        if (id == old)
            return later;
    }
    return id;
}

struct Frame
{
    QByteArray id;
    qint64 offset = 0; ///< of the body, after the frame's header
    qint64 size = 0;
    quint8 format = 0; ///< the second flag byte (v2.3, v2.4)
};

// One tag's frames, walked by their sizes.
class Tag
{
public:
    Tag(TagSource &source, qint64 offset);
    Tag(const Tag &) = delete;
    Tag &operator=(const Tag &) = delete;

    int version() const { return m_version; }
    /// Calls visit(frame) for each frame until it returns false, padding begins or a frame
    /// would run past the tag.
    template<typename Visit> void forEachFrame(Visit visit);
    /// The frame's content from at most limit stored bytes: the grouping byte and the data
    /// length taken off, unsynchronisation undone. None for compressed or encrypted frames.
    std::optional<QByteArray> body(const Frame &frame, qint64 limit);

private:
    qint64 v24FrameSize(qint64 at, QByteArrayView sizeBytes);
    bool endsFrame(qint64 next);

    TagSource *m_frames = nullptr; // the file, or the resynchronised tag
    QByteArray m_resynchronised;
    std::optional<BufferSource> m_resynchronisedSource;
    int m_version = 0;
    bool m_unsynchronised = false;
    qint64 m_begin = 0;
    qint64 m_end = 0;
};

Tag::Tag(TagSource &source, qint64 offset)
{
    const auto header = parseHeader(source.read(offset, HeaderSize), HeaderMarker);
    // v2.2 named a compression it never defined: such a tag cannot be read.
    if (!header || (header->version == 2 && (header->flags & 0x40)))
        return;
    m_version = header->version;
    m_begin = offset + HeaderSize;
    // A tag that claims more than the file holds ends with the file.
    m_end = m_begin + std::min(header->size, source.size() - m_begin);
    TagSource *frames = &source;
    if ((header->flags & Unsynchronised) && m_version < 4) {
        // Up to v2.3 unsynchronisation covers the whole tag, frame headers too: where a frame
        // ends is known only once it is undone, so the whole tag is read here.
        m_resynchronised = resynchronise(source.read(m_begin, m_end - m_begin));
        frames = &m_resynchronisedSource.emplace(m_resynchronised);
        m_begin = 0;
        m_end = m_resynchronised.size();
    }
    // In v2.4 it is marked on each frame; the header's mark covers every frame.
    m_unsynchronised = (header->flags & Unsynchronised) && m_version == 4;

    if (m_version >= 3 && (header->flags & ExtendedHeader)) {
        const QByteArray size = frames->read(m_begin, 4);
        if (size.size() < 4)
            return;
        // v2.3 counts the bytes after the size field, v2.4 the whole extended header.
        const qint64 length = m_version == 3 ? 4 + bigEndian(size) : syncsafe(size);
        if (length < 6 || length > m_end - m_begin)
            return;
        m_begin += length;
    }
    m_frames = frames;
}

template<typename Visit> void Tag::forEachFrame(Visit visit)
{
    if (!m_frames)
        return;
    const qint64 headerSize = m_version == 2 ? 6 : 10;
    const qsizetype idSize = m_version == 2 ? 3 : 4;
    for (qint64 at = m_begin; at + headerSize <= m_end;) {
        const QByteArray head = m_frames->read(at, headerSize);
        if (head.size() < headerSize || head[0] == '\0')
            return;
        Frame frame;
        frame.id = head.left(idSize);
        if (!isFrameId(frame.id))
            return;
        qint64 size = 0;
        if (m_version == 2) {
            frame.id = laterName(frame.id);
            size = bigEndian(QByteArrayView(head).sliced(3, 3));
        } else {
            frame.format = uchar(head[9]);
            size = m_version == 3 ? bigEndian(QByteArrayView(head).sliced(4, 4))
                                  : v24FrameSize(at, QByteArrayView(head).sliced(4, 4));
        }
        frame.offset = at + headerSize;
        frame.size = size;
        if (size > m_end - frame.offset || !visit(frame))
            return;
        at = frame.offset + size;
    }
}

// v2.4 sizes are syncsafe, but some writers put plain ones there, as v2.3 has them. Where the
// two readings differ, the one after which a frame, padding or the tag's end follows wins.
qint64 Tag::v24FrameSize(qint64 at, QByteArrayView sizeBytes)
{
    const qint64 plain = bigEndian(sizeBytes);
    const qint64 safe = syncsafe(sizeBytes);
    if (safe < 0)
        return plain;
    if (safe == plain || endsFrame(at + HeaderSize + safe) || !endsFrame(at + HeaderSize + plain))
        return safe;
    return plain;
}

bool Tag::endsFrame(qint64 next)
{
    if (next == m_end)
        return true;
    if (next > m_end)
        return false;
    const QByteArray id = m_frames->read(next, std::min<qint64>(4, m_end - next));
    return !id.isEmpty() && (id[0] == '\0' || (id.size() == 4 && isFrameId(id)));
}

std::optional<QByteArray> Tag::body(const Frame &frame, qint64 limit)
{
    qint64 skip = 0;
    bool unsynchronised = m_unsynchronised;
    if (m_version == 3) {
        if (frame.format & 0xC0)
            return std::nullopt;
        skip = (frame.format & 0x20) ? 1 : 0;
    } else if (m_version == 4) {
        if (frame.format & 0x0C)
            return std::nullopt;
        skip = ((frame.format & 0x40) ? 1 : 0) + ((frame.format & 0x01) ? 4 : 0);
        unsynchronised = unsynchronised || (frame.format & 0x02);
    }
    if (skip > frame.size)
        return std::nullopt;
    const QByteArray bytes
        = m_frames->read(frame.offset + skip, std::min(frame.size - skip, limit));
    return unsynchronised ? resynchronise(bytes) : bytes;
}

struct PictureFields
{
    QString mimeType;
    int type = 0;
    qsizetype data = 0; ///< where the picture's bytes begin in the body
};

// APIC: encoding, MIME type, picture type, description, data. v2.2's PIC has a three-letter
// image format where the MIME type would be.
std::optional<PictureFields> pictureFields(QByteArrayView body, int version)
{
    if (body.isEmpty())
        return std::nullopt;
    const int encoding = uchar(body[0]);
    PictureFields fields;
    qsizetype description = 0;
    if (version == 2) {
        if (body.size() < 5)
            return std::nullopt;
        const QByteArray format = body.sliced(1, 3).toByteArray().toUpper();
        fields.mimeType = format == "JPG"
            ? QStringLiteral("image/jpeg")
            : QStringLiteral("image/") + QString::fromLatin1(format.toLower());
        fields.type = uchar(body[4]);
        description = 5;
    } else {
        const qsizetype mimeEnd = body.indexOf('\0', 1);
        if (mimeEnd < 0 || mimeEnd + 1 >= body.size())
            return std::nullopt;
        fields.mimeType = QString::fromLatin1(body.sliced(1, mimeEnd - 1));
        fields.type = uchar(body[mimeEnd + 1]);
        description = mimeEnd + 2;
    }
    // "-->" marks a link to a picture elsewhere, not a picture.
    if (fields.mimeType == u"-->")
        return std::nullopt;
    const qsizetype end = id3v2StringEnd(encoding, body.sliced(description));
    if (end < 0)
        return std::nullopt;
    fields.data = description + end;
    return fields;
}

QString *fieldFor(TrackTags &tags, const QByteArray &id, QString &track)
{
    if (id == "TIT2")
        return &tags.title;
    if (id == "TPE1")
        return &tags.artist;
    if (id == "TALB")
        return &tags.album;
    if (id == "TYER" || id == "TDRC")
        return &tags.year;
    if (id == "TCON")
        return &tags.genre;
    if (id == "TRCK")
        return &track;
    return nullptr;
}

} // namespace

std::optional<Header> parseHeader(QByteArrayView bytes, const char *marker)
{
    if (bytes.size() != HeaderSize || !bytes.startsWith(marker))
        return std::nullopt;
    const int version = uchar(bytes[3]);
    const qint64 size = syncsafe(bytes.sliced(6, 4));
    if (version < 2 || version > 4 || uchar(bytes[4]) == 0xFF || size < 0)
        return std::nullopt;
    return Header {version, quint8(bytes[5]), size};
}

TrackTags readTags(TagSource &source, qint64 offset, const TagTextDecoder &text)
{
    Tag tag(source, offset);
    TrackTags tags;
    QString track;
    int missing = 6;
    tag.forEachFrame([&](const Frame &frame) {
        QString *field = fieldFor(tags, frame.id, track);
        if (!field || !field->isEmpty())
            return true;
        if (const auto body = tag.body(frame, MaxTextSize)) {
            *field = id3v2Text(*body, text);
            if (!field->isEmpty())
                --missing;
        }
        // Once every field has its text the rest of the tag is of no interest.
        return missing > 0;
    });
    tags.genre = genreFromText(tags.genre);
    tags.track = trackFromText(track);
    tags.year = yearFromText(tags.year);
    return tags;
}

AttachedPicture readPicture(TagSource &source, qint64 offset)
{
    Tag tag(source, offset);
    std::optional<Frame> chosen;
    tag.forEachFrame([&](const Frame &frame) {
        if (frame.id != "APIC")
            return true;
        auto body = tag.body(frame, PicturePeek);
        auto fields = body ? pictureFields(*body, tag.version()) : std::nullopt;
        if (!fields && body && frame.size > PicturePeek) {
            body = tag.body(frame, frame.size);
            fields = body ? pictureFields(*body, tag.version()) : std::nullopt;
        }
        if (fields && (!chosen || fields->type == FrontCover))
            chosen = frame;
        return !fields || fields->type != FrontCover;
    });
    if (!chosen)
        return {};
    const auto body = tag.body(*chosen, chosen->size);
    const auto fields = body ? pictureFields(*body, tag.version()) : std::nullopt;
    if (!fields)
        return {};
    return {body->sliced(fields->data), fields->mimeType, fields->type};
}

TrackTags readTags(QByteArrayView file, const TagOptions &options)
{
    BufferSource source(file);
    const TagLayout layout = locateTags(source);
    const TagTextDecoder text(options.encoding);
    const auto read
        = [&](qint64 offset) { return offset < 0 ? TrackTags() : readTags(source, offset, text); };
    return mergeTrackTags(read(layout.id3v2), read(layout.appendedId3v2), {});
}

} // namespace zorvy::id3v2
