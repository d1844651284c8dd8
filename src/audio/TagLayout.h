#pragma once

#include <QtGlobal>

namespace zorvy {

class TagSource;

/// Where a file's tags lie. At the start an ID3v2 tag; at the end, from the last byte back: an
/// ID3v1 block, a Lyrics3v2 block, an APE tag, an ID3v2.4 tag with a footer. -1 for none.
struct TagLayout
{
    qint64 id3v2 = -1; ///< the header of the tag at the start
    qint64 appendedId3v2 = -1; ///< the header of a tag found by its footer at the end
    qint64 apeFooter = -1; ///< the APE tag's 32-byte footer
    qint64 id3v1 = -1; ///< the 128-byte ID3v1 block
};

/// Reads the few bytes at the start and the end that say where each tag is.
TagLayout locateTags(TagSource &source);

} // namespace zorvy
