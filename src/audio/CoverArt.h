#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zorvy {

/// A picture attached to a track (an ID3v2 APIC or PIC frame).
struct AttachedPicture
{
    QByteArray data;
    QString mimeType; ///< as the tag gives it; v2.2's "JPG" and "PNG" as image/jpeg, image/png
    int type = 0; ///< ID3v2's picture type: 3 is the front cover
    bool isNull() const { return data.isEmpty(); }
};

/// The front cover of a file's ID3v2 tag, else its first picture; null when there is none.
AttachedPicture readAttachedPicture(const QString &path);
AttachedPicture readAttachedPicture(QByteArrayView file);

/// The folder of cached pictures: $XDG_CACHE_HOME/zorvy, or ~/.cache/zorvy.
QString pictureCacheFolder();
/// The picture's file in the cache, named by a hash of its bytes with the extension of its
/// kind: written once (atomically), and left alone when it is already there, so a cover shared
/// by every track of an album is one file. Empty when the picture is null or cannot be written.
QString cachePicture(const AttachedPicture &picture);

} // namespace zorvy
