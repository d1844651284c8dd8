/*
 * Tests how IniFile parses, edits and saves text and reads files from disk, and when IniFileCache
 * reads its file again. Lookups go through IniFile::value, which returns a pointer that is null
 * when the section or key is absent. Most cache tests run on a FakeClock whose monotonic and
 * realtime readings the test sets by hand, so the recheck interval and the recent-change rule can
 * be stepped exactly. The watched case instead waits for real file notices. Every cache test calls
 * setFileName before current(), and counts reads through parseCount and stampChecks.
 */
#include "platform/IniFile.h"
#include "platform/IniFileCache.h"
#include "support/FileContents.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

#include <sys/stat.h>

using namespace zorvy;

namespace {

// QVERIFY returns only from this helper, so a failed write marks the test failed but does not stop
// the caller.
void writeFile(const QString &fileName, const QByteArray &data)
{
    QVERIFY(test::writeFile(fileName, data));
}

// Clocks the test moves by hand.
struct FakeClock
{
    // Drives the recheck interval: the cache trusts its last check until this has moved far
    // enough.
    qint64 monotonic = 0;
    // Compared with a file's change time: a change time that lies ahead of it makes the file count
    // as recent.
    qint64 realtime = 0;
    // The lambdas capture this, so the FakeClock must outlive the cache that holds the clock, and
    // the cache sees any later change to the fields at once.
    IniFileCache::Clock clock()
    {
        return {[this] { return monotonic; }, [this] { return realtime; }};
    }
};

// About 4e18, later than any file's change time, and still below qint64's maximum of about 9.2e18.
constexpr qint64 FarFuture = qint64(4'000'000'000) * 1'000'000'000;

} // namespace

// QTest data columns hold their values as QVariant, which needs this declaration for the enum.
Q_DECLARE_METATYPE(zorvy::IniFile::Status)

class TestIniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookUp_data();
    void lookUp();
    void layoutValues();
    void editKeepsTheRest();
    void saveFailureKeepsOldFile();
    void readsWholeRegularFilesOnly_data();
    void readsWholeRegularFilesOnly();
    void cacheFollowsTheFile();
    void cacheTrustsACheckForTheInterval();
    void recentFileIsComparedEveryTime();
    void watchedCacheFollowsNotices();
};

void TestIniFile::lookUp_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // a null string: absent

    // The same key X1 also sits under [Other] with 9, so a lookup that ran past its own section
    // would give 9 instead of 5.
    const QByteArray text = "\xEF\xBB\xBF[Main Exit]\r\nX1=5\r\n x2 = 7 \r\n[Other]\r\nX1=9\r\n";
    QTest::newRow("exact") << text << "Main Exit"
                           << "X1"
                           << "5";
    QTest::newRow("names without case") << text << "MAIN exit"
                                        << "x1"
                                        << "5";
    QTest::newRow("key blanks trimmed, value as stored") << text << "Main Exit"
                                                         << "X2"
                                                         << " 7 ";
    QTest::newRow("absent key") << text << "Main Exit"
                                << "Y1" << QString();
    QTest::newRow("absent section") << text << "Main Logo"
                                    << "X1" << QString();
    // Section names match without case, so [a] is the same name as [A] and the first one wins; the
    // next row shows that the second section's j=3 is not merged into it.
    QTest::newRow("first of two sections") << QByteArray("[A]\nk=1\n[a]\nk=2\nj=3\n") << "A"
                                           << "k"
                                           << "1";
    QTest::newRow("second section not merged") << QByteArray("[A]\nk=1\n[a]\nj=3\n") << "A"
                                               << "j" << QString();
    // Keys also fold case: k and K are one key, and the first one read gives 1.
    QTest::newRow("first of two keys") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                       << "k"
                                       << "1";
    QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\n") << "A"
                                       << ";k" << QString();
    // A key above every header cannot be reached, not even under the empty section name.
    QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << ""
                                            << "k" << QString();
    // An empty but non-null string, so lookUp expects a present value that is empty.
    QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A"
                                 << "k"
                                 << "";
    QTest::newRow("separators kept") << QByteArray("[A]\nk=C:\\Music, a;b=c\n") << "A"
                                     << "k"
                                     << "C:\\Music, a;b=c";
    // On its own, the byte is not valid UTF-8; the expected value shows it is read as Latin-1.
    QTest::newRow("latin-1 bytes") << QByteArray("[A]\nk=Caf\xE9\n") << "A"
                                   << "k" << QString::fromUtf8("Café");
    QTest::newRow("line ends converted twice") << QByteArray("[A]\r\r\nk=1\r\r\n") << "A"
                                               << "k"
                                               << "1";
    QTest::newRow("several byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=1\n") << "A"
        << "k"
        << "1";
    // The explicit length 10 keeps the embedded zero bytes; only an absent value is expected.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01[\xFF\n=\x00=\n[", 10) << "A"
                                    << "k" << QString();
}

void TestIniFile::lookUp()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile file = IniFile::fromBytes(text);
    const QString *value = file.value(section, key);
    // Presence is compared first, so a missing value fails here and is never dereferenced.
    QCOMPARE(value != nullptr, !expected.isNull());
    if (value)
        QCOMPARE(*value, expected);
}

void TestIniFile::layoutValues()
{
    // Judged by the checks below, these options strip matching quotes and trailing blanks and cut
    // values to 1023 characters.
    const IniFile::Options options {true, true, 1023};
    const QString longValue(2000, u'a');
    const QString text = QStringLiteral("[A]\nq=\"Verdana\" \nm='x\"\nl=") + longValue + u'\n';
    const IniFile file = IniFile::fromText(text, options);
    QCOMPARE(*file.value(u"A", u"q"), QStringLiteral("Verdana"));
    // Quotes that do not match are kept as written.
    QCOMPARE(*file.value(u"A", u"m"), QStringLiteral("'x\""));
    QCOMPARE(*file.value(u"A", u"l"), QString(1023, u'a'));
}

void TestIniFile::editKeepsTheRest()
{
    // The comment line and the blank line must come through the edits unchanged.
    IniFile file = IniFile::fromBytes("; mine\n[GENERAL]\nPosLeft=1\n\n[SKINS]\nDirectory=X\n");
    // The section and key are found without case, and the file's own spelling PosLeft is kept.
    file.setValue(QStringLiteral("general"), QStringLiteral("POSLEFT"), QStringLiteral("5"));
    // A new key goes after its section's last key, ahead of the blank line, and its blanks are
    // kept.
    file.setValue(QStringLiteral("GENERAL"), QStringLiteral("PosTop"), QStringLiteral(" 6 "));
    // A section that does not exist yet is appended at the end with its key.
    file.setValue(QStringLiteral("PLAYLIST"), QStringLiteral("Open"), QStringLiteral("1"));
    const QByteArray expected = "; mine\n[GENERAL]\nPosLeft=5\nPosTop= 6 \n\n[SKINS]\n"
                                "Directory=X\n[PLAYLIST]\nOpen=1\n";
    QCOMPARE(file.toBytes(), expected);
    QCOMPARE(
        *IniFile::fromBytes(file.toBytes()).value(u"GENERAL", u"PosTop"), QStringLiteral(" 6 "));
}

void TestIniFile::saveFailureKeepsOldFile()
{
    QTemporaryDir dir;
    // A regular file that the first save uses as its folder.
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    writeFile(blocker, "old");
    IniFile file;
    file.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    QString error;
    // The file's folder is a regular file: no temporary file can be made beside the target.
    QVERIFY(!file.save(blocker + u"/Zorvy.conf", &error));
    QVERIFY(!error.isEmpty());
    QFile old(blocker);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The failed save must leave the blocker's bytes as they were.
    QCOMPARE(old.readAll(), QByteArray("old"));

    const QString target = dir.filePath(QStringLiteral("ok.conf"));
    QVERIFY(file.save(target, &error));
    IniFile back;
    // Read back with default options and looked up in a different case.
    QCOMPARE(IniFile::load(target, {}, back), IniFile::Status::Read);
    QCOMPARE(*back.value(u"a", u"K"), QStringLiteral("v"));
}

void TestIniFile::readsWholeRegularFilesOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<IniFile::Status>("status");
    QTest::newRow("empty") << "empty" << IniFile::Status::Read;
    QTest::newRow("at the size limit") << "at the limit" << IniFile::Status::Read;
    // One byte over MaxFileSize makes the whole file unreadable; no part of it is read.
    QTest::newRow("one byte past it") << "past the limit" << IniFile::Status::Unreadable;
    QTest::newRow("a pipe") << "fifo" << IniFile::Status::Unreadable; // reading would block
    QTest::newRow("missing") << "missing" << IniFile::Status::Missing;
}

void TestIniFile::readsWholeRegularFilesOnly()
{
    QFETCH(QString, kind);
    QFETCH(IniFile::Status, status);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorvy.cfg"));
    QByteArray text;
    if (kind == "at the limit" || kind == "past the limit") {
        text = "[A]\nk=1\n";
        // Pads with ';' to exactly MaxFileSize, or one more when the bool adds 1. The padding
        // trails "k=1\n", so it forms a comment line and [A] k stays intact.
        text += QByteArray(IniFile::MaxFileSize - text.size() + (kind == "past the limit"), ';');
    }
    // mkfifo makes a named pipe, which a plain read would wait on for a writer.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    else if (kind != "missing")
        writeFile(name, text);

    QByteArray data;
    QCOMPARE(IniFile::readFile(name, data), status);
    // On any status other than Read, data is expected to stay empty.
    QCOMPARE(data, status == IniFile::Status::Read ? text : QByteArray());
    IniFileCache cache({});
    cache.setFileName(name);
    // An empty file reads fine but holds no section, hence the !text.isEmpty() term.
    QCOMPARE(cache.current().hasSection(u"A"), status == IniFile::Status::Read && !text.isEmpty());
    QCOMPARE(cache.status(), status);
}

void TestIniFile::cacheFollowsTheFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorvy.cfg"));
    FakeClock clock;
    clock.realtime = FarFuture; // every file looks old: only the stamp decides
    IniFileCache cache({}, clock.clock());
    cache.setFileName(name);

    QVERIFY(!cache.current().value(u"A", u"k"));
    QCOMPARE(cache.status(), IniFile::Status::Missing);

    writeFile(name, "[A]\nk=1\n");
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    // current() was called twice, yet the file was parsed only once.
    QCOMPARE(cache.parseCount(), 1); // an unchanged file is not read again

    writeFile(name, "[A]\nk=22\n");
    // The file grows from 8 to 9 bytes, so the change shows in its size.
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("22"));

    // Replaced by another file of the same size, as editors save.
    const QString other = dir.filePath(QStringLiteral("new"));
    // Same 9 bytes as the last content, so something other than size must tell the files apart.
    writeFile(other, "[A]\nk=33\n");
    QVERIFY(QFile::remove(name));
    QVERIFY(QFile::rename(other, name));
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("33"));

    QVERIFY(QFile::remove(name));
    QVERIFY(!cache.current().value(u"A", u"k"));
    QCOMPARE(cache.status(), IniFile::Status::Missing);

    // A folder under the file's name is Unreadable, not Missing.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Zorvy.cfg")));
    QVERIFY(!cache.current().value(u"A", u"k"));
    QCOMPARE(cache.status(), IniFile::Status::Unreadable);
}

void TestIniFile::cacheTrustsACheckForTheInterval()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorvy.cfg"));
    writeFile(name, "[A]\nk=1\n");
    FakeClock clock;
    clock.realtime = FarFuture;
    IniFileCache cache({}, clock.clock());
    cache.setFileName(name);
    // Measured in the FakeClock's monotonic steps.
    cache.setRecheckInterval(1000);

    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    writeFile(name, "[A]\nk=22\n");
    clock.monotonic += 999;
    // The file has changed, but 999 steps after the last check the earlier result still stands.
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    clock.monotonic += 1;
    // At exactly 1000 steps the interval is over and the file is read again.
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("22"));
}

void TestIniFile::recentFileIsComparedEveryTime()
{
    // A change within one tick of the file clock can leave size and times as they were; while
    // the last change is that recent, every check compares the content.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorvy.cfg"));
    writeFile(name, "[A]\nk=1\n");
    FakeClock clock;
    clock.realtime = 0; // the file's change time lies ahead: it counts as recent
    IniFileCache cache({}, clock.clock());
    cache.setFileName(name);

    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("1"));
    QCOMPARE(cache.parseCount(), 1); // compared, equal, not parsed again

    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Offset 6 is the '1' in "[A]\nk=1\n". Overwriting it keeps the size, so only a comparison of
    // content can see the change.
    QVERIFY(file.seek(6));
    QCOMPARE(file.write("2"), 1);
    file.close();
    QCOMPARE(*cache.current().value(u"A", u"k"), QStringLiteral("2"));
}

void TestIniFile::watchedCacheFollowsNotices()
{
    // Each way an edit reaches the file shows once its notice is in, and reading costs no
    // stamp check in between.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Zorvy.cfg"));
    const QString temporary = dir.filePath(QStringLiteral("Zorvy.cfg.tmp"));
    writeFile(name, "[A]\nk=1\n");
    IniFileCache cache({});
    // Set before the file name, so the file named later is watched from the start.
    cache.setWatched(true);
    QVERIFY(cache.isWatched());
    cache.setFileName(name);
    const auto value = [&cache] {
        const QString *found = cache.current().value(u"A", u"k");
        return found ? *found : QStringLiteral("none");
    };
    QCOMPARE(value(), QStringLiteral("1"));
    const int checks = cache.stampChecks();
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(value(), QStringLiteral("1"));
    QCOMPARE(cache.stampChecks(), checks);

    const std::function<void(const QByteArray &)> edits[] = {
        [&](const QByteArray &text) { writeFile(name, text); }, // in place, same size
        [&](const QByteArray &text) { // as editors save: a new file renamed over the old one
            writeFile(temporary, text);
            QVERIFY(::rename(QFile::encodeName(temporary), QFile::encodeName(name)) == 0);
        },
        [&](const QByteArray &text) { writeFile(name, text); }, // the renamed file is watched
        [&](const QByteArray &text) { // removed, then made again
            QVERIFY(QFile::remove(name));
            // Waits until the removal's notice has cleared the value, so that making the file
            // again arrives as a separate notice.
            QTRY_COMPARE(value(), QStringLiteral("none"));
            writeFile(name, text);
        },
        [&](const QByteArray &text) { writeFile(name, text); },
    };
    // Starts at 2 because the file already holds 1, so every edit writes a value that differs from
    // the one before it.
    int round = 2;
    for (const auto &edit : edits) {
        const QString expected = QString::number(round++);
        edit("[A]\nk=" + expected.toLatin1() + "\n");
        // QTRY_COMPARE keeps running the event loop until the notice has arrived or its timeout is
        // over.
        QTRY_COMPARE(value(), expected);
        const int seen = cache.stampChecks();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(value(), expected);
        QCOMPARE(cache.stampChecks(), seen);
    }

    // Another file name is watched in its place.
    const QString other = dir.filePath(QStringLiteral("other.cfg"));
    writeFile(other, "[A]\nk=other\n");
    // Moving to another name moves the watch to it as well.
    cache.setFileName(other);
    QCOMPARE(value(), QStringLiteral("other"));
    writeFile(other, "[A]\nk=again\n");
    QTRY_COMPARE(value(), QStringLiteral("again"));

    // Unwatched, the stamp is checked at each call again.
    cache.setWatched(false);
    const int before = cache.stampChecks();
    value();
    value();
    // When unwatched, each call makes exactly one stamp check.
    QCOMPARE(cache.stampChecks(), before + 2);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "IniFileTest.moc"
