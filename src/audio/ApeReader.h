#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace zorvy {

class TagSource;
class TagTextDecoder;
struct TagOptions;
struct TrackTags;

// APEv1 and APEv2 tags: items of key and value, between an optional 32-byte header and a
// 32-byte footer, at the end of a file (before ID3v1 and Lyrics3v2 blocks).
namespace ape {

constexpr qint64 FooterSize = 32;

struct Footer
{
    quint32 version = 0; ///< 1000 or 2000
    quint32 itemCount = 0;
    qint64 itemsSize = 0; ///< the items' bytes, which end where the footer begins
    qint64 tagSize = 0; ///< items, footer and header when there is one
};

/// The footer's fields, when these are the 32 bytes of one.
std::optional<Footer> parseFooter(QByteArrayView bytes);
/// The tag whose footer lies at footerOffset. Only the items named Title, Artist, Album,
/// Track, Year and Genre are read; the others (pictures among them) are skipped by size.
TrackTags readTags(TagSource &source, qint64 footerOffset, const TagTextDecoder &text);
/// The APE tag of a whole file's bytes, found as the merged read finds it.
TrackTags readTags(QByteArrayView file, const TagOptions &options);

} // namespace ape
} // namespace zorvy
