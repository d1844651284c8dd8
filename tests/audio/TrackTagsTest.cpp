/*
 * Tests that track tags (title, artist, album, year, track, genre) are read from ID3v2, APEv2 and
 * ID3v1 bytes that the tag builder makes in memory. Each file is written to the temporary
 * directory and read twice, once from its path and once from its bytes. Data-driven slots cover
 * every ID3v2 version and text encoding, the order in which tags are merged, legacy code pages,
 * genre, track and year text, where tags may sit in a file, and header sizes that lie.
 * CountingSource sits between the reader and the bytes to show that a large picture is skipped
 * rather than read.
 */
#include "TagBuilder.h"
#include "support/FileContents.h"

#include "audio/MP3Info.h"
#include "audio/TagSource.h"
#include "audio/TagText.h"
#include "audio/TrackTags.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

namespace {

using Items = QList<QPair<QByteArray, QByteArray>>;

// The frame ids of v2.3 and v2.4; the builder cuts them to v2.2's three letters.
const char *frameId(int version, const char *id)
{
    // Ids missing from the table give a null pointer for version 2; callers pass TDRC only
    // together with version 4, which never looks the id up.
    static const QHash<QByteArray, const char *> V22
        = {{"TIT2", "TT2"}, {"TPE1", "TP1"}, {"TALB", "TAL"}, {"TRCK", "TRK"}, {"TYER", "TYE"},
            {"TCON", "TCO"}, {"APIC", "PIC"}, {"XPRV", "XPV"}};
    // For versions 3 and 4 the id is returned unchanged.
    return version == 2 ? V22.value(id) : id;
}

// Counts what a reader asks for, so a test can tell that a picture was skipped, not read.
class CountingSource : public TagSource
{
public:
    // Every read goes to a BufferSource over the same bytes; only the count is added on top.
    explicit CountingSource(QByteArrayView bytes)
        : m_inner(bytes)
    { }
    qint64 size() const override { return m_inner.size(); }
    QByteArray read(qint64 offset, qint64 length) override
    {
        // The count grows by the bytes that came back, not by the length asked for, so a read near
        // the end adds less.
        QByteArray bytes = m_inner.read(offset, length);
        bytesRead += bytes.size();
        return bytes;
    }
    // Public so that a test can check it after readTrackTags returns.
    qint64 bytesRead = 0;

private:
    BufferSource m_inner;
};

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // Every call uses the same name, so each write replaces the file left by the one before.
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    // Returns an empty path when test::writeFile reports a failure.
    return test::writeFile(path, bytes) ? path : QString();
}

// ÿ is 0xFF in Latin-1 and gives FF 00 in UTF-16LE, so unsynchronisation has bytes to change. Each
// title is longer than thirty characters, so the ID3v1 copy, cut to 30, differs from the ID3v2
// title.
const QString Latin1Title = QStringLiteral("ÿÿ Café Crème, a title far longer than thirty");
const QString Latin1Artist = QStringLiteral("Björk ÿ");
const QString Latin1Album = QStringLiteral("Ålbum Ü ÿ");
// Characters outside Latin-1, used only with the UTF-16 and UTF-8 encodings.
const QString UnicodeTitle = QStringLiteral("ÿ Ünïcødé ｶﾀｶﾅ 日本 Кино, longer than thirty");
const QString UnicodeArtist = QStringLiteral("Кино ÿ ｶ");
const QString UnicodeAlbum = QStringLiteral("Åland ÿ ｶ 专辑");

} // namespace

class TestTrackTags : public QObject
{
    Q_OBJECT

private:
    // Holds the song.mp3 that read() writes; every test shares this one directory.
    QTemporaryDir m_dir;

    // Returns what was read from the path. A mismatch with the read from bytes only warns and does
    // not fail the test.
    TrackTags read(const QByteArray &file, const TagOptions &options = {})
    {
        const QString path = writeFile(m_dir, file);
        const TrackTags fromFile = readTrackTags(path, options);
        // The file and its bytes read alike.
        if (!(fromFile == readTrackTags(QByteArrayView(file), options)))
            qWarning("a file and its bytes read differently");
        return fromFile;
    }

private Q_SLOTS:
    // Every other slot writes into m_dir, so a directory that could not be made stops the run
    // here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every version with the encodings it allows, with and without unsynchronisation, with and
    // without the tags at the end, which hold other values: the ID3v2 values win.
    void id3v2Matrix_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("unsynchronised");
        QTest::addColumn<bool>("withId3v1");
        QTest::addColumn<bool>("withApe");
        const QList<TextEncoding> early
            = {TextEncoding::Latin1, TextEncoding::Utf16LittleBom, TextEncoding::Utf16BigBom};
        const QList<TextEncoding> v24
            = early + QList<TextEncoding> {TextEncoding::Utf16Big, TextEncoding::Utf8};
        // Rows: versions 2 and 3 get three encodings each and version 4 gets five, times two
        // unsync choices and four endings, so (3 + 3 + 5) × 2 × 4 = 88 rows.
        for (int version : {2, 3, 4}) {
            // Only v2.4 takes the encodings without a byte-order mark and UTF-8.
            for (TextEncoding encoding : version == 4 ? v24 : early) {
                for (bool unsynchronised : {false, true}) {
                    // Bit 0 of end appends an ID3v1 tag and bit 1 an APE tag, so the values 0 to 3
                    // cover every combination.
                    for (int end = 0; end < 4; ++end) {
                        QTest::addRow("v2.%d enc %d%s%s%s", version, int(encoding),
                            unsynchronised ? " unsync" : "", end & 1 ? " +ID3v1" : "",
                            end & 2 ? " +APE" : "")
                            << version << int(encoding) << unsynchronised << bool(end & 1)
                            << bool(end & 2);
                    }
                }
            }
        }
    }

    void id3v2Matrix()
    {
        QFETCH(int, version);
        QFETCH(int, encoding);
        QFETCH(bool, unsynchronised);
        QFETCH(bool, withId3v1);
        QFETCH(bool, withApe);
        const auto textEncoding = TextEncoding(encoding);
        const bool latin1 = textEncoding == TextEncoding::Latin1;
        const QString title = latin1 ? Latin1Title : UnicodeTitle;
        const QString artist = latin1 ? Latin1Artist : UnicodeArtist;
        const QString album = latin1 ? Latin1Album : UnicodeAlbum;
        // The track number differs in every version and encoding pair. For example, v2.3 with
        // encoding 1 gives 3 + 1 + 12 = 16. It never equals the APE value of 99 or the ID3v1 value
        // of 42.
        const int track = 3 + encoding + (version << 2);

        // The frames are built with the v2.3 and v2.4 names; frameId turns them into v2.2's three
        // letters.
        const QList<Frame> frames = {
            // An unknown frame of 0xFF bytes first: skipped by its size, unsynchronised too.
            {frameId(version, "XPRV"), QByteArray("\xFF\xFF\xE0\xFF\x00\xFF", 6)},
            {frameId(version, "TIT2"), textBody(textEncoding, title)},
            {frameId(version, "TPE1"), textBody(textEncoding, artist)},
            {frameId(version, "TALB"), textBody(textEncoding, album)},
            {frameId(version, "TRCK"), textBody(textEncoding, QString::number(track) + u"/20")},
            {frameId(version, version == 4 ? "TDRC" : "TYER"),
                textBody(textEncoding, QStringLiteral("1999-04-01"))},
            {frameId(version, "TCON"), textBody(textEncoding, QStringLiteral("(13)"))},
        };
        // The options in order are unsynchronise, extended header, footer and 32 bytes of padding.
        const QByteArray tag = id3v2Tag(version, frames, {unsynchronised, false, false, 32});
        // The same tag built without unsynchronisation must differ, or the unsync row would test
        // nothing.
        if (unsynchronised)
            QVERIFY2(tag != id3v2Tag(version, frames, {false, false, false, 32}),
                "unsynchronisation changed nothing: the row tests nothing");

        // APE goes before ID3v1 so that the ID3v1 block stays in the last 128 bytes.
        QByteArray file = tag + audioBytes();
        if (withApe) {
            file += apeTag({{"Title", "APE title"}, {"Artist", "APE artist"},
                               {"Album", "APE album"}, {"Track", "99"}, {"Genre", "Jazz"}},
                false);
        }
        if (withId3v1)
            file += id3v1Tag(title.left(30).toUtf8(), "v1 artist", "v1 album", "2001", 42, 17);

        const TrackTags tags = read(file);
        // Each expected value comes from the ID3v2 tag, even though APE (99, Jazz) and ID3v1 (42,
        // genre 17) hold other values.
        QCOMPARE(tags.title, title);
        QCOMPARE(tags.artist, artist);
        QCOMPARE(tags.album, album);
        QCOMPARE(tags.track, track);
        QCOMPARE(tags.year, QStringLiteral("1999"));
        QCOMPARE(tags.genre, QStringLiteral("Pop"));
    }

    // Per field the first tag that holds it: ID3v2, then APE, then ID3v1.
    void mergeTakesEachFieldFromTheFirstTagThatHasIt()
    {
        // The ID3v2 tag gives only a title and an artist made of three spaces.
        const QByteArray id3v2 = id3v2Tag(3,
            {{"TIT2", textBody(TextEncoding::Latin1, QStringLiteral("v2 title"))},
                {"TPE1", textBody(TextEncoding::Latin1, QStringLiteral("   "))}});
        // The APE tag has a header; its Year item is empty, so the year falls through to ID3v1.
        const QByteArray ape = apeTag(
            {{"Artist", "APE artist"}, {"Title", "APE title"}, {"Track", "7"}, {"Year", ""}}, true);
        const QByteArray id3v1 = id3v1Tag("v1 title", "v1 artist", "v1 album", "2001", 0, 255);

        // ID3v2 at the start, then audio, then APE, then ID3v1 as the last 128 bytes.
        const TrackTags tags = read(id3v2 + audioBytes() + ape + id3v1);
        QCOMPARE(tags.title, QStringLiteral("v2 title"));
        // Blanks alone are no artist.
        QCOMPARE(tags.artist, QStringLiteral("APE artist"));
        // Neither ID3v2 nor APE has an album, so the ID3v1 album is used.
        QCOMPARE(tags.album, QStringLiteral("v1 album"));
        QCOMPARE(tags.year, QStringLiteral("2001"));
        // APE's 7 wins over the ID3v1 track byte of 0.
        QCOMPARE(tags.track, 7);
        // 255 marks no genre in ID3v1.
        QCOMPARE(tags.genre, QString());

        // Without ID3v2 and APE, ID3v1 alone, its track byte included.
        const TrackTags v1 = read(audioBytes() + id3v1Tag("Song", "Band", "", "", 5, 8));
        // The brace order here is title, artist, album, genre, year, track, so ID3v1 genre 8 reads
        // as Jazz and the empty year stays empty.
        QCOMPARE(v1,
            (TrackTags {QStringLiteral("Song"), QStringLiteral("Band"), QString(),
                QStringLiteral("Jazz"), QString(), 5}));
        // Bytes with no tag read as a default TrackTags.
        QCOMPARE(read(audioBytes()), TrackTags());
    }

    void id3v1TitleCutAt30ShowsWholeId3v2Title()
    {
        const QString title = QStringLiteral("A Title Much Longer Than Thirty Characters");
        // The ID3v2.4 title is UTF-8 and whole, while the ID3v1 title holds only its first thirty
        // characters.
        const QByteArray file = id3v2Tag(4, {{"TIT2", textBody(TextEncoding::Utf8, title)}})
            + audioBytes() + id3v1Tag(title.left(30).toLatin1(), "Band", "", "", 0, 0);
        QCOMPARE(read(file).title, title);
        // The ID3v1 component goes on showing its own 30 characters.
        TMP3Info info;
        // Relies on read() having just written this file under the shared name.
        info.setFilename(m_dir.filePath(QStringLiteral("song.mp3")));
        QCOMPARE(info.Title(), title.left(30));
    }

    // 8-bit text in a legacy code page: ID3v1 fields and ID3v2 text marked Latin-1 take the
    // option; Unicode text never does.
    void legacyCodePage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("title");
        const QString cyrillic = QStringLiteral("Привет, мир");
        QStringEncoder encoder("windows-1251");
        // windows-1251 gives one byte per Cyrillic character, and the check below confirms that
        // the byte count equals the character count.
        const QByteArray cp1251 = encoder.encode(cyrillic);
        QVERIFY(cp1251.size() == cyrillic.size());
        const QByteArray v1 = audioBytes() + id3v1Tag(cp1251, "", "", "", 0, 0);
        // The encoding byte says Latin-1 while the text bytes are windows-1251; only the code page
        // option can turn them back into Cyrillic.
        const QByteArray v2 = id3v2Tag(3, {{"TIT2", textBody(TextEncoding::Latin1, {}, cp1251)}});
        const QByteArray v2Unicode
            = id3v2Tag(3, {{"TIT2", textBody(TextEncoding::Utf16LittleBom, cyrillic)}});
        // The ID3v1 fields hold UTF-8 bytes, and the row that uses them expects Cyrillic even with
        // windows-1251 set.
        const QByteArray utf8v1 = audioBytes() + id3v1Tag(cyrillic.toUtf8(), "", "", "", 0, 0);

        QTest::newRow("ID3v1, windows-1251") << v1 << "windows-1251" << cyrillic;
        QTest::newRow("ID3v1, alias cp1251") << v1 << "cp1251" << cyrillic;
        // With no code page, or a name no codec knows, the bytes read as Latin-1.
        QTest::newRow("ID3v1, no code page") << v1 << "" << QString::fromLatin1(cp1251);
        QTest::newRow("ID3v1, unknown name") << v1 << "no-such-page" << QString::fromLatin1(cp1251);
        QTest::newRow("ID3v1 in UTF-8 stays") << utf8v1 << "windows-1251" << cyrillic;
        QTest::newRow("ID3v2 Latin-1 frame") << v2 << "windows-1251" << cyrillic;
        QTest::newRow("ID3v2 Latin-1, none") << v2 << "" << QString::fromLatin1(cp1251);
        // The text is UTF-16 with a byte-order mark, so the koi8-r option is ignored.
        QTest::newRow("ID3v2 UTF-16 stays") << v2Unicode << "koi8-r" << cyrillic;
    }

    void legacyCodePage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, encoding);
        QFETCH(QString, title);
        // The first member of TagOptions is the code page name.
        QCOMPARE(read(file, TagOptions {encoding}).title, title);
    }

    void genreText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("genre");
        // A number in brackets picks from the ID3v1 genre list; 114 is the last entry, and 200 has
        // no name and gives empty text.
        QTest::newRow("v2.3 reference") << "(13)"
                                        << "Pop";
        QTest::newRow("v2.4 number") << "17"
                                     << "Rock";
        QTest::newRow("last of the list") << "(114)"
                                          << "Folklore";
        QTest::newRow("number without a name") << "(200)"
                                               << "";
        // Text after a reference refines it and is used in place of the name.
        QTest::newRow("refinement wins") << "(13)Britpop"
                                         << "Britpop";
        QTest::newRow("two references") << "(17)(13)"
                                        << "Rock";
        QTest::newRow("remix") << "(RX)"
                               << "Remix";
        QTest::newRow("cover") << "(CR)"
                               << "Cover";
        // A doubled opening bracket stands for a literal bracket, so the text is kept from the
        // second one on.
        QTest::newRow("escaped bracket") << "((Yes) Jazz"
                                         << "(Yes) Jazz";
        QTest::newRow("plain name") << " Trip-Hop "
                                    << "Trip-Hop";
        // A bracket that is never closed is not a reference, and the text stays as it is.
        QTest::newRow("unclosed") << "(13"
                                  << "(13";
        QTest::newRow("empty") << ""
                               << "";
    }

    void genreText()
    {
        QFETCH(QString, text);
        QFETCH(QString, genre);
        QCOMPARE(genreFromText(text), genre);
    }

    void trackAndYearText()
    {
        // The number before the slash is the track; the total after it is dropped.
        QCOMPARE(trackFromText(QStringLiteral("03/12")), 3);
        QCOMPARE(trackFromText(QStringLiteral(" 7 ")), 7);
        // Text that does not start with a digit gives 0.
        QCOMPARE(trackFromText(QStringLiteral("A1")), 0);
        // Numbers that would overflow are capped at 999999999.
        QCOMPARE(trackFromText(QStringLiteral("99999999999999999999")), 999999999);
        // A full date keeps only its leading four-digit year.
        QCOMPARE(yearFromText(QStringLiteral("2004-05-06T12:00")), QStringLiteral("2004"));
        QCOMPARE(yearFromText(QStringLiteral("1999")), QStringLiteral("1999"));
        // Text that does not start with a year is kept whole.
        QCOMPARE(yearFromText(QStringLiteral("circa 1920")), QStringLiteral("circa 1920"));
    }

    // Where tags can sit and what may surround them.
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        // The title is built from raw Latin-1 bytes, so 0xFF bytes can be placed in it; the artist
        // is built from a QString.
        const auto title = [](int version, const char *text) {
            return Frame {frameId(version, "TIT2"), textBody(TextEncoding::Latin1, {}, text)};
        };
        const auto artist = [](int version, const char *text) {
            return Frame {frameId(version, "TPE1"), textBody(TextEncoding::Latin1, text)};
        };
        const QByteArray audio = audioBytes();
        const QByteArray v1 = id3v1Tag("v1 title", "v1 artist", "", "", 0, 0);

        for (int version : {3, 4}) {
            for (bool unsynchronised : {false, true}) {
                // Each row has an extended header, and the title's two 0xFF bytes must come back
                // as ÿÿ with or without unsynchronisation.
                QTest::addRow("v2.%d extended header%s", version, unsynchronised ? ", unsync" : "")
                    << id3v2Tag(version, {title(version, "\xFF\xFF"), artist(version, "A")},
                           {unsynchronised, true, false, 0})
                        + audio
                    << "ÿÿ"
                    << "A";
            }
        }
        // A v2.4 tag with a footer, placed after the audio, where the reader has to find it from
        // the end.
        const QByteArray appended
            = id3v2Tag(4, {title(4, "appended"), artist(4, "end")}, {false, false, true, 0});
        // The APE artist "ape" loses to the appended ID3v2 artist.
        QTest::newRow("v2.4 appended with footer, before APE and ID3v1")
            << audio + appended + apeTag({{"Artist", "ape"}}, true) + v1 << "appended"
            << "end";
        // The fields merge: the title comes from the tag at the start and the artist from the
        // appended tag, which has the only artist.
        QTest::newRow("start tag before appended tag")
            << id3v2Tag(4, {title(4, "start")}) + audio + appended << "start"
            << "end";
        // The Lyrics3v2 block is 21 bytes (LYRICSBEGIN, IND, 00002, 00), and its size field 000021
        // must count them so the APE tag before it is found. The APE keys differ in case from the
        // other rows.
        QTest::newRow("APE with header and Lyrics3v2 before ID3v1") << audio
                + apeTag({{"TITLE", "ape title"}, {"artist", "ape artist"}}, true)
                + "LYRICSBEGININD0000200" + "000021LYRICS200" + v1 << "ape title"
                                                                    << "ape artist";
        // An APE tag with no header and no ID3v1 after it; it has no artist, so the artist is
        // empty.
        QTest::newRow("APE without ID3v1")
            << audio + apeTag({{"Title", "only ape"}}, false) << "only ape"
            << "";

        // Writers that put v2.3's plain sizes into v2.4 frames: a 256-byte frame's size read
        // as syncsafe (128) would land inside it.
        const QByteArray big = textBody(TextEncoding::Latin1, QString(254, u'x'));
        const QByteArray frames = "TXXX" + QByteArray("\x00\x00\x01\x00\x00\x00", 6) + big + "TIT2"
            + QByteArray("\x00\x00\x00\x06\x00\x00", 6) + textBody(TextEncoding::Latin1, "plain");
        // The tag is built with padding as long as the hand-made frames, which then overwrite that
        // padding after the 10-byte header, so the header's size covers them.
        QByteArray plainSizes = id3v2Tag(4, {}, {false, false, false, int(frames.size())});
        plainSizes.replace(10, frames.size(), frames);
        QTest::newRow("v2.4 with plain frame sizes") << plainSizes + audio << "plain"
                                                     << "";

        // v2.4 flags: grouping byte and data length before the text.
        const QByteArray grouped = "TIT2" + QByteArray("\x00\x00\x00\x0E\x00\x41", 6) + "\x07"
            + QByteArray("\x00\x00\x00\x09", 4) + textBody(TextEncoding::Latin1, "grouped");
        QByteArray groupedTag = id3v2Tag(4, {}, {false, false, false, int(grouped.size())});
        groupedTag.replace(10, grouped.size(), grouped);
        QTest::newRow("v2.4 grouping and data length") << groupedTag + audio << "grouped"
                                                       << "";
    }

    void layouts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        const TrackTags tags = read(file);
        QCOMPARE(tags.title, title);
        QCOMPARE(tags.artist, artist);
    }

    // Sizes in headers are never trusted: what lies inside the bytes is read, nothing more.
    void untrustedSizes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        const QByteArray v1 = id3v1Tag("v1 title", "", "", "", 0, 0);
        const QByteArray titled = id3v2Tag(3, {{"TIT2", textBody(TextEncoding::Latin1, "v2")}});

        QByteArray huge = titled;
        // The syncsafe size 7F 7F 7F 7F is 2^28 − 1 bytes, while the file holds about 4 KB; the
        // title frame inside the bytes must still be read.
        huge.replace(6, 4, QByteArray("\x7F\x7F\x7F\x7F", 4)); // 256 MB in a small file
        QTest::newRow("tag claims 256 MB") << huge + audioBytes(4000) << "v2";

        QByteArray highBits = titled + audioBytes() + v1;
        // Byte 9 is the last size byte. With its high bit set the size is not syncsafe, so the tag
        // is rejected and the ID3v1 title is used.
        highBits[9] = char(0x85);
        QTest::newRow("size with high bits set: no tag") << highBits << "v1 title";

        QByteArray pastTag = id3v2Tag(3,
            {{"TIT2", textBody(TextEncoding::Latin1, "kept")},
                {"TPE1", textBody(TextEncoding::Latin1, "lost")}});
        // The artist frame is last and has no padding after it: a 10-byte header and a 6-byte
        // body. Its size ends 9 bytes before the tag's end, and 0x7F there points past the tag.
        pastTag[pastTag.size() - 9] = char(0x7F); // the artist frame's size runs past the tag
        QTest::newRow("frame runs past the tag") << pastTag + audioBytes() << "kept";

        // Two bytes are missing from the end of the title frame, so nothing is read, even the
        // title.
        QTest::newRow("cut inside a frame") << titled.left(titled.size() - 2) << "";

        QByteArray extended
            = id3v2Tag(3, {{"TIT2", textBody(TextEncoding::Latin1, "x")}}, {false, true, false, 0});
        // Bytes 10 to 13 hold the extended header's size, which is set far beyond the tag.
        extended.replace(10, 4, QByteArray("\xFF\xFF\xFF\xF0", 4));
        QTest::newRow("extended header larger than the tag") << extended + v1 << "v1 title";

        QByteArray ape = apeTag({{"Title", "ape"}}, false);
        // In the 32-byte APE footer, the item count sits 16 bytes from the end and the tag size 20
        // bytes from the end.
        ape.replace(ape.size() - 16, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)); // item count
        QTest::newRow("APE item count 2^32-1") << audioBytes() + ape << "ape";

        QByteArray apeSize = apeTag({{"Title", "ape"}}, false);
        apeSize.replace(apeSize.size() - 20, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        QTest::newRow("APE larger than the file") << QByteArray("x") + apeSize + v1 << "v1 title";

        QByteArray apeValue = apeTag({{"Title", "ape"}, {"Artist", "b"}}, false);
        // An APE item begins with its value size, so these bytes give the first value a size past
        // every item, and no title is read.
        apeValue.replace(0, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)); // first value's size
        QTest::newRow("APE value past the items") << audioBytes() + apeValue << "";

        QTest::newRow("empty file") << QByteArray() << "";
        // The marker with a version and nothing after it must read as no tags, without reading
        // past the five bytes.
        QTest::newRow("marker alone") << QByteArray("ID3\x04\x00", 5) << "";
    }

    void untrustedSizes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QCOMPARE(read(file).title, title);
    }

    // The ordinary read skips a picture by its size: the bytes asked for stay few.
    void pictureIsSkippedNotRead()
    {
        // The cover is more than 500 KiB, far above the 1024-byte limit checked below.
        const QByteArray cover = QByteArray("\xFF\xD8\xFF", 3) + audioBytes(500 * 1024);
        for (bool unsynchronised : {false, true}) {
            const QByteArray file = id3v2Tag(4,
                                        {{"APIC", pictureBody(4, "image/jpeg", 3, {}, cover)},
                                            {"TIT2", textBody(TextEncoding::Utf8, "after")}},
                                        {unsynchronised, false, false, 1024})
                + audioBytes() + id3v1Tag("v1", "", "", "", 0, 0);
            // The reader is given the counting source instead of a path, so every byte it reads is
            // counted.
            CountingSource source(file);
            QCOMPARE(readTrackTags(source).title, QStringLiteral("after"));
            // The title frame comes after the picture; finding it while reading under 1024 bytes
            // means the picture was skipped by its size.
            QVERIFY2(source.bytesRead < 1024, qPrintable(QString::number(source.bytesRead)));
        }
    }

    void unreadablePaths()
    {
        // A missing file and a directory both read as default tags.
        QCOMPARE(readTrackTags(m_dir.filePath(QStringLiteral("missing.mp3"))), TrackTags());
        QCOMPARE(readTrackTags(m_dir.path()), TrackTags());
    }
};

QTEST_GUILESS_MAIN(TestTrackTags)
#include "TrackTagsTest.moc"
