/*
 * Reads a track's tags from a byte source: locateTags finds where each tag lies, each tag found is
 * decoded with the configured text decoder, and mergeTrackTags keeps per field the first value
 * that is not blank. A negative offset in the layout means that tag is absent and gives empty
 * tags. The buffer and path overloads wrap the bytes or the file in a TagSource and call the
 * source overload.
 */
#include "audio/TrackTags.h"

#include "audio/ApeReader.h"
#include "audio/Id3v1Block.h"
#include "audio/Id3v2Reader.h"
#include "audio/TagLayout.h"
#include "audio/TagSource.h"
#include "audio/TagText.h"

namespace zorvy {

TrackTags mergeTrackTags(const TrackTags &id3v2, const TrackTags &ape, const TrackTags &id3v1)
{
    // Blanks alone say nothing: a tag of them must not hide the next tag's text.
    const auto first = [&](QString TrackTags::*field) {
        for (const TrackTags *tags : {&id3v2, &ape, &id3v1}) {
            if (const QString text = (tags->*field).trimmed(); !text.isEmpty())
                return text;
        }
        return QString();
    };
    TrackTags merged;
    for (QString TrackTags::*field : {&TrackTags::title, &TrackTags::artist, &TrackTags::album,
             &TrackTags::genre, &TrackTags::year})
        merged.*field = first(field);
    // Track 0 means none, so the first non-zero number wins: ID3v2 0, APE 5 and ID3v1 3 give 5.
    merged.track = id3v2.track ? id3v2.track : ape.track ? ape.track : id3v1.track;
    return merged;
}

TrackTags readTrackTags(TagSource &source, const TagOptions &options)
{
    const TagLayout layout = locateTags(source);
    const TagTextDecoder text(options.encoding);
    const auto id3v2Tags = [&](qint64 offset) {
        return offset < 0 ? TrackTags() : id3v2::readTags(source, offset, text);
    };
    // A tag at the start before one appended at the end, as the standard orders them.
    const TrackTags id3v2
        = mergeTrackTags(id3v2Tags(layout.id3v2), id3v2Tags(layout.appendedId3v2), TrackTags());
    const TrackTags ape
        = layout.apeFooter < 0 ? TrackTags() : ape::readTags(source, layout.apeFooter, text);
    const TrackTags id3v1 = layout.id3v1 < 0
        ? TrackTags()
        : id3v1::trackTags(source.read(layout.id3v1, id3v1::BlockSize), text);
    return mergeTrackTags(id3v2, ape, id3v1);
}

TrackTags readTrackTags(QByteArrayView file, const TagOptions &options)
{
    BufferSource source(file);
    return readTrackTags(source, options);
}

TrackTags readTrackTags(const QString &path, const TagOptions &options)
{
    FileSource source(path);
    // A file that cannot be opened gives all-empty tags, the same as a file without tags.
    return source.isOpen() ? readTrackTags(source, options) : TrackTags();
}

} // namespace zorvy
