// The playlist readers: the plain format, an extended list (by its header, or as .m3u8) and a
// .pls file, all from the same bytes. A list written back reads as the same entries.

#include "FuzzSupport.h"

#include "core/PlaylistFile.h"

#include <QDir>

using namespace zorvy;

namespace {

// "#EXTM3U" alone on the first line, or followed by a blank, after an optional byte-order mark.
bool hasExtendedHeader(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QByteArrayView header("#EXTM3U");
    if (!bytes.startsWith(header))
        return false;
    if (bytes.size() == header.size())
        return true;
    const char next = bytes.at(header.size());
    return next == '\r' || next == '\n' || next == '\0' || QChar::isSpace(uchar(next));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::inputBytes(data, size);
    if (isBinaryData(bytes))
        return 0; // refused before any parser sees it

    const QStringList plain = parsePlaylist(bytes);
    for (const QString &entry : plain)
        FUZZ_CHECK(!entry.contains(u'\r') && !entry.contains(u'\n') && !entry.contains(QChar()));
    FUZZ_CHECK(parsePlaylist(formatPlaylist(plain)) == plain);
    // An .m3u file without the extended header is a plain list.
    const bool header = hasExtendedHeader(bytes);
    FUZZ_CHECK(header || parsePlaylistFile(bytes, QStringLiteral("/music/list.m3u")) == plain);

    for (const char *name : {"/music/list.m3u8", "/music/list.pls", "/music/list.m3u"}) {
        if (!header && QByteArrayView(name).endsWith(".m3u"))
            continue;
        const QStringList entries = parsePlaylistFile(bytes, QString::fromLatin1(name));
        for (const QString &entry : entries) {
            // Resolved: absolute paths, or addresses kept as written.
            FUZZ_CHECK(!entry.isEmpty());
            FUZZ_CHECK(entry.startsWith(u'/') || entry.contains(QStringLiteral("://")));
        }
        FUZZ_CHECK(entries.size() <= plain.size());
    }
    return 0;
}
