/*
 * Tests TMP3Info, which reads and writes the 128-byte tag at the end of an audio file. Each case
 * builds its file bytes in memory with tagBlock and audioBytes, writes them into the temporary
 * directory m_dir, loads them with setFilename, and then checks the getters, Valid(), Error() and
 * the onChangeFile, onError and onChange signals. The read cases cover padding, terminators,
 * trimming of trailing blanks, genre lookup, text encodings, and files that are too short or have
 * no marker. The write cases check that Save overwrites only the last 128 bytes, cuts text to the
 * field widths, stores text that is not Latin-1 as UTF-8, and refuses to write when the file no
 * longer holds a tag. Values written by Save are always checked by calling setFilename again on
 * the same path.
 */
#include "audio/MP3Info.h"
#include "platform/FilePath.h"
#include "support/FileContents.h"
#include "support/RawNameFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using zorvy::TMP3Info;

namespace {

// A 128-byte tag block; every text field padded with pad (blank or zero byte).
QByteArray tagBlock(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
    const QByteArray &year, const QByteArray &comment, int genre, char pad = ' ')
{
    // leftJustified with truncation on pads short text with pad and cuts long text, so every field
    // is exactly its width; for example "Song" at width 30 becomes "Song" plus 26 pad bytes.
    const auto field
        = [pad](const QByteArray &text, int size) { return text.leftJustified(size, pad, true); };
    // The marker takes 3 bytes, title, artist and album 30 each, year 4 and comment 30, which
    // makes 127; the genre byte appended below brings it to 128.
    QByteArray block = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30)
        + field(year, 4) + field(comment, 30);
    // The cast keeps genre values above 127, such as 255, as a single raw byte.
    block.append(static_cast<char>(genre));
    // Q_ASSERT is only checked in debug builds; in other builds a wrong layout would only show up
    // as failing comparisons.
    Q_ASSERT(block.size() == 128);
    return block;
}

// Frame-like bytes in front of the tag, so an overwrite of the audio would show.
QByteArray audioBytes(int size)
{
    // The bytes cycle from 0xFF down to 0xF9 and start again every seven positions (byte 6 is
    // 0xF9, byte 7 is 0xFF). None of them equals a marker letter, so the audio can never be read
    // as a tag, and any byte Save writes in the wrong place would change the pattern.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(0xFF - i % 7);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    // An empty path gives empty bytes without reading anything; saveRefused depends on this when
    // Filename() was never set.
    return path.isEmpty() ? QByteArray() : zorvy::test::readFile(path);
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // QVERIFY returns only from this helper; the failed write is still recorded, but the calling
    // test goes on.
    QVERIFY(zorvy::test::writeFile(path, bytes));
}

QString fixture(const QString &relative)
{
    // Third-party fixtures live under ZORVY_FIXTURES_DIR; if that variable is unset, the path
    // starts at the root.
    return qEnvironmentVariable("ZORVY_FIXTURES_DIR") + QLatin1Char('/') + relative;
}

// The three texts Error() is expected to hold: for a path that cannot be opened, for a file
// without a valid tag, and for a refused save.
const QString MissingFile = QStringLiteral("File doesn`t exist !");
const QString WrongFormat = QStringLiteral("Wrong file format !");
const QString SaveFailed = QStringLiteral("File doesn`t exist or is not valid !");

} // namespace

// All rows share the one directory m_dir, and rows reuse the same file names, so each row
// overwrites the previous row's file.
class TestMP3Info : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init before every test function and every data row, so a directory that could not
    // be created fails each case at once.
    void init() { QVERIFY(m_dir.isValid()); }

    // A new object starts invalid with an empty title and genre ID 12, the same ID the read cases
    // expect after an unknown genre byte or a failed first read.
    void creation()
    {
        TMP3Info info;
        QCOMPARE(info.GenreID(), 12);
        QVERIFY(!info.Valid());
        QVERIFY(info.Title().isEmpty());
    }

    // Each row gives the file bytes, whether the read should succeed, the five text fields, and
    // the expected genre ID and name. Every invalid row expects empty fields, ID 12 and an empty
    // genre name, because a failed first read leaves the defaults in place.
    void readTag_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("fields"); // title, artist, album, year, comment
        QTest::addColumn<int>("genreId");
        QTest::addColumn<QString>("genre");

        // 600 bytes of audio put the tag at a nonzero offset, so a reader that only looks at the
        // start of the file would fail.
        const QByteArray audio = audioBytes(600);
        QTest::newRow("blank padded") << audio + tagBlock("Song", "Band", "", "", "", 17) << true
                                      << QStringList {"Song", "Band", "", "", ""} << 17 << "Rock";
        // Each field ends at its own zero byte, so later fields survive a short title.
        QTest::newRow("zero padded")
            << audio + tagBlock("Song", "Band", "Record", "1999", "Fine", 114, '\0') << true
            << QStringList {"Song", "Band", "Record", "1999", "Fine"} << 114 << "Folklore";
        // A title that starts with its zero byte reads empty, yet the artist is still read from
        // its fixed offset.
        QTest::newRow("empty title, zero at once")
            << audio + tagBlock("", "Band", "", "", "", 0, '\0') << true
            << QStringList {"", "Band", "", "", ""} << 0 << "Blues";
        // Bytes after the first zero are dropped even when they are not zeros themselves.
        QTest::newRow("junk after a terminator")
            << audio + tagBlock(QByteArray("Song\0junk", 9), "Band", "", "", "", 0) << true
            << QStringList {"Song", "Band", "", "", ""} << 0 << "Blues";
        // Fields that fill their full width with no zero byte are read in full: 30 characters, and
        // 4 for the year.
        QTest::newRow("full width, no terminator") << audio
                + tagBlock(QByteArray(30, 'T'), QByteArray(30, 'A'), QByteArray(30, 'L'), "2024",
                    QByteArray(30, 'C'), 1) << true
                                                   << QStringList {QString(30, 'T'),
                                                          QString(30, 'A'), QString(30, 'L'),
                                                          "2024", QString(30, 'C')}
                                                   << 1 << "Classic Rock";
        // The comment is "Nice", then 25 zeros, then the byte 7 in its last position; reading
        // stops at the first zero, so the 7 never appears in the text.
        QTest::newRow("track byte after comment")
            << audio + tagBlock("", "", "", "", "Nice" + QByteArray(25, '\0') + "\x07", 2) << true
            << QStringList {"", "", "", "", "Nice"} << 2 << "Country";
        // Only trailing 0x20 bytes are removed: the leading blanks and the tab stay, and an artist
        // made only of blanks becomes empty.
        QTest::newRow("only trailing 0x20 removed")
            << audio + tagBlock("  Song\t", "   ", "", "", "", 3) << true
            << QStringList {"  Song\t", "", "", "", ""} << 3 << "Dance";
        // Genre byte 114 still has a name ("Folklore" above), but 115 and 255 both map to ID 12,
        // "Other".
        QTest::newRow("genre 115 is Other") << audio + tagBlock("S", "", "", "", "", 115) << true
                                            << QStringList {"S", "", "", "", ""} << 12 << "Other";
        QTest::newRow("genre 255 is Other") << audio + tagBlock("S", "", "", "", "", 255) << true
                                            << QStringList {"S", "", "", "", ""} << 12 << "Other";
        // A lone 0xF6 is not valid UTF-8, so the field is read as Latin-1. In the next row the
        // same letter given as C3 B6 is valid UTF-8 and decodes to the same text.
        QTest::newRow("Latin-1 bytes")
            << audio + tagBlock("Bj\xf6rk", "", "", "", "", 0) << true
            << QStringList {"Bj\u00f6rk", "", "", "", ""} << 0 << "Blues";
        QTest::newRow("UTF-8 bytes") << audio + tagBlock("Bj\xc3\xb6rk", "", "", "", "", 0) << true
                                     << QStringList {"Bj\u00f6rk", "", "", "", ""} << 0 << "Blues";
        // C3 at the end of the text starts a two-byte sequence with no second byte, so the UTF-8
        // decode fails and Latin-1 gives U+00C3.
        QTest::newRow("UTF-8 cut off is Latin-1")
            << audio + tagBlock("abc\xc3", "", "", "", "", 0) << true
            << QStringList {"abc\u00c3", "", "", "", ""} << 0 << "Blues";
        // A file of exactly 128 bytes, tag only, still counts as tagged.
        QTest::newRow("tag alone, 128 bytes")
            << tagBlock("Song", "", "", "", "", 0) << true << QStringList {"Song", "", "", "", ""}
            << 0 << "Blues";
        // The marker check is case-sensitive: "tag" makes the file invalid.
        QTest::newRow("lower-case marker")
            << audio + "tag" + tagBlock("Song", "", "", "", "", 0).mid(3) << false
            << QStringList {"", "", "", "", ""} << 12 << "";
        // The third marker byte is a zero, so "TA" alone is not accepted.
        QTest::newRow("marker cut by zero") << audio + "TA" + QByteArray(126, '\0') << false
                                            << QStringList {"", "", "", "", ""} << 12 << "";
        // 1200 bytes with no marker anywhere in the last 128.
        QTest::newRow("no tag") << audio + audio << false << QStringList {"", "", "", "", ""} << 12
                                << "";
        // 127 bytes are one short of a tag, even though they begin with "TAG".
        QTest::newRow("127 bytes") << tagBlock("Song", "", "", "", "", 0).left(127) << false
                                   << QStringList {"", "", "", "", ""} << 12 << "";
        // An empty file exists, so it fails as a wrong format, not as a missing file.
        QTest::newRow("empty file")
            << QByteArray() << false << QStringList {"", "", "", "", ""} << 12 << "";
    }

    // A successful read emits onChangeFile once with the object itself. A failed read emits
    // onError once and sets Error() to WrongFormat. Filename() holds the path either way.
    void readTag()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        QFETCH(QStringList, fields);
        QFETCH(int, genreId);
        QFETCH(QString, genre);

        const QString path = m_dir.filePath("song.mp3");
        writeAll(path, file);
        TMP3Info info;
        // The spies are attached before setFilename so that the read's own signals are counted.
        QSignalSpy changed(&info, &TMP3Info::onChangeFile);
        QSignalSpy failed(&info, &TMP3Info::onError);
        info.setFilename(path);

        QCOMPARE(info.Filename(), path);
        QCOMPARE(info.Valid(), valid);
        QCOMPARE(
            (QStringList {info.Title(), info.Artist(), info.Album(), info.Year(), info.Comment()}),
            fields);
        QCOMPARE(info.GenreID(), genreId);
        QCOMPARE(info.Genre(), genre);
        QCOMPARE(changed.count(), valid ? 1 : 0);
        QCOMPARE(failed.count(), valid ? 0 : 1);
        QCOMPARE(info.Error(), valid ? QString() : WrongFormat);
        if (valid)
            QCOMPARE(changed.at(0).at(0).value<QObject *>(), &info);
    }

    // Rows in which a second read fails after a good one. "missing" is never created, an empty
    // name means an empty path, "folder" becomes a directory, and any other name is written with
    // the given bytes. A directory counts as missing, not as a wrong format.
    void failedReadKeepsLastValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written unless name is "missing"
        QTest::addColumn<QString>("error");

        QTest::newRow("missing file") << "missing" << QByteArray() << MissingFile;
        QTest::newRow("empty name") << "" << QByteArray() << MissingFile;
        QTest::newRow("short file") << "short.mp3" << QByteArray("TAG12") << WrongFormat;
        QTest::newRow("no marker") << "plain.mp3" << audioBytes(300) << WrongFormat;
        QTest::newRow("directory") << "folder" << QByteArray() << MissingFile;
    }

    // A failed read sets Valid() to false and sets Error(), but the tag values from the earlier
    // good read stay unchanged.
    void failedReadKeepsLastValues()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);

        const QString good = m_dir.filePath("good.mp3");
        writeAll(good, audioBytes(200) + tagBlock("First", "Band", "LP", "1980", "c", 17));
        // An empty name must give an empty path, not filePath(""), which would name the directory
        // itself.
        QString other = name.isEmpty() ? QString() : m_dir.filePath(name);
        if (name == "folder")
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        else if (name != "missing" && !name.isEmpty())
            writeAll(other, bytes);

        TMP3Info info;
        info.setFilename(good);
        QVERIFY(info.Valid());
        // The spies are created after the first read, so they count only the signals of the
        // failing read.
        QSignalSpy changed(&info, &TMP3Info::onChangeFile);
        QSignalSpy failed(&info, &TMP3Info::onError);
        info.setFilename(other);

        QVERIFY(!info.Valid());
        QCOMPARE(info.Error(), error);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).value<QObject *>(), &info);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(info.Title(), QStringLiteral("First"));
        QCOMPARE(info.Artist(), QStringLiteral("Band"));
        QCOMPARE(info.Year(), QStringLiteral("1980"));
        QCOMPARE(info.GenreID(), 17);
        QCOMPARE(info.Genre(), QStringLiteral("Rock"));
    }

    // The field column picks which setter is tested. "forty" is 40 characters, and every text
    // field keeps 30 of them, while the year keeps 4.
    void setters_data()
    {
        QTest::addColumn<int>("field"); // 0 title, 1 artist, 2 album, 3 year, 4 comment
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");

        const QString forty = QStringLiteral("0123456789abcdefghijABCDEFGHIJklmnopqrst");
        QTest::newRow("40-char title") << 0 << forty << forty.left(30);
        QTest::newRow("40-char artist") << 1 << forty << forty.left(30);
        QTest::newRow("40-char album") << 2 << forty << forty.left(30);
        QTest::newRow("year of 6") << 3 << "199912"
                                   << "1999";
        QTest::newRow("40-char comment") << 4 << forty << forty.left(30);
        QTest::newRow("short title kept") << 0 << "Hi"
                                          << "Hi";
        // A character outside the basic plane counts once and is never split.
        const QString clef = QStringLiteral("\U0001D11E");
        // 29 'x', the clef, then "yz" is 33 UTF-16 units. Thirty characters are 29 'x' plus the
        // whole surrogate pair, so only "yz" is dropped.
        QTest::newRow("pair at the cut")
            << 0 << QString(29, 'x') + clef + "yz" << QString(29, 'x') + clef;
    }

    // Each setter emits onChange once with the object as sender and stores the truncated value; no
    // file is involved.
    void setters()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, stored);

        TMP3Info info;
        QSignalSpy changed(&info, &TMP3Info::onChange);
        QString result;
        switch (field) {
        case 0:
            info.setTitle(value);
            result = info.Title();
            break;
        case 1:
            info.setArtist(value);
            result = info.Artist();
            break;
        case 2:
            info.setAlbum(value);
            result = info.Album();
            break;
        case 3:
            info.setYear(value);
            result = info.Year();
            break;
        default:
            info.setComment(value);
            result = info.Comment();
            break;
        }
        QCOMPARE(result, stored);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QObject *>(), &info);
    }

    // setGenreID changes GenreID() at once, but Genre() keeps the name from the last read until
    // the tag is saved and read again; at that point ID 0 reads back as "Blues".
    void genreIdWriteLeavesGenre()
    {
        const QString path = m_dir.filePath("rock.mp3");
        writeAll(path, audioBytes(300) + tagBlock("S", "", "", "", "", 17));
        TMP3Info info;
        info.setFilename(path);
        QSignalSpy changed(&info, &TMP3Info::onChange);
        info.setGenreID(0);
        QCOMPARE(info.GenreID(), 0);
        QCOMPARE(info.Genre(), QStringLiteral("Rock"));
        QCOMPARE(changed.count(), 1);

        info.Save();
        info.setFilename(path);
        QCOMPARE(info.Genre(), QStringLiteral("Blues"));
    }

    // Save overwrites the tag in place: the size is unchanged and the 1000 audio bytes are
    // identical. Fields are padded with blanks even though the original tag used zeros, é is
    // stored as the single Latin-1 byte E9, and genre 13 is written as 0x0D and reads back as
    // "Pop".
    void saveWritesOnlyTheLastBlock()
    {
        const QString path = m_dir.filePath("save.mp3");
        const QByteArray audio = audioBytes(1000);
        writeAll(path,
            audio
                + tagBlock(QByteArray(30, 'o'), QByteArray(30, 'o'), QByteArray(30, 'o'), "0000",
                    QByteArray(30, 'o'), 40, '\0'));
        TMP3Info info;
        info.setFilename(path);
        QVERIFY(info.Valid());
        info.setTitle("New Title");
        info.setArtist("");
        info.setAlbum("Caf\u00e9");
        info.setYear("2001");
        info.setComment("c");
        info.setGenreID(13);
        // The spy is created after the setters, so it counts only errors from Save.
        QSignalSpy failed(&info, &TMP3Info::onError);
        info.Save();
        QCOMPARE(failed.count(), 0);

        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), audio.size() + 128);
        QCOMPARE(after.left(audio.size()), audio);
        // Expected field widths: title 9 + 21, empty artist 30 blanks, album 4 + 26, year 4,
        // comment 1 + 29, then the genre byte; 128 bytes including the marker.
        const QByteArray expected = QByteArray("TAG") + "New Title" + QByteArray(21, ' ')
            + QByteArray(30, ' ') + "Caf\xe9" + QByteArray(26, ' ') + "2001" + "c"
            + QByteArray(29, ' ') + "\x0d";
        QCOMPARE(after.mid(audio.size()), expected);

        info.setFilename(path);
        QCOMPARE(info.Album(), QStringLiteral("Caf\u00e9"));
        QCOMPARE(info.Genre(), QStringLiteral("Pop"));
    }

    // A file named in bytes that are not UTF-8 is read and written, not taken for missing.
    void nameThatIsNotUtf8()
    {
        // RawNameFolder creates a file whose name contains the byte E9, which is not valid UTF-8.
        // pathFromBytes turns those bytes into the QString path that TMP3Info has to open and
        // save.
        zorvy::test::RawNameFolder dir;
        const QByteArray name = dir.writeFile(
            "caf\xe9.mp3", audioBytes(300) + tagBlock("T", "A", "B", "1999", "C", 1));
        QVERIFY(!name.isEmpty());

        TMP3Info info;
        info.setFilename(zorvy::pathFromBytes(name));
        QVERIFY2(info.Valid(), qPrintable(info.Error()));
        QCOMPARE(info.Title(), QStringLiteral("T"));
        info.setTitle(QStringLiteral("Saved"));
        info.Save();
        QVERIFY(info.Valid());
        // The tag starts after the 300 audio bytes, so "TAG" followed by "Saved" shows that the
        // write reached the file with the raw name.
        QCOMPARE(zorvy::test::RawNameFolder::readFile(name).mid(300, 8), QByteArray("TAGSaved"));
    }

    // Text that Latin-1 cannot hold is stored as UTF-8, cut to whole characters within 30 bytes
    // and padded with blanks. Ω is the two bytes CE A9, so "Ωmega" takes 6 bytes plus 24 blanks.
    void saveNonLatin1_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("readBack");

        const QString omega = QStringLiteral("\u03a9");
        QTest::newRow("fits") << "\u03a9mega" << QByteArray("\xce\xa9mega") + QByteArray(24, ' ')
                              << "\u03a9mega";
        // 30 two-byte characters fill the field with 15 of them.
        QTest::newRow("even cut") << omega.repeated(30) << QByteArray("\xce\xa9").repeated(15)
                                  << omega.repeated(15);
        // 'a' + 15 two-byte characters is 31 bytes: the last one does not fit whole.
        // Its Latin-1 bytes C3 A9 would read back as the UTF-8 of U+00E9.
        QTest::newRow("Latin-1 that reads as UTF-8")
            << "\u00c3\u00a9" << QByteArray("\xc3\x83\xc2\xa9") + QByteArray(26, ' ')
            << "\u00c3\u00a9";
        // "a" plus 14 Ω is 29 bytes. The 15th would need bytes 30 and 31, so it is dropped and one
        // blank fills the field.
        QTest::newRow("cut before a split")
            << "a" + omega.repeated(15) << "a" + QByteArray("\xce\xa9").repeated(14) + " "
            << "a" + omega.repeated(14);
    }

    // 528 is the 400 audio bytes plus 128, so the size is unchanged; the title field starts after
    // the 3-byte marker, at offset 403.
    void saveNonLatin1()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, field);
        QFETCH(QString, readBack);

        const QString path = m_dir.filePath("utf8.mp3");
        writeAll(path, audioBytes(400) + tagBlock("old", "", "", "", "", 0));
        TMP3Info info;
        info.setFilename(path);
        info.setTitle(title);
        info.Save();
        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), 528);
        QCOMPARE(after.mid(400 + 3, 30), field);
        info.setFilename(path);
        QCOMPARE(info.Title(), readBack);
    }

    // Cases in which Save must write nothing: the file was never read, the last read failed, or
    // the file changed on disk after a good read.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("never read") << "never read";
        QTest::newRow("after a failed read") << "failed read";
        QTest::newRow("file deleted") << "deleted";
        QTest::newRow("tag gone since the read") << "tag gone";
        QTest::newRow("file shrunk below 128 bytes") << "shrunk";
    }

    // Save checks the file again before writing. When it refuses, Valid() is false, Error() is
    // SaveFailed, onError fires once, and the file bytes stay exactly as they were. "tag gone"
    // keeps the old size of 628 bytes but removes the marker; "shrunk" leaves only the 3 bytes
    // "TAG".
    void saveRefused()
    {
        QFETCH(QString, situation);
        const QString path = m_dir.filePath("refuse.mp3");
        const QString plain = m_dir.filePath("plain.mp3");
        writeAll(path, audioBytes(500) + tagBlock("Song", "", "", "", "", 0));
        writeAll(plain, audioBytes(700));

        TMP3Info info;
        if (situation == "failed read") {
            info.setFilename(path);
            info.setFilename(plain);
        } else if (situation != "never read") {
            info.setFilename(path);
        }
        if (situation == "deleted")
            QVERIFY(QFile::remove(path));
        else if (situation == "tag gone")
            writeAll(path, audioBytes(628));
        else if (situation == "shrunk")
            writeAll(path, "TAG");
        // Filename() is empty in the "never read" case (readAll then gives empty bytes) and is the
        // plain file after a failed read, so "before" always describes the file that Save would
        // target.
        const QByteArray before = readAll(info.Filename());

        QSignalSpy failed(&info, &TMP3Info::onError);
        info.setTitle("Other");
        info.Save();
        QVERIFY(!info.Valid());
        QCOMPARE(info.Error(), SaveFailed);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(readAll(info.Filename()), before);
        if (situation == "deleted")
            QVERIFY(!QFile::exists(path));
    }

    // Facts below were read off the files' last 128 bytes with xxd.
    void thirdPartyTags_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields"); // title, artist, album, year, comment
        QTest::addColumn<QString>("genre");

        // The expected comment has 28 characters, not 30; the row name places a track byte at the
        // end of that field.
        QTest::newRow("full-width fields, track byte")
            << "mp3agic/v1tag.mp3"
            << QStringList {"TITLE1234567890123456789012345", "ARTIST123456789012345678901234",
                   "ALBUM1234567890123456789012345", "2001", "COMMENT123456789012345678901"}
            << "Pop";
        QTest::newRow("zero padded, Latin-1 artist")
            << "tinytag/id3v1-latin1.mp3"
            << QStringList {"Play Dead", "Bj\u00f6rk", "The Young Americans", "1993", ""} << "Rock";
        QTest::newRow("zero padded, year then comment")
            << "music-metadata/1971 - 003 - Sweet - Co-Co - CannaPower.mp2"
            << QStringList {"Co-Co", "Sweet", "Canna-Power Charts 1971", "1971", "//canna.c4.to/"}
            << "Oldies";
        // Genre byte 255 gives "Other", the same as in readTag.
        QTest::newRow("empty title, genre 255")
            << "lofty/full_test.mp3" << QStringList {"", "Bar artist", "", "", ""} << "Other";
    }

    void thirdPartyTags()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        QFETCH(QString, genre);

        TMP3Info info;
        info.setFilename(fixture(file));
        QVERIFY(info.Valid());
        QCOMPARE(
            (QStringList {info.Title(), info.Artist(), info.Album(), info.Year(), info.Comment()}),
            fields);
        QCOMPARE(info.Genre(), genre);
    }

private:
    // QTemporaryDir deletes the directory and all files the tests wrote when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

// The runner uses QCoreApplication only. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMP3Info)
#include "MP3InfoTest.moc"
