/*
 * Finds the picture attached to a track and keeps it in a per-user cache. readPicture asks
 * locateTags where the ID3v2 tags are and takes the first picture found. cachePicture names the
 * file by the SHA-256 of the bytes plus an extension from extensionOf, and writes it only when no
 * file of that name exists.
 */
#include "audio/CoverArt.h"

#include "audio/Id3v2Reader.h"
#include "audio/TagLayout.h"
#include "audio/TagSource.h"

#include "platform/FilePath.h"

#include <QCryptographicHash>
#include <QDir>

namespace zorvy {

namespace {

AttachedPicture readPicture(TagSource &source)
{
    const TagLayout layout = locateTags(source);
    // The tag at the start of the file is searched before the appended one; an offset below zero
    // means that tag is absent.
    for (const qint64 offset : {layout.id3v2, layout.appendedId3v2}) {
        if (offset < 0)
            continue;
        if (AttachedPicture picture = id3v2::readPicture(source, offset); !picture.isNull())
            return picture;
    }
    return {};
}

// The bytes say what the picture is; the MIME type only where they do not tell.
QString extensionOf(const AttachedPicture &picture)
{
    static constexpr std::pair<QByteArrayView, const char *> Signatures[]
        = {{"\xFF\xD8\xFF", "jpg"}, {"\x89PNG", "png"}, {"GIF8", "gif"}, {"BM", "bmp"}};
    // Only leading bytes are compared here; WebP needs a second check at byte 8, so it follows the
    // loop.
    for (const auto &[signature, extension] : Signatures) {
        if (picture.data.startsWith(signature))
            return QString::fromLatin1(extension);
    }
    if (picture.data.startsWith("RIFF") && picture.data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // Example: "image/svg+xml" gives subtype "svg+xml", whose '+' is not a letter or digit, so the
    // extension is "bin"; "image/PNG" on bytes with no known signature gives "png".
    const QString subtype = picture.mimeType.section(u'/', 1).toLower();
    if (subtype == u"jpeg")
        return QStringLiteral("jpg");
    const bool plain = !subtype.isEmpty() && subtype.size() <= 8
        && std::all_of(subtype.begin(), subtype.end(),
            [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
    return plain ? subtype : QStringLiteral("bin");
}

} // namespace

AttachedPicture readAttachedPicture(const QString &path)
{
    FileSource source(path);
    // A file that cannot be opened gives a null picture.
    return source.isOpen() ? readPicture(source) : AttachedPicture();
}

AttachedPicture readAttachedPicture(QByteArrayView file)
{
    BufferSource source(file);
    return readPicture(source);
}

QString pictureCacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative path there is invalid and to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + u"/.cache";
    return base + u"/zorvy";
}

QString cachePicture(const AttachedPicture &picture)
{
    if (picture.isNull())
        return {};
    const QString folder = pictureCacheFolder();
    const QByteArray hash
        = QCryptographicHash::hash(picture.data, QCryptographicHash::Sha256).toHex();
    // The name comes from the bytes alone, 64 hex digits and the extension, not from the track it
    // came from.
    const QString path = folder + u'/' + QString::fromLatin1(hash) + u'.' + extensionOf(picture);
    // The name is the content's hash: a file of that name already holds these bytes.
    if (pathKind(path) == PathKind::File)
        return path;
    // Failing to create the folder or to write the file gives an empty path.
    if (!QDir().mkpath(folder) || !replaceFile(path, picture.data))
        return {};
    return path;
}

} // namespace zorvy
