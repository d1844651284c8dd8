#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zorvy {

/// Random access to the bytes of a file or of a buffer, for the tag readers. A reader asks only
/// for the bytes it needs and skips the rest by position, so a large picture in a tag is never
/// read with the text around it. Sizes claimed by a tag are never trusted: a read is cut at the
/// end of the source, so nothing is allocated beyond it.
class TagSource
{
public:
    virtual ~TagSource() = default;
    virtual qint64 size() const = 0;
    /// Up to length bytes from offset: fewer at the end, none when offset lies outside.
    virtual QByteArray read(qint64 offset, qint64 length) = 0;
};

class BufferSource final : public TagSource
{
public:
    explicit BufferSource(QByteArrayView bytes)
        : m_bytes(bytes)
    { }
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 offset, qint64 length) override;

private:
    QByteArrayView m_bytes;
};

/// A file read with pread() through one small window: a tag's frame headers and short texts
/// come from one system call, and a skipped frame costs none.
class FileSource final : public TagSource
{
public:
    /// Opens a regular file by its path's bytes; isOpen() tells whether it worked.
    explicit FileSource(const QString &path);
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 length) override;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QByteArray m_window;
    qint64 m_windowOffset = 0;
};

} // namespace zorvy
