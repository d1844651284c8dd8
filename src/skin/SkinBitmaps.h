#pragma once

#include <QImage>
#include <QString>

#include <span>
#include <type_traits>
#include <vector>

namespace zorvy {

/// Whether data holds a whole Windows bitmap: the "BM" signature, a sane info header, the
/// pixel data's offset inside the file and, for uncompressed data, every row present; RLE data
/// must reach its end-of-bitmap mark. The image reader accepts truncated files and leaves the
/// missing rows uninitialised, so this check comes first.
bool bitmapFileComplete(const QByteArray &data);

/// Loads one skin bitmap as a 32-bit RGB image; a null image when the file is missing,
/// unreadable, truncated or no bitmap.
QImage readSkinBitmap(const QString &fileName);
/// The same for a file's bytes already read.
QImage decodeSkinBitmap(const QByteArray &data);
/// The same for whole uncompressed 24-bit bitmaps only, null for any other kind: it needs no
/// application object, since Qt's image reader is not used.
QImage decodePlainSkinBitmap(const QByteArray &data);

/// Whether skinFolder holds every bitmap of the three skinned windows, each one whole.
bool skinFolderComplete(const QString &skinFolder);

/// The bitmaps of one skinned window, loaded by file name from the skin folder. A window
/// indexes them with its own enum, whose order is the order of the file-name table.
class SkinBitmaps
{
public:
    explicit SkinBitmaps(std::span<const char *const> fileNames);

    /// Loads every file from skinFolder, one after the other, stopping at the first one that
    /// fails; then nothing stays loaded and failedFile() names it. Returns whether all loaded.
    /// Nothing is shown to the user here: the window's owner tells the user.
    bool LoadSkinBitmaps(const QString &skinFolder);
    /// The same for skins whose every bitmap is a whole uncompressed 24-bit one, without a word
    /// on a failure: usable before the application object exists (decodePlainSkinBitmap).
    bool loadPlainSkinBitmaps(const QString &skinFolder);
    void FreeSkinBitmaps();

    bool isLoaded() const { return m_loaded; }
    QString failedFile() const { return m_failedFile; }

    const QImage &at(int index) const { return m_images.at(static_cast<size_t>(index)); }
    template<typename E>
    requires std::is_enum_v<E>
    const QImage &operator[](E image) const { return at(static_cast<int>(image)); }

private:
    bool load(const QString &skinFolder, bool plainOnly);

    std::span<const char *const> m_fileNames;
    std::vector<QImage> m_images;
    QString m_failedFile;
    bool m_loaded = false;
};

} // namespace zorvy
