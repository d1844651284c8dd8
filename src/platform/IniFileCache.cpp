/*
 * Keeps a parsed INI file in step with the file on disk. current() decides whether to look again:
 * with a watcher, only after a change notice; without one, once the recheck interval has passed
 * since the last check. It then reads a stat() stamp and calls reload() when the stamp differs,
 * the last read was racy, or a watcher is in use. reload() rereads the bytes and parses them only
 * when they differ from those held. setFileName() clears every piece of this state, so the next
 * current() always reloads.
 */
#include "platform/IniFileCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <chrono>

#include <sys/stat.h>

namespace zorvy {

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 wallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

qint64 toNs(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

IniFileCache::IniFileCache(IniFile::Options options, Clock clock)
    : m_options(options)
    , m_clock(std::move(clock))
    , m_file(options)
{
    // An empty Clock falls back to the steady and system clocks, so callers need only set what
    // they replace.
    if (!m_clock.monotonicNs)
        m_clock.monotonicNs = steadyNs;
    if (!m_clock.realtimeNs)
        m_clock.realtimeNs = wallNs;
}

IniFileCache::~IniFileCache() = default;

void IniFileCache::setWatched(bool watched)
{
    if (watched == isWatched())
        return;
    m_watcher.reset();
    // Any switch counts as a notice, so a watcher never trusts a read made before it was watching.
    m_noticed = true;
    // Without an application object no watcher is made and isWatched() stays false, so current()
    // keeps using stamp checks.
    if (!watched || !QCoreApplication::instance())
        return;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    const auto notice = [this] { m_noticed = true; };
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, notice);
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, notice);
    watchPaths();
}

void IniFileCache::watchPaths()
{
    if (!m_watcher || m_fileName.isEmpty())
        return;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    // Only paths that exist are added. A file that is missing or replaced gets added again by the
    // call made at each check after a notice.
    for (const QString &path : {folder, m_fileName}) {
        if (!m_watcher->files().contains(path) && !m_watcher->directories().contains(path)
            && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

void IniFileCache::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    m_encodedName = QFile::encodeName(fileName);
    m_checked = false;
    m_stamp = Stamp();
    m_racy = false;
    m_bytes.clear();
    m_file = IniFile(m_options);
    m_status = IniFile::Status::Missing;
    if (m_watcher) {
        // Paths of the previous file are dropped, and their notices stop.
        const QStringList watched = m_watcher->files() + m_watcher->directories();
        if (!watched.isEmpty())
            m_watcher->removePaths(watched);
        m_noticed = true;
    }
}

IniFileCache::Stamp IniFileCache::readStamp()
{
    ++m_stampChecks;
    Stamp stamp;
    struct stat info;
    // A stat() failure gives a default Stamp with exists false, which reload() treats as Missing.
    if (m_encodedName.isEmpty() || ::stat(m_encodedName.constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = toNs(info.st_mtim);
    stamp.changedNs = toNs(info.st_ctim);
    return stamp;
}

const IniFile &IniFileCache::current()
{
    const qint64 now = m_clock.monotonicNs();
    if (m_watcher) {
        if (m_checked && !m_noticed)
            return m_file;
        // Watched again before the file is read, so a change after the read brings a notice.
        m_noticed = false;
        watchPaths();
    } else if (m_checked && now - m_lastCheckNs < m_recheckNs) {
        return m_file;
    }
    // The wall clock is taken before the stamp: a change after this moment gets a change time
    // of at least this moment minus one clock tick.
    const qint64 checkedAt = m_clock.realtimeNs();
    const Stamp stamp = readStamp();
    // A notice may come of a change that kept the stamp: the content decides then.
    if (!m_checked || stamp != m_stamp || m_racy || m_watcher)
        reload(stamp, checkedAt);
    m_checked = true;
    m_lastCheckNs = now;
    return m_file;
}

void IniFileCache::reload(const Stamp &stamp, qint64 checkedAtNs)
{
    // The stamp is read before the content: a change in between only costs one more reload.
    m_stamp = stamp;
    // Example: a change time of 1.0 s seen at 2.5 s is 1.5 s old, under the 3 s margin, so it is
    // racy. Later checks keep comparing bytes until the file is older.
    m_racy = stamp.exists && checkedAtNs - stamp.changedNs < RacyMarginNs;
    if (!stamp.exists) {
        m_bytes.clear();
        m_file = IniFile(m_options);
        m_status = IniFile::Status::Missing;
        return;
    }
    QByteArray bytes;
    const IniFile::Status status = IniFile::readFile(m_fileName, bytes);
    if (status != IniFile::Status::Read) {
        m_bytes.clear();
        m_file = IniFile(m_options);
        m_status = status;
        return;
    }
    // The status test keeps an empty file read after Missing from matching the cleared m_bytes and
    // skipping the parse.
    if (m_status == IniFile::Status::Read && bytes == m_bytes)
        return;
    m_bytes = bytes;
    m_file = IniFile::fromBytes(m_bytes, m_options);
    m_status = IniFile::Status::Read;
    ++m_parseCount;
}

} // namespace zorvy
