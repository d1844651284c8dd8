/*
 * Checks what the player controller reports about the song it opens: the title and artist put into
 * the main view and the TrackInfo from currentTrack. These come from the ID3v2 and ID3v1 tags in
 * the file, merged field by field, or from a "Name - Title" file name when there is no tag. Each
 * row writes tag bytes from TagBuilder around audio bytes into the fixture's directory, makes that
 * file the only playlist entry and calls OpenCurrent. A second test checks that the front cover
 * from an APIC frame is written once to the XDG cache directory and then reused.
 */
#include "TagBuilder.h"
#include "support/FileContents.h"
#include "support/PlayerFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

// What the controller knows of the song it opened: every kind of tag merged, the picture only
// when it is asked for.
class TrackInfoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tagsOfTheOpenedSong_data()
    {
        QTest::addColumn<QByteArray>("tags");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("track");

        const QString longTitle = QStringLiteral("A title far longer than thirty characters");
        const QByteArray v2 = id3v2Tag(3,
            {{"TIT2", textBody(TextEncoding::Utf16LittleBom, longTitle)},
                {"TALB", textBody(TextEncoding::Latin1, QStringLiteral("Album"))},
                {"TRCK", textBody(TextEncoding::Latin1, QStringLiteral("7/12"))}});
        // The v1 title is the long title cut to 30 characters and its track is 3; the row expects
        // the full v2 title and track 7, while the artist only v1 has fills in.
        const QByteArray v1 = id3v1Tag(longTitle.left(30).toLatin1(), "V1 Artist", "", "", 3, 0);
        QTest::newRow("ID3v2 before ID3v1, field by field")
            << v2 + audioBytes() + v1 << QString() << longTitle << "V1 Artist"
            << "Album" << 7;
        // With no artist in any tag the view shows "..." while TrackInfo's artist stays empty, as
        // the check on info.artist below maps it.
        QTest::newRow("ID3v2 alone") << v2 + audioBytes() << QString() << longTitle << "..."
                                     << "Album" << 7;
        // "Кино" in windows-1251.
        const QByteArray cyrillic("\xca\xe8\xed\xee");
        // TagEncoding names the code page used to read the v1 bytes; the other rows leave it
        // empty.
        QTest::newRow("a legacy code page")
            << audioBytes() + id3v1Tag(cyrillic, "", "", "", 0, 0) << "windows-1251"
            << QStringLiteral("\u041a\u0438\u043d\u043e") << "..."
            << "" << 0;
        // The file name "Name - Title.mp3" written below gives the title "Title" and the artist
        // "Name".
        QTest::newRow("no tag: the file's name") << audioBytes() << QString() << "Title"
                                                 << "Name"
                                                 << "" << 0;
    }

    void tagsOfTheOpenedSong()
    {
        QFETCH(QByteArray, tags);
        QFETCH(QString, encoding);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(int, track);
        ControllerFixture f;
        f.state.TagEncoding = encoding;
        const QString song = f.dir.filePath(QStringLiteral("Name - Title.mp3"));
        QVERIFY(writeFile(song, tags));
        f.state.PlaylistFiles.assign({song});

        f.module.OpenCurrent();
        QCOMPARE(f.view.text(MainView::TitleField), title);
        QCOMPARE(f.view.text(MainView::ArtistField), artist);
        const TrackInfo info = f.module.currentTrack();
        QCOMPARE(info.title, title);
        QCOMPARE(info.artist, artist == QLatin1String("...") ? QString() : artist);
        QCOMPARE(info.album, album);
        QCOMPARE(info.trackNumber, track);
        // None of these files carries an APIC frame, so there is no cover file to report.
        QCOMPARE(f.module.coverArtFile(), QString());
    }

    void coverIsCachedOnce()
    {
        QTemporaryDir cache;
        // The variable is set before the fixture is built, so the cover lands inside the temporary
        // directory.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        ControllerFixture f;
        const QByteArray front = QByteArray("\x89PNG front") + QByteArray(3000, '\xff');
        // The first picture has type 0 and the second type 3, the front cover in ID3v2; only the
        // second one's bytes are expected in the cache.
        const QByteArray tag = id3v2Tag(4,
            {{"APIC", pictureBody(4, "image/png", 0, QStringLiteral("other"), "other picture")},
                {"APIC", pictureBody(4, "image/png", 3, QStringLiteral("front"), front)},
                {"TIT2", textBody(TextEncoding::Utf8, QStringLiteral("Pictured"))}});
        const QString song = f.dir.filePath(QStringLiteral("pictured.mp3"));
        QVERIFY(writeFile(song, tag + audioBytes()));
        f.state.PlaylistFiles.assign({song});
        f.module.OpenCurrent();
        QCOMPARE(f.module.currentTrack().title, QStringLiteral("Pictured"));

        const QString art = f.module.coverArtFile();
        QVERIFY(art.startsWith(cache.path() + u"/zorvy/"));
        QFile cached(art);
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), front);
        cached.close();
        // Asked again, the file is the same and not written again.
        const QDateTime written = QFileInfo(art).lastModified();
        // The short wait lets a second write show up as a later modification time.
        QTest::qWait(20);
        QCOMPARE(f.module.coverArtFile(), art);
        QCOMPARE(QFileInfo(art).lastModified(), written);
        // A single file in the directory shows no second copy was made under another name.
        QCOMPARE(QDir(cache.path() + u"/zorvy").entryList(QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TrackInfoTest)
#include "TrackInfoTest.moc"
