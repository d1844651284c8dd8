#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace zorvy::test {

/// A temporary folder for names that are not UTF-8. Qt's classes re-encode such names, so they
/// can neither make these files nor remove them (QTemporaryDir would leave them behind): here
/// names are bytes, and everything inside goes with the folder.
class RawNameFolder
{
public:
    RawNameFolder();
    ~RawNameFolder();

    bool isValid() const { return m_dir.isValid(); }
    /// The folder's own path, as bytes.
    const QByteArray &path() const { return m_path; }

    /// Makes the sub-folder and returns its full path; empty on failure.
    QByteArray makeFolder(const QByteArray &relative) const;
    /// Makes a new file with these contents and returns its full path; empty on failure.
    QByteArray writeFile(const QByteArray &relative, const QByteArray &contents = {}) const;
    /// The file's contents; "<unreadable>" when it cannot be read.
    static QByteArray readFile(const QByteArray &path);

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

/// A word for "sh -c" that expands to exactly these bytes (without trailing line breaks), for
/// arguments that QProcess would re-encode.
QByteArray shellWord(const QByteArray &bytes);

} // namespace zorvy::test
