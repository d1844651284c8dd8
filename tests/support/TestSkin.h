#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace zorvy::test {

/// A complete skin in a temporary folder: every bitmap of the three windows (as SkinFiles.h
/// names them) in one solid colour of its own, and a layout file that places the main and
/// equalizer windows' elements apart from each other, so a test can tell by one pixel which image
/// lies where.
class TestSkin
{
public:
    TestSkin();

    QString folder() const { return m_dir.path(); }
    QString path(const QString &file) const { return m_dir.filePath(file); }

    /// The colour and size that file was written with.
    QRgb colour(const QString &file) const;
    QSize size(const QString &file) const;

    /// Replaces a bitmap by another image (written as a 24-bit bitmap).
    void writeImage(const QString &file, const QImage &image) const;
    void remove(const QString &file) const;
    /// Replaces the layout file.
    void writeLayout(const QByteArray &text) const;
    /// The layout the skin starts with.
    static QByteArray defaultLayout();

    /// Every bitmap file name, main window first, then playlist and equalizer.
    static QStringList fileNames();

private:
    QTemporaryDir m_dir;
};

} // namespace zorvy::test
