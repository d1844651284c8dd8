#pragma once

#include "platform/IniFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace zorvy {

/// A parsed INI file that follows the file on disk. Before a look-up is served, the file's
/// stamp (device, inode, size, modification and change times) is compared with the one it had
/// when it was read, and the file is read again when they differ. A file changed so recently
/// that a second change could keep the same stamp (timestamps move in clock ticks) is compared
/// byte for byte at every check until it is old enough.
///
/// A stamp check is a system call; where those are slow, the check can be trusted for a short
/// interval (see setRecheckInterval), or the file can be followed by the file system's change
/// notices instead (see setWatched).
class IniFileCache
{
public:
    /// Nanosecond clocks: a monotonic one for the recheck interval and the wall clock that
    /// file times are set from. Tests inject their own.
    struct Clock
    {
        std::function<qint64()> monotonicNs;
        std::function<qint64()> realtimeNs;
    };

    /// A change this much younger than the check that saw it may hide a second change.
    static constexpr qint64 RacyMarginNs = 3'000'000'000;

    explicit IniFileCache(IniFile::Options options, Clock clock = {});
    ~IniFileCache();
    IniFileCache(const IniFileCache &) = delete;
    IniFileCache &operator=(const IniFileCache &) = delete;

    void setFileName(const QString &fileName);
    const QString &fileName() const { return m_fileName; }

    /// How long one stamp check is trusted; 0 checks at every call of current().
    void setRecheckInterval(qint64 ns) { m_recheckNs = ns; }
    qint64 recheckInterval() const { return m_recheckNs; }

    /// Learns of changes from the file system's notices (the file and its folder are watched)
    /// rather than from a stamp check at each call: a call then costs no system call, and a
    /// change shows once the event loop has delivered its notice. A file replaced by a rename,
    /// as editors save, or removed and made again, is watched again. Needs a QCoreApplication;
    /// without one the stamp is checked as before.
    void setWatched(bool watched);
    bool isWatched() const { return m_watcher != nullptr; }

    /// The file as it is now (empty when missing or unreadable).
    const IniFile &current();
    IniFile::Status status() const { return m_status; }
    /// How many times the file was parsed; benches and tests watch it.
    int parseCount() const { return m_parseCount; }
    /// How many times the file's stamp was read (one system call each); tests watch it.
    int stampChecks() const { return m_stampChecks; }

private:
    struct Stamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp &) const = default;
    };

    Stamp readStamp();
    void reload(const Stamp &stamp, qint64 checkedAtNs);
    /// Watches the file and its folder, those of them that exist and are not watched yet.
    void watchPaths();

    IniFile::Options m_options;
    Clock m_clock;
    QString m_fileName;
    QByteArray m_encodedName;
    qint64 m_recheckNs = 0;

    bool m_checked = false;
    qint64 m_lastCheckNs = 0;
    Stamp m_stamp;
    bool m_racy = false;
    QByteArray m_bytes;
    IniFile m_file;
    IniFile::Status m_status = IniFile::Status::Missing;
    int m_parseCount = 0;
    int m_stampChecks = 0;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    bool m_noticed = true; // a change notice came since the last check
};

} // namespace zorvy
