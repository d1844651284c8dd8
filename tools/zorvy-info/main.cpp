// zorvy-info: one tab-separated line per file with its ID3v1 tag, what the audio engine reports
// about its stream, and the fields of all its tags merged as the player shows them. Never plays a
// sound: the engine runs on the silent output unless ZORVY_AUDIO names another.

#include "audio/AudioEngine.h"
#include "audio/InputProbe.h"
#include "audio/MP3Info.h"
#include "audio/TrackTags.h"
#include "platform/FilePath.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zorvy {
namespace {

// Long enough for the length scan of many hours of audio; a file that takes longer still
// gets its line, with the fields that arrived.
constexpr int ProbeTimeoutMs = 20000;

const QList<QByteArray> Columns = {"Path", "Valid", "Error", "Title", "Artist", "Album", "Year",
    "Comment", "GenreID", "Genre", "Duration", "Bitrate", "Frequency", "Layer", "Level", "Mode",
    "TagTitle", "TagArtist", "TagAlbum", "Track", "TagYear", "TagGenre"};

// A tab or a line break inside a field would break the one-line, tab-separated format.
QByteArray field(QByteArray text)
{
    for (char &c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

QByteArray field(const QString &text)
{
    return field(text.toUtf8());
}

void printLine(const QList<QByteArray> &fields)
{
    const QByteArray line = fields.join('\t') + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

void warn(const QByteArray &path, const char *problem)
{
    std::fprintf(stderr, "zorvy-info: %s: %s\n", path.constData(), problem);
}

// Returns false when the file itself could not be read.
bool describe(AudioEngine &engine, const QByteArray &rawPath, const TagOptions &options)
{
    const QString path = pathFromBytes(rawPath);
    const PathKind kind = pathKind(path);
    bool readable = true;
    if (kind == PathKind::Missing) {
        warn(rawPath, "no such file");
        readable = false;
    } else if (kind != PathKind::File) {
        warn(rawPath, "not a regular file");
        readable = false;
    } else if (const int fd = openPath(path, O_RDONLY); fd < 0) {
        warn(rawPath, "cannot be read");
        readable = false;
    } else {
        ::close(fd);
    }

    QList<QByteArray> fields {field(rawPath)};
    TMP3Info tag;
    tag.setFilename(path);
    fields << (tag.Valid() ? "1" : "0") << field(tag.Error());
    // Without a tag the component still holds its initial genre: show nothing rather than a
    // genre the file never named.
    const bool valid = tag.Valid();
    fields << field(tag.Title()) << field(tag.Artist()) << field(tag.Album()) << field(tag.Year())
           << field(tag.Comment()) << (valid ? QByteArray::number(tag.GenreID()) : QByteArray())
           << (valid ? field(tag.Genre()) : QByteArray());

    // Only regular files reach the engine: opening a FIFO or a device could block its thread.
    InputProbe probe;
    if (readable) {
        probe = probeInput(engine, path, ProbeTimeoutMs);
        if (probe.opened && !probe.duration)
            warn(rawPath, "no length within the time limit");
    }
    if (probe.opened) {
        const StreamInfo &stream = *probe.info;
        fields << (probe.duration ? QByteArray::number(*probe.duration) : QByteArray())
               << QByteArray::number(stream.bitrate) << QByteArray::number(stream.frequency)
               << QByteArray::number(stream.layer) << QByteArray::number(stream.level)
               << QByteArray::number(stream.mode);
    } else {
        for (int i = 0; i < 6; ++i)
            fields << QByteArray();
    }

    const TrackTags merged = readTrackTags(path, options);
    fields << field(merged.title) << field(merged.artist) << field(merged.album)
           << (merged.track ? QByteArray::number(merged.track) : QByteArray()) << field(merged.year)
           << field(merged.genre);
    printLine(fields);
    return readable;
}

int run(int argc, char **argv)
{
    QList<QByteArray> paths;
    TagOptions tagOptions;
    bool options = true;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            usage = true;
            break;
        } else if (options && argument.startsWith("--encoding=")) {
            tagOptions.encoding = QString::fromLocal8Bit(argument.sliced(11));
        } else {
            paths << argument;
        }
    }
    if (usage || paths.isEmpty()) {
        std::fprintf(stderr,
            "Usage: zorvy-info [--encoding=CODEPAGE] FILE...\n"
            "Prints one tab-separated line per file: its ID3v1 tag, then the length (s), bit "
            "rate (kbit/s),\nfrequency (Hz), layer, MPEG level and channel mode of its audio, "
            "then title, artist, album,\ntrack, year and genre as the player shows them (ID3v2, "
            "else APE, else ID3v1). The first line\nnames the columns. --encoding names the "
            "code page of 8-bit tag text that is not UTF-8\n(windows-1251; default Latin-1). "
            "Exit code 1 when a file is missing, unreadable or not a\nregular file.\n");
        return 2;
    }

    // The engine's notes for developers would drown the tool's own messages; QT_LOGGING_RULES
    // still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("zorvy.*.debug=false"));
    if (qEnvironmentVariableIsEmpty("ZORVY_AUDIO"))
        qputenv("ZORVY_AUDIO", "test");
    int status = 0;
    {
        const std::unique_ptr<AudioEngine> engine = createAudioEngine();
        // The engine's message goes to the error stream: a console tool has no windows.
        QObject::connect(engine.get(), &AudioEngine::outputFailed, [](const QString &message) {
            std::fprintf(stderr, "zorvy-info: %s\n", message.toLocal8Bit().constData());
        });
        printLine(Columns);
        for (const QByteArray &path : paths) {
            if (!describe(*engine, path, tagOptions))
                status = 1;
        }
        engine->Exit();
    }
    return status;
}

} // namespace
} // namespace zorvy

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return zorvy::run(argc, argv);
}
