/*
 * Tests the path encoding that keeps any byte sequence. pathFromBytes decodes valid UTF-8 as text
 * and turns each other byte into a lone low surrogate, 0xDC00 plus the byte, and pathToBytes
 * reverses this exactly. hasRawBytes and displayPath report such bytes and show each one as
 * U+FFFD. Other tests check that absolutePath, pathKind and openPath work on these bytes, and that
 * pathFromQtName finds real files again from Qt's lossy names. RawNameFolder supplies folders
 * holding non-UTF-8 names, and two tests briefly change the working directory.
 */
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorvy;

namespace {

QString escaped(char16_t byte)
{
    // Example: byte 0xE9 becomes U+DCE9. A lone low surrogate never comes out of valid UTF-8, so
    // it can only mean a raw byte.
    return QString(QChar(char16_t(0xDC00 + byte)));
}

} // namespace

class FilePathTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void anyBytesSurvive();
    void display_data();
    void display();
    void otherLoneSurrogatesBecomeReplacement();
    void relativePathAgainstARawFolder();
    void fileSystemCallsUseTheBytes();
    void namesDecodedByQtAreFoundAgain();
};

void FilePathTest::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");

    QTest::newRow("ASCII") << QByteArray("/music/a b.mp3") << QStringLiteral("/music/a b.mp3");
    // Two-, three- and four-byte sequences, the last one outside the BMP, decode as plain text
    // with no escapes.
    QTest::newRow("UTF-8") << QByteArray("/m\xc3\xbcsic/\xe2\x82\xac\xf0\x9f\x8e\xb5")
                           << QStringLiteral("/m\u00fcsic/\u20ac\U0001F3B5");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.mp3")
                                  << QStringLiteral("caf") + escaped(0xE9) + QStringLiteral(".mp3");
    // A lead byte whose continuation bytes are missing is escaped by itself.
    QTest::newRow("cut sequence at the end")
        << QByteArray("a\xc3") << QStringLiteral("a") + escaped(0xC3);
    // The 'x' after the cut sequence is still read as ASCII: decoding starts again at the first
    // byte that does not fit.
    QTest::newRow("cut sequence before ASCII")
        << QByteArray("\xe2\x82x") << escaped(0xE2) + escaped(0x82) + QStringLiteral("x");
    QTest::newRow("lone continuation") << QByteArray("\x80") << escaped(0x80);
    // Overlong forms, encoded surrogates and code points past U+10FFFF are refused as UTF-8, and
    // every byte of them is escaped.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << escaped(0xC0) + escaped(0xAF);
    QTest::newRow("overlong three bytes")
        << QByteArray("\xe0\x80\xaf") << escaped(0xE0) + escaped(0x80) + escaped(0xAF);
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xb3\xa9") << escaped(0xED) + escaped(0xB3) + escaped(0xA9);
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                   << escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80);
    QTest::newRow("bytes no UTF-8 uses")
        << QByteArray("\xfe\xff\xf5") << escaped(0xFE) + escaped(0xFF) + escaped(0xF5);
    // A byte order mark is kept as U+FEFF, not dropped.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\uFEFFx");
    // After the escaped 0xE9, the valid pair C3 A9 is read as é.
    QTest::newRow("valid after invalid")
        << QByteArray("\xe9\xc3\xa9") << escaped(0xE9) + QStringLiteral("\u00e9");
}

void FilePathTest::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QCOMPARE(pathFromBytes(bytes), path);
    // Each row checks both directions, so the decoding has to be exactly reversible.
    QCOMPARE(pathToBytes(path), bytes);
}

// Whatever the bytes, they come back exactly, and valid UTF-8 reads as Qt reads it.
void FilePathTest::anyBytesSurvive()
{
    // A fixed seed makes every run test the same 100000 inputs, so a failure can be reproduced.
    QRandomGenerator random(8);
    // The length is given explicitly because the literal begins with a NUL byte, which would
    // otherwise end it at zero bytes.
    const QByteArray alphabet("\x00\x2f\x41\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xc3\xdf\xe0"
                              "\xe1\xec\xed\xee\xef\xf0\xf1\xf3\xf4\xf5\xf8\xfe\xff",
        29);
    for (int round = 0; round < 100000; ++round) {
        // bounded(7) yields 0 to 6, so the lengths run from 1 to 7 bytes.
        QByteArray bytes(1 + random.bounded(7), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = alphabet.at(random.bounded(alphabet.size()));
        const QString path = pathFromBytes(bytes);
        if (pathToBytes(path) != bytes)
            QFAIL(qPrintable(QStringLiteral("lost bytes: ") + QString::fromLatin1(bytes.toHex())));
        // Where nothing had to be escaped, the result must equal Qt's own UTF-8 decoding.
        if (!hasRawBytes(path) && path != QString::fromUtf8(bytes))
            QFAIL(qPrintable(QStringLiteral("misread: ") + QString::fromLatin1(bytes.toHex())));
    }
}

void FilePathTest::display_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("valid") << QStringLiteral("/m/\u00e9t\u00e9 \U0001F3B5.mp3")
                           << QStringLiteral("/m/\u00e9t\u00e9 \U0001F3B5.mp3");
    QTest::newRow("raw byte") << pathFromBytes("/m/caf\xe9.mp3")
                              << QStringLiteral("/m/caf\uFFFD.mp3");
    QTest::newRow("two raw bytes")
        << pathFromBytes("\xe2\x82.mp3") << QStringLiteral("\uFFFD\uFFFD.mp3");
}

void FilePathTest::display()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(displayPath(path), shown);
    // hasRawBytes must be true exactly when the shown form differs, that is when at least one byte
    // was escaped.
    QCOMPARE(hasRawBytes(path), path != shown);
}

// Text that did not come from file-system bytes (a lone high surrogate, or a low one that
// stands for no byte) has no bytes of its own: it is written as U+FFFD, as Qt writes it.
void FilePathTest::otherLoneSurrogatesBecomeReplacement()
{
    // 0xDC41 is 0xDC00 plus 0x41, an ASCII byte that pathFromBytes never escapes, so this low
    // surrogate stands for no byte, just like the lone high surrogate 0xD800.
    const QString text = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC41);
    // Each of the two becomes EF BF BD, the UTF-8 form of U+FFFD.
    QCOMPARE(pathToBytes(text),
        QByteArray("a\xef\xbf\xbd"
                   "b\xef\xbf\xbd"));
    QCOMPARE(displayPath(text), QStringLiteral("a\uFFFDb\uFFFD"));
}

void FilePathTest::relativePathAgainstARawFolder()
{
    test::RawNameFolder dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = dir.makeFolder("d\xe9");
    QVERIFY(!folder.isEmpty());
    // With a null buffer, getcwd allocates the string, which is why it is released with std::free
    // after the directory is restored.
    char *before = ::getcwd(nullptr, 0);
    QVERIFY(before);
    QCOMPARE(::chdir(folder.constData()), 0);
    const QString absolute = absolutePath(pathFromBytes("sub/../caf\xe9.mp3"));
    // An absolute path is only normalised: "/./" shrinks to "/" and the 0xFF byte is kept.
    const QString unchanged = absolutePath(pathFromBytes("/x/./y\xff"));
    QCOMPARE(::chdir(before), 0);
    std::free(before);
    QCOMPARE(pathToBytes(absolute), folder + "/caf\xe9.mp3");
    QCOMPARE(pathToBytes(unchanged), QByteArray("/x/y\xff"));
    QCOMPARE(absolutePath(QString()), QString());
}

void FilePathTest::fileSystemCallsUseTheBytes()
{
    test::RawNameFolder dir;
    QVERIFY(dir.isValid());
    const QString file = pathFromBytes(dir.path() + "/caf\xe9.mp3");
    const QString sub = pathFromBytes(dir.path() + "/d\xe9");
    const QString fifo = pathFromBytes(dir.path() + "/p\xe9");
    QCOMPARE(pathKind(file), PathKind::Missing);
    // O_EXCL makes the call fail if the name already exists, so this proves pathKind reported
    // Missing correctly.
    const int created = openPath(file, O_WRONLY | O_CREAT | O_EXCL);
    QVERIFY(created >= 0);
    QCOMPARE(::write(created, "abc", 3), 3);
    ::close(created);
    QVERIFY(!dir.makeFolder("d\xe9").isEmpty());
    // A FIFO is neither a file nor a folder, which gives the PathKind::Other case.
    QCOMPARE(::mkfifo(pathToBytes(fifo).constData(), 0600), 0);

    QCOMPARE(pathKind(file), PathKind::File);
    QCOMPARE(pathKind(sub), PathKind::Folder);
    QCOMPARE(pathKind(fifo), PathKind::Other);
    // The name differs from the created file only in 0xE8 versus 0xE9, which shows that lookups
    // compare exact bytes.
    QCOMPARE(pathKind(pathFromBytes(dir.path() + "/caf\xe8.mp3")), PathKind::Missing);
    QCOMPARE(pathKind(QString()), PathKind::Missing);
    // Qt's own classes cannot reach this file: the reason every call goes through the bytes.
    QVERIFY(!QFileInfo::exists(file));

    const int fd = openPath(file, O_RDONLY);
    QVERIFY(fd >= 0);
    char read[4] = {};
    const auto got = ::read(fd, read, 4);
    // The flags are read before close: descriptors from openPath must carry FD_CLOEXEC.
    const int descriptorFlags = ::fcntl(fd, F_GETFD);
    ::close(fd);
    QCOMPARE(got, 3);
    QCOMPARE(QByteArray(read), QByteArray("abc"));
    QCOMPARE(descriptorFlags & FD_CLOEXEC, FD_CLOEXEC);
}

// What a file dialog answers has U+FFFD where the name had other bytes; the file on disk is
// found again when exactly one entry of its folder reads so.
void FilePathTest::namesDecodedByQtAreFoundAgain()
{
    test::RawNameFolder dir;
    QVERIFY(dir.isValid());
    const QByteArray unique = dir.writeFile("caf\xe9.mp3");
    const QByteArray nested = dir.makeFolder("d\xe9");
    QVERIFY(!nested.isEmpty());
    const QByteArray inNested = dir.writeFile("d\xe9/s\xff.mp3");
    const QByteArray twin1 = dir.writeFile("t\xe9.mp3");
    const QByteArray twin2 = dir.writeFile("t\xe8.mp3");
    // This name is valid UTF-8 that really contains U+FFFD, so Qt's decoded name for it is already
    // exact.
    const QByteArray genuine = dir.writeFile("r\xef\xbf\xbd.mp3"); // a real U+FFFD
    for (const QByteArray &file : {unique, inNested, twin1, twin2, genuine})
        QVERIFY(!file.isEmpty());
    const auto qtName = [](const QByteArray &bytes) { return QFile::decodeName(bytes); };

    // Qt's decoded name has U+FFFD in place of 0xE9. It is the only entry of its folder that reads
    // that way, so the real bytes are recovered.
    QCOMPARE(pathToBytes(pathFromQtName(qtName(unique))), unique);
    QCOMPARE(pathToBytes(pathFromQtName(qtName(inNested))), inNested);
    // A new file's name stays as typed; its folder is still found.
    QCOMPARE(pathToBytes(pathFromQtName(qtName(nested + "/new\xe9.m3u"))),
        nested + "/new\xef\xbf\xbd.m3u");
    QCOMPARE(pathFromQtName(qtName(twin1)), qtName(twin1));
    QCOMPARE(pathFromQtName(qtName(genuine)), qtName(genuine));
    QCOMPARE(pathFromQtName(QStringLiteral("/plain/name.mp3")), QStringLiteral("/plain/name.mp3"));

    char *before = ::getcwd(nullptr, 0);
    QVERIFY(before);
    QCOMPARE(::chdir(dir.path().constData()), 0);
    // A relative name is matched against entries of the working folder.
    const QString relative = pathFromQtName(qtName("d\xe9/s\xff.mp3"));
    QCOMPARE(::chdir(before), 0);
    std::free(before);
    // The result stays relative; only the unreadable bytes are restored.
    QCOMPARE(pathToBytes(relative), QByteArray("d\xe9/s\xff.mp3"));
}

QTEST_GUILESS_MAIN(FilePathTest)
#include "FilePathTest.moc"
