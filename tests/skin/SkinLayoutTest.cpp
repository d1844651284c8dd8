/*
 * Tests SkinLayout, the reader of a skin's layout file of sections and keys. It covers integer,
 * boolean and string look-ups, names matched ignoring case, defaults for absent or unusable data,
 * and how the reader sees edits, renames and a change of file. Each case writes the file with
 * `writeFile` into one temporary directory, builds a SkinLayout on it and compares look-ups
 * against expected values. Tests that edit the file set the recheck interval to 0, so the next
 * look-up sees the change. `editsShowOnceNoticed` keeps the default interval and waits with
 * QTRY_COMPARE instead.
 */
#include "skin/SkinLayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace zorvy;

namespace {

// Truncates any earlier content. A failed open or short write returns from this helper and marks
// the test failed, but the calling test keeps running.
void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

class TestSkinLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void integerRules_data();
    void integerRules();
    void flags_data();
    void flags();
    void strings();
    void absentFileSectionKey();
    void editSeenAtNextLookUp();
    void fileNameIgnoresCase();
    void editsShowOnceNoticed();
    void hugeFileReadsAsAbsent();

private:
    // One directory serves every case of the object, so `init` removes the layout file to stop one
    // case's file from reaching the next.
    QTemporaryDir m_dir;
    QString m_fileName;
};

void TestSkinLayout::init()
{
    m_fileName = m_dir.filePath(QStringLiteral("Zorvy.cfg"));
    QFile::remove(m_fileName);
}

void TestSkinLayout::integerRules_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // The default is 7.
    QTest::newRow("0x1E") << QByteArray("0x1E") << 30;
    QTest::newRow("0X1e") << QByteArray("0X1e") << 30;
    QTest::newRow("$1E") << QByteArray("$1E") << 30;
    QTest::newRow("0x alone") << QByteArray("0x") << 7;
    QTest::newRow("$ alone") << QByteArray("$") << 7;
    QTest::newRow("-5") << QByteArray("-5") << -5;
    QTest::newRow("+5") << QByteArray("+5") << 5;
    QTest::newRow("-$1E") << QByteArray("-$1E") << -30;
    // A sign before "$" is accepted, but a sign before "0x" is not, so this gives the default 7
    // instead of -30.
    QTest::newRow("-0x1E") << QByteArray("-0x1E") << 7;
    QTest::newRow("abc") << QByteArray("abc") << 7;
    // Trailing characters make the whole value invalid: it gives the default, not 12.
    QTest::newRow("12abc") << QByteArray("12abc") << 7;
    QTest::newRow("0x64") << QByteArray("0x64") << 100;
    QTest::newRow("empty") << QByteArray("") << 7;
    // Blanks around the number are dropped, and so are the quotes in the next row, so both read
    // 42.
    QTest::newRow("blanks around") << QByteArray("  42 ") << 42;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    // Far values saturate, so that the arithmetic of their users cannot overflow.
    QTest::newRow("int max") << QByteArray("2147483647") << SkinLayout::ValueLimit;
    QTest::newRow("hex int max") << QByteArray("$7FFFFFFF") << SkinLayout::ValueLimit;
    // Unlike the saturating rows above, a value that does not fit an int is unusable and gives the
    // default.
    QTest::newRow("above int max") << QByteArray("2147483648") << 7;
    // The lowest int saturates to -ValueLimit, the negative of the upper limit.
    QTest::newRow("int min") << QByteArray("-2147483648") << -SkinLayout::ValueLimit;
    QTest::newRow("hex above int max") << QByteArray("$80000000") << 7;
}

void TestSkinLayout::integerRules()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    writeFile(m_fileName, "[Main Exit]\nX1=" + value + "\n");
    SkinLayout layout(m_fileName);
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Exit"), QStringLiteral("X1"), 7), expected);
}

void TestSkinLayout::flags_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");
    // Any non-zero integer reads as true; only an unreadable value falls back to the given
    // default.
    QTest::newRow("2 is true") << QByteArray("2") << false << true;
    QTest::newRow("1 is true") << QByteArray("1") << false << true;
    QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
    QTest::newRow("0 is false") << QByteArray("0") << true << false;
    QTest::newRow("$0 is false") << QByteArray("$0") << true << false;
    QTest::newRow("abc gives true default") << QByteArray("abc") << true << true;
    QTest::newRow("abc gives false default") << QByteArray("abc") << false << false;
}

void TestSkinLayout::flags()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    writeFile(m_fileName, "[Transparency Main]\nEnabled=" + value + "\n");
    SkinLayout layout(m_fileName);
    // Section and key are asked in other case than written, so ReadBool must match both ignoring
    // case.
    QCOMPARE(layout.ReadBool(QStringLiteral("transparency main"), QStringLiteral("ENABLED"), def),
        expected);
    // Shaping needs exactly 1, which the integer look-up tells apart from 2.
    QCOMPARE(
        layout.ReadInteger(QStringLiteral("Transparency Main"), QStringLiteral("Enabled"), 0) == 1,
        value == "1");
}

void TestSkinLayout::strings()
{
    // The Font value has blanks around it, Empty has no value, and the Help font is 1500
    // characters long.
    writeFile(m_fileName,
        "[Title]\nFont= Courier New \nEmpty=\n[Help]\nFont=" + QByteArray(1500, 'x') + "\n");
    SkinLayout layout(m_fileName);
    const QString verdana = QStringLiteral("Verdana");
    QCOMPARE(layout.ReadString(QStringLiteral("title"), QStringLiteral("font"), verdana),
        QStringLiteral("Courier New"));
    // A key present with no value gives an empty string, not the default.
    QCOMPARE(
        layout.ReadString(QStringLiteral("Title"), QStringLiteral("Empty"), verdana), QString(""));
    // A string longer than the limit is cut to its first 1023 characters.
    QCOMPARE(layout.ReadString(QStringLiteral("Help"), QStringLiteral("Font"), verdana),
        QString(1023, u'x'));
    QCOMPARE(layout.ReadString(QStringLiteral("Artist"), QStringLiteral("Font"), verdana), verdana);
}

void TestSkinLayout::absentFileSectionKey()
{
    // A reader with no file gives every default.
    SkinLayout unopened;
    QCOMPARE(unopened.ReadInteger(QStringLiteral("Main Logo"), QStringLiteral("X1"), 6), 6);

    SkinLayout layout(m_fileName);
    layout.setRecheckInterval(0); // the file appears right after the first look-up
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Logo"), QStringLiteral("X1"), 6), 6);
    // With no file yet, the section does not exist.
    QVERIFY(!layout.SectionExists(QStringLiteral("Main Logo")));

    writeFile(m_fileName, "[Main Logo]\nY1=3\n");
    QVERIFY(layout.SectionExists(QStringLiteral("MAIN LOGO")));
    // The section exists now, but a key missing from it still gives the default.
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Logo"), QStringLiteral("X1"), 6), 6);
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Exit"), QStringLiteral("X1"), 283), 283);
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Logo"), QStringLiteral("Y1"), 128), 3);
}

void TestSkinLayout::hugeFileReadsAsAbsent()
{
    // A 50 MB layout is never read into memory: every value is its default, as with no file.
    writeFile(m_fileName, "[Main Logo]\nX1=3\n");
    QFile file(m_fileName);
    // Only the file's size grows; the first bytes still hold a valid section, yet the size alone
    // makes the reader treat the file as absent.
    QVERIFY(file.resize(50 * 1000 * 1000));
    SkinLayout layout(m_fileName);
    QCOMPARE(layout.ReadInteger(QStringLiteral("Main Logo"), QStringLiteral("X1"), 6), 6);
    QVERIFY(!layout.SectionExists(QStringLiteral("Main Logo")));
}

void TestSkinLayout::editSeenAtNextLookUp()
{
    writeFile(m_fileName, "[Play]\nX1=10\n");
    SkinLayout layout(m_fileName);
    layout.setRecheckInterval(0);
    const QString play = QStringLiteral("Play");
    const QString x1 = QStringLiteral("X1");
    QCOMPARE(layout.ReadInteger(play, x1, 286), 10);

    writeFile(m_fileName, "[Play]\nX1=20\n"); // same size, at once
    QCOMPARE(layout.ReadInteger(play, x1, 286), 20);
    writeFile(m_fileName, "[Play]\nX1=300\n");
    QCOMPARE(layout.ReadInteger(play, x1, 286), 300);
    QVERIFY(QFile::remove(m_fileName));
    // Once the file is removed, look-ups fall back to the default rather than keeping 300.
    QCOMPARE(layout.ReadInteger(play, x1, 286), 286);

    // Pointing the reader at another file drops what it knew of the first.
    const QString other = m_dir.filePath(QStringLiteral("other.cfg"));
    writeFile(other, "[Play]\nX1=44\n");
    // `open` switches the file, and the next look-up reads the new one.
    layout.open(other);
    QCOMPARE(layout.fileName(), other);
    QCOMPARE(layout.ReadInteger(play, x1, 286), 44);
}

void TestSkinLayout::fileNameIgnoresCase()
{
    QTemporaryDir dir;
    const QString play = QStringLiteral("Play");
    writeFile(dir.filePath(QStringLiteral("ZORVY.CFG")), "[Play]\nX1=10\n");
    // Only an upper-case file exists, and the lower-case name given here still finds it.
    SkinLayout layout(dir.filePath(QStringLiteral("Zorvy.cfg")));
    QCOMPARE(layout.ReadInteger(play, QStringLiteral("X1"), 286), 10);

    // The exact name wins over another spelling.
    writeFile(dir.filePath(QStringLiteral("Zorvy.cfg")), "[Play]\nX1=20\n");
    // Reopened after the exact spelling appears, so the reader picks "Zorvy.cfg" over "ZORVY.CFG".
    layout.open(dir.filePath(QStringLiteral("Zorvy.cfg")));
    QCOMPARE(layout.ReadInteger(play, QStringLiteral("X1"), 286), 20);
}

void TestSkinLayout::editsShowOnceNoticed()
{
    // Left as the windows use it, the reader learns of edits from the file system, an editor's
    // save by rename included.
    writeFile(m_fileName, "[Play]\nX1=10\n");
    SkinLayout layout(m_fileName);
    const QString play = QStringLiteral("Play");
    const QString x1 = QStringLiteral("X1");
    QCOMPARE(layout.ReadInteger(play, x1, 286), 10);
    writeFile(m_fileName, "[Play]\nX1=20\n");
    // With the default recheck interval the change is not seen at once. QTRY_COMPARE repeats the
    // look-up while processing events until it matches or times out.
    QTRY_COMPARE(layout.ReadInteger(play, x1, 286), 20);
    const QString saved = m_dir.filePath(QStringLiteral("Zorvy.cfg~"));
    writeFile(saved, "[Play]\nX1=30\n");
    QVERIFY(::rename(QFile::encodeName(saved), QFile::encodeName(m_fileName)) == 0);
    QTRY_COMPARE(layout.ReadInteger(play, x1, 286), 30);
    writeFile(m_fileName, "[Play]\nX1=40\n");
    QTRY_COMPARE(layout.ReadInteger(play, x1, 286), 40);
}

QTEST_GUILESS_MAIN(TestSkinLayout)
#include "SkinLayoutTest.moc"
