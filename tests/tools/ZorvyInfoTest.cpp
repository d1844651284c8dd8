/*
 * Runs the zorvy-info program as a child process on generated and fixture MP3 files and checks its
 * tab-separated output: a header line of the column names, then one line per file argument.
 * initTestCase must run first, because it builds every input in a temporary folder: it makes audio
 * with sox and lame, appends a hand-made ID3v1 block or prepends an ID3v2 tag, and adds inputs the
 * tool must fail on (a folder, an empty file, text, a FIFO, an unreadable copy). runInfo starts
 * the program, strips the final newline and splits stdout into lines. The tests then compare
 * single fields, finding each by its index in Columns.
 */
#include "support/RawNameFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Column order of the header and of each data line. The tests find a field by
// Columns.indexOf(name), so a name's position here must match the tool's output.
const QList<QByteArray> Columns = {"Path", "Valid", "Error", "Title", "Artist", "Album", "Year",
    "Comment", "GenreID", "Genre", "Duration", "Bitrate", "Frequency", "Layer", "Level", "Mode",
    "TagTitle", "TagArtist", "TagAlbum", "Track", "TagYear", "TagGenre"};
// The exact first line the tool must print: the column names joined by tabs.
const QByteArray Header = Columns.join('\t');
// Error text expected for files the tool reads but does not accept as MP3.
const QByteArray FormatMessage = "Wrong file format !";

using Fields = QMap<QByteArray, QByteArray>;

// Outcome of one tool run. exitCode stays -1 when the run times out or ends abnormally, and lines
// holds stdout without its final newline.
struct Run
{
    int exitCode = -1;
    QList<QByteArray> lines;
    QByteArray errors;
};

// Builds a 128-byte ID3v1 block: "TAG" (3 bytes), then title, artist and album (30 each), year
// (4), comment (30) and one genre byte, so 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128.
QByteArray tagBlock(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
    const QByteArray &year, const QByteArray &comment, int genre)
{
    // Pads with zero bytes up to size, and with truncate set it cuts longer text, so every field
    // keeps its fixed width.
    const auto field
        = [](const QByteArray &text, int size) { return text.leftJustified(size, '\0', true); };
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
        + field(comment, 30) + char(genre);
}

// An ID3v2.3 tag of UTF-16 text frames (title, artist, track).
QByteArray id3v2Tag(const QString &title, const QString &artist, const QByteArray &track)
{
    // Each frame is its four-letter id, a four-byte big-endian body size, two zero flag bytes,
    // then the body.
    QByteArray frames;
    const auto frame = [&frames](const char *id, const QByteArray &body) {
        frames += id;
        for (int shift = 24; shift >= 0; shift -= 8)
            frames += char((body.size() >> shift) & 0xFF);
        frames += QByteArray(2, '\0') + body;
    };
    const auto utf16 = [](const QString &text) {
        // Body of a text frame: an encoding byte and a byte-order mark, then the QString's UTF-16
        // units as stored in memory, two bytes each.
        QByteArray body("\x01\xFF\xFE", 3);
        body.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return body;
    };
    frame("TIT2", utf16(title));
    frame("TPE1", utf16(artist));
    // TRCK is written as a plain text frame: encoding byte 0, then the bytes of track as given.
    frame("TRCK", '\0' + track);
    // Tag header: "ID3", version 3, revision 0 and no flags, followed by the total size of the
    // frames.
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The tag size is spread over four bytes of seven bits each (shifts 21, 14, 7 and 0), so no
    // size byte has its top bit set. The frame sizes above use full eight-bit bytes instead.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((frames.size() >> shift) & 0x7F);
    return tag + frames;
}

} // namespace

class ZorvyInfoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oneFile_data();
    void oneFile();
    void manyFilesKeepTheirOrder();
    void failedOutputIsOnlyAMessage();
    void noFileIsAUsageError();
    void nameThatIsNotUtf8();

private:
    Run runInfo(const QStringList &arguments, const QProcessEnvironment &environment = {});
    bool tool(const QString &program, const QStringList &arguments);
    QString makeMp3(const QString &name, int rate, int channels, const QString &seconds,
        const QStringList &lame);

    // Temporary folder holding every generated input; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_program;
    // Paths built by initTestCase and shared by the tests that follow it.
    QString m_tagged;
    QString m_mono;
    QString m_thirdPartyTagged;
    QString m_id3v2Only;
};

// Runs an external helper with a 60 s limit. It succeeds only on a normal exit with code 0;
// otherwise the helper's stderr goes to the test log.
bool ZorvyInfoTest::tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

// Synthesises a 440 Hz sine with sox at the given length, rate and channel count, then encodes it
// with lame and the given options. Returns the MP3 path, or an empty string if either tool fails.
// Every call reuses and then deletes the same source.wav, so calls must not overlap.
QString ZorvyInfoTest::makeMp3(
    const QString &name, int rate, int channels, const QString &seconds, const QStringList &lame)
{
    const QString wav = m_dir.filePath(QStringLiteral("source.wav"));
    const QString mp3 = m_dir.filePath(name);
    if (!tool(QStringLiteral("sox"),
            {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                QStringLiteral("-c"), QString::number(channels), wav, QStringLiteral("synth"),
                seconds, QStringLiteral("sine"), QStringLiteral("440")})
        || !tool(
            QStringLiteral("lame"), QStringList {QStringLiteral("--quiet")} << lame << wav << mp3))
        return {};
    QFile::remove(wav);
    return mp3;
}

// Starts the tool with the given arguments, replacing the environment only when a non-empty one is
// passed. If the tool has not exited after 120 s, it is killed and the returned Run has exitCode
// -1 and no lines.
Run ZorvyInfoTest::runInfo(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(m_program, arguments);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash leaves exitCode at -1, which no test expects.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    QByteArray out = process.readAllStandardOutput();
    // Dropping one trailing newline stops split from adding an empty last line, so "header\nrow\n"
    // gives exactly two lines. An empty output gives no lines rather than one empty line.
    if (out.endsWith('\n'))
        out.chop(1);
    run.lines = out.isEmpty() ? QList<QByteArray>() : out.split('\n');
    run.errors = process.readAllStandardError();
    return run;
}

void ZorvyInfoTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tool is looked up as zorvy-info in ZORVY_BUILD_DIR. If the variable is unset, the path
    // points at the root folder and the check below fails.
    m_program = qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/zorvy-info");
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));

    // 3.5 s so the whole seconds do not hang on the encoder's padding. The tab in the name and
    // the breaks in the tag must not break the line format.
    m_tagged = makeMp3(QStringLiteral("tagged\tfile.mp3"), 44100, 2, QStringLiteral("3.5"),
        {QStringLiteral("-b128"), QStringLiteral("--cbr"), QStringLiteral("-mj")});
    QVERIFY(!m_tagged.isEmpty());
    // The ID3v1 block goes after the audio. Its tab, line feed and carriage return must come out
    // as spaces in the expected row, and genre byte 17 must read as Rock.
    QFile tagged(m_tagged);
    QVERIFY(tagged.open(QIODevice::Append));
    tagged.write(tagBlock("Tab\there", "Line\nbreak", "Album", "1999", "Carriage\rreturn", 17));
    tagged.close();

    // Audio at 22050 Hz, mono, 32 kbit/s, which the expected row reports as level 2 and mode 3.
    m_mono = makeMp3(QStringLiteral("mono.mp3"), 22050, 1, QStringLiteral("2.5"),
        {QStringLiteral("-b32"), QStringLiteral("--cbr"), QStringLiteral("-mm")});
    QVERIFY(!m_mono.isEmpty());

    // As most of today's tools tag: ID3v2 alone, no ID3v1.
    QFile mono(m_mono);
    QVERIFY(mono.open(QIODevice::ReadOnly));
    // The ID3v2-only file is the mono audio with the tag put in front. Its title is longer than 30
    // characters and its texts are not Latin-1, so the expected values can only come from the
    // ID3v2 frames.
    m_id3v2Only = m_dir.filePath(QStringLiteral("id3v2.mp3"));
    QFile id3v2(m_id3v2Only);
    QVERIFY(id3v2.open(QIODevice::WriteOnly));
    id3v2.write(id3v2Tag(QStringLiteral("Ünïcødé title, longer than thirty characters"),
                    QStringLiteral("Кино"), "4/9")
        + mono.readAll());
    id3v2.close();

    // Its tag fills every text field to the brim, ends the comment with a zero and a track
    // byte, genre byte 13. Its first frame is the 128 kbit/s Xing frame of 6 frames
    // (0.16 s); the second frame's header FF FB C0 44 says MPEG-1 layer III, 224 kbit/s,
    // 44100 Hz, joint stereo.
    m_thirdPartyTagged
        = qEnvironmentVariable("ZORVY_FIXTURES_DIR") + QStringLiteral("/mp3agic/v1tag.mp3");
    QVERIFY2(QFileInfo(m_thirdPartyTagged).isFile(), qPrintable(m_thirdPartyTagged));

    // Inputs the tool must reject: a folder and a FIFO that only carry the .mp3 suffix, an empty
    // file, 300 lines of text, and a copy of the mono file with every permission removed.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.mp3")));
    QFile empty(m_dir.filePath(QStringLiteral("empty.mp3")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(m_dir.filePath(QStringLiteral("text.mp3")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("not audio at all\n").repeated(300));
    text.close();
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo.mp3"))), 0600), 0);
    QVERIFY(QFile::copy(m_mono, m_dir.filePath(QStringLiteral("locked.mp3"))));
    // With no permission bits set, a normal user cannot open this copy. oneFile skips the row when
    // the copy still opens.
    QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("locked.mp3")), {}));
}

void ZorvyInfoTest::oneFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<Fields>("expected");

    // The engine columns stay empty when no audio could be read.
    const Fields noEngine {{"Duration", ""}, {"Bitrate", ""}, {"Frequency", ""}, {"Layer", ""},
        {"Level", ""}, {"Mode", ""}};
    // Expected values for files without an ID3v1 block: Valid is 0, Error holds the format
    // message, and title and genre are empty.
    const Fields noTag {
        {"Valid", "0"}, {"Error", FormatMessage}, {"Title", ""}, {"GenreID", ""}, {"Genre", ""}};
    // Merges b into a copy of a; b's values win on shared keys.
    const auto join = [](Fields a, const Fields &b) {
        a.insert(b);
        return a;
    };

    // The expected path has a space where the file name has a tab. Duration 3 for 3.5 s of audio
    // shows that whole seconds are cut, not rounded.
    QTest::newRow("generated, tagged")
        << m_tagged << 0
        << Fields {{"Path", m_dir.filePath("tagged file.mp3").toUtf8()}, {"Valid", "1"},
               {"Error", ""}, {"Title", "Tab here"}, {"Artist", "Line break"}, {"Album", "Album"},
               {"Year", "1999"}, {"Comment", "Carriage return"}, {"GenreID", "17"},
               {"Genre", "Rock"}, {"Duration", "3"}, {"Bitrate", "128"}, {"Frequency", "44100"},
               {"Layer", "3"}, {"Level", "1"}, {"Mode", "1"}, {"TagTitle", "Tab here"},
               {"TagArtist", "Line break"}, {"TagAlbum", "Album"}, {"Track", ""},
               {"TagYear", "1999"}, {"TagGenre", "Rock"}};
    QTest::newRow("generated, mono MPEG-2")
        << m_mono << 0
        << join(noTag,
               {{"Duration", "2"}, {"Bitrate", "32"}, {"Frequency", "22050"}, {"Layer", "3"},
                   {"Level", "2"}, {"Mode", "3"}});
    // Every text field is full, so nothing is trimmed. The 0.16 s of audio gives Duration 0, and
    // the expected bitrate is 224, the second frame's value, not the Xing frame's 128.
    QTest::newRow("third-party file, full tag")
        << m_thirdPartyTagged << 0
        << Fields {{"Valid", "1"}, {"Error", ""}, {"Title", "TITLE1234567890123456789012345"},
               {"Artist", "ARTIST123456789012345678901234"},
               {"Album", "ALBUM1234567890123456789012345"}, {"Year", "2001"},
               {"Comment", "COMMENT123456789012345678901"}, {"GenreID", "13"}, {"Genre", "Pop"},
               {"Duration", "0"}, {"Bitrate", "224"}, {"Frequency", "44100"}, {"Layer", "3"},
               {"Level", "1"}, {"Mode", "1"}, {"TagTitle", "TITLE1234567890123456789012345"},
               {"Track", "1"}, {"TagGenre", "Pop"}};
    // Valid stays 0 and the ID3v1 columns stay empty, while the Tag columns carry the ID3v2 text
    // in full. The track text "4/9" gives Track 4.
    QTest::newRow("ID3v2 only")
        << m_id3v2Only << 0
        << join(noTag,
               {{"Duration", "2"}, {"TagTitle", "Ünïcødé title, longer than thirty characters"},
                   {"TagArtist", "Кино"}, {"TagAlbum", ""}, {"Track", "4"}});
    // A folder and a missing path both fail as a missing file, with exit code 1 and no engine
    // values.
    const Fields noFile = join(noEngine, {{"Valid", "0"}, {"Error", "File doesn`t exist !"}});
    QTest::newRow("directory") << m_dir.filePath("folder.mp3") << 1 << noFile;
    QTest::newRow("missing") << m_dir.filePath("missing.mp3") << 1 << noFile;
    // Empty and text files exit 0 with the format message. The FIFO and the unreadable file give
    // the same row but exit with 1.
    QTest::newRow("empty") << m_dir.filePath("empty.mp3") << 0 << join(noTag, noEngine);
    QTest::newRow("text") << m_dir.filePath("text.mp3") << 0 << join(noTag, noEngine);
    QTest::newRow("fifo") << m_dir.filePath("fifo.mp3") << 1 << join(noTag, noEngine);
    QTest::newRow("unreadable") << m_dir.filePath("locked.mp3") << 1 << join(noTag, noEngine);
}

// Checks one run per row: the exit code, a header plus exactly one data line, and exactly
// Columns.size() fields, which fails if any tag text let a tab or line break through. Path is
// compared with the raw encoded name unless the row gives its own value. Stderr must be empty
// exactly when the exit code is 0.
void ZorvyInfoTest::oneFile()
{
    QFETCH(QString, path);
    QFETCH(int, exitCode);
    QFETCH(Fields, expected);
    // A user who can read any file, such as root, would make the locked row pass for the wrong
    // reason.
    if (path.endsWith(QLatin1String("locked.mp3")) && QFile(path).open(QIODevice::ReadOnly))
        QSKIP("permissions do not stop this user from reading");

    const Run run = runInfo({path});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines.at(0), Header);
    const QList<QByteArray> fields = run.lines.at(1).split('\t');
    QCOMPARE(fields.size(), Columns.size());
    if (!expected.contains("Path"))
        QCOMPARE(fields.at(0), QFile::encodeName(path));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(fields.at(Columns.indexOf(it.key())), it.value());
    QCOMPARE(run.errors.isEmpty(), exitCode == 0);
}

void ZorvyInfoTest::manyFilesKeepTheirOrder()
{
    // m_mono comes first and last, with failing files, the tab-named file and the third-party file
    // in between.
    const QStringList paths = {m_mono, m_dir.filePath("missing.mp3"), m_tagged,
        m_dir.filePath("folder.mp3"), m_dir.filePath("empty.mp3"), m_thirdPartyTagged, m_mono};
    const Run run = runInfo(paths);
    QCOMPARE(run.exitCode, 1);
    // There must be one line per argument plus the header, in argument order. Each path field must
    // equal its argument with tabs turned into spaces.
    QCOMPARE(run.lines.size(), paths.size() + 1);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QList<QByteArray> fields = run.lines.at(i + 1).split('\t');
        QCOMPARE(fields.size(), Columns.size());
        QCOMPARE(fields.at(0), QFile::encodeName(paths.at(i)).replace('\t', ' '));
    }
    // A failure in between leaves no trace on the next file's line.
    QCOMPARE(run.lines.at(1), run.lines.at(7));
    QCOMPARE(run.lines.at(3).split('\t').at(Columns.indexOf("Duration")), "3");
}

void ZorvyInfoTest::failedOutputIsOnlyAMessage()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A driver name that cannot exist: reading file information must not need any sound output.
    environment.insert(QStringLiteral("ZORVY_AUDIO"), QStringLiteral("no-such-driver"));
    const Run run = runInfo({m_mono}, environment);
    // Exit 0 and a filled frequency show that the file was still read.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines.at(1).split('\t').at(Columns.indexOf("Frequency")), "22050");
    // The engine opens its output at the first play, and the tool plays nothing.
    QVERIFY2(!run.errors.contains("Cannot Start Xaudio Player"), run.errors.constData());
}

void ZorvyInfoTest::noFileIsAUsageError()
{
    // With no file arguments the tool must exit with 2, print nothing on stdout and write its
    // usage to stderr.
    const Run run = runInfo({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.lines.isEmpty());
    QVERIFY(run.errors.startsWith("Usage: zorvy-info [--encoding=CODEPAGE] FILE..."));
}

// The name is used as given, byte for byte.
void ZorvyInfoTest::nameThatIsNotUtf8()
{
    QFile mono(m_mono);
    QVERIFY(mono.open(QIODevice::ReadOnly));
    // RawNameFolder writes the file under a byte name that is not UTF-8 and returns that path as
    // bytes.
    zorvy::test::RawNameFolder dir;
    const QByteArray path = dir.writeFile("mon\xe9\xff.mp3", mono.readAll());
    QVERIFY(!path.isEmpty());
    QProcess process;
    // The program is started through /bin/sh so that the path reaches it as raw bytes, with no
    // QString conversion on the way. Here $0 is m_program, and shellWord quotes the path for the
    // shell.
    process.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QString::fromLatin1("exec \"$0\" " + zorvy::test::shellWord(path)),
            m_program});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // This output keeps its trailing newline, so the split ends with an empty element and only a
    // lower bound on the line count is checked.
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QVERIFY(lines.size() >= 2);
    const QList<QByteArray> fields = lines.at(1).split('\t');
    QCOMPARE(fields.size(), Columns.size());
    // The path field must equal the name's bytes, unchanged.
    QCOMPARE(fields.at(0), path);
    QCOMPARE(fields.at(Columns.indexOf("Duration")), "2");
    QCOMPARE(fields.at(Columns.indexOf("Frequency")), "22050");
}

// Runs without a GUI application, since these tests start processes and need no widgets.
QTEST_GUILESS_MAIN(ZorvyInfoTest)
#include "ZorvyInfoTest.moc"
