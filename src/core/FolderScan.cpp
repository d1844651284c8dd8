#include "core/FolderScan.h"

#include "platform/FilePath.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvy {

namespace {

struct PendingFolder
{
    QByteArray path; // file-system bytes, for the system calls
    QString text; // the same path as the playlist shows it
};

struct Entry
{
    QByteArray raw;
    QString name;
    bool folder;
};

bool hasMp3Suffix(const char *name, size_t length)
{
    return length >= 4 && strncasecmp(name + length - 4, ".mp3", 4) == 0;
}

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QByteArray withSlash(const QByteArray &path)
{
    return path.endsWith('/') ? path : path + '/';
}

enum class ReadResult
{
    Read,
    Unreadable,
    AlreadyRead
};

// Reads the folder's visible sub-folders and "*.mp3" files.
ReadResult readFolder(
    const QByteArray &path, std::set<std::pair<dev_t, ino_t>> &visited, std::vector<Entry> &entries)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::Unreadable;
    struct stat folderStat;
    if (::fstat(fd, &folderStat) != 0) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!visited.insert({folderStat.st_dev, folderStat.st_ino}).second) {
        ::close(fd);
        return ReadResult::AlreadyRead;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.')
            continue;
        const size_t length = ::strlen(name);
        bool folder = entry->d_type == DT_DIR;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            if (::fstatat(::dirfd(dir), name, &target, 0) != 0)
                continue; // a dangling link is neither
            folder = S_ISDIR(target.st_mode);
            file = S_ISREG(target.st_mode);
        }
        if (folder || (file && hasMp3Suffix(name, length))) {
            QByteArray raw(name, qsizetype(length));
            QString decoded = pathFromBytes(raw);
            entries.push_back({std::move(raw), std::move(decoded), folder});
        }
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.raw < b.raw;
    });
    return ReadResult::Read;
}

} // namespace

FolderScanResult scanMusicFolder(const QString &Folder, const FolderScanStep &folderRead)
{
    FolderScanResult result;
    if (Folder.isEmpty())
        return result;

    std::set<std::pair<dev_t, ino_t>> visited;
    std::vector<PendingFolder> pending {{pathToBytes(Folder), Folder}};
    std::vector<Entry> entries;
    // Folders are read in the order they are listed, so each folder's files can be appended as
    // soon as it is read: that is the order of listing all folders first, then their files.
    while (!pending.empty()) {
        const PendingFolder folder = std::move(pending.back());
        pending.pop_back();

        entries.clear();
        const ReadResult read = readFolder(folder.path, visited, entries);
        if (read == ReadResult::AlreadyRead)
            continue;
        // An unreadable folder is still listed; it just yields nothing.
        result.FoundFiles.append(folder.text);
        if (read == ReadResult::Unreadable) {
            if (folderRead && !folderRead({}))
                break;
            continue;
        }

        const QByteArray pathPrefix = withSlash(folder.path);
        const QString textPrefix = withSlash(folder.text);
        const qsizetype firstFile = result.files.size();
        for (const Entry &entry : entries) {
            if (!entry.folder)
                result.files.append(textPrefix + entry.name);
        }
        if (folderRead && !folderRead(result.files.mid(firstFile)))
            break;
        // Reversed onto the stack so that the first sub-folder is read next.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->folder)
                pending.push_back({pathPrefix + it->raw, textPrefix + it->name});
        }
    }
    return result;
}

} // namespace zorvy
