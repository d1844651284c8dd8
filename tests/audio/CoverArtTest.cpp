/*
 * Checks how cover pictures are chosen from ID3v2 tags and how they are cached. TagBuilder helpers
 * build v2.2, v2.3 and v2.4 tags, which are put in front of plain audio bytes. readAttachedPicture
 * must return the front cover (type 3), or else the first real picture, whether it reads from a
 * path or from bytes. cachePicture must store each picture once under XDG_CACHE_HOME, named by a
 * SHA-256 hash of its bytes. initTestCase points that variable at the temporary folder, and
 * unwritableCacheGivesNoPath changes it and then restores it.
 */
#include "TagBuilder.h"

#include "audio/CoverArt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

namespace {

// Picture bytes as a JPEG or PNG starts, with 0xFF bytes that unsynchronisation changes.
QByteArray jpeg(char fill)
{
    // Gives 307 bytes: a 4-byte start, 300 fill bytes and a 3-byte tail. The fill byte tells the
    // pictures apart in the expected data.
    return QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, fill)
        + QByteArray("\xFF\x00\xFF", 3);
}
QByteArray png(char fill)
{
    // Gives 208 bytes: the 8-byte PNG signature and 200 fill bytes.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(200, fill);
}

Frame picture(int version, const QByteArray &mimeType, int type, const QByteArray &data)
{
    // A v2.2 tag uses the three-letter frame id and later versions use the four-letter one. Every
    // picture carries the same description.
    return {version == 2 ? "PIC" : "APIC",
        pictureBody(version, mimeType, type, QStringLiteral("description"), data)};
}

Frame title(int version)
{
    return {version == 2 ? "TT2" : "TIT2", textBody(TextEncoding::Latin1, QStringLiteral("Song"))};
}

} // namespace

class TestCoverArt : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
    }

    void choosesFrontCover_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<int>("type");
        const QByteArray audio = audioBytes();
        for (int version : {2, 3, 4}) {
            for (bool unsynchronised : {false, true}) {
                // Only the first option changes between rows, so each version is tested both with
                // and without unsynchronisation.
                const Id3v2Options options {unsynchronised, false, false, 16};
                // The front cover sits between a type-4 and a type-0 picture, so the reader must
                // skip the earlier one and must not take the last one.
                QTest::addRow(
                    "v2.%d%s: front cover after another", version, unsynchronised ? " unsync" : "")
                    << id3v2Tag(version,
                           {title(version), picture(version, "image/png", 4, png('b')),
                               picture(version, "image/jpeg", 3, jpeg('f')),
                               picture(version, "image/png", 0, png('c'))},
                           options)
                        + audio
                    << jpeg('f') << "image/jpeg" << 3;
            }
            // With no type-3 picture, the first one wins, here the PNG of type 8 and not the JPEG
            // after it.
            QTest::addRow("v2.%d: no front cover, the first picture", version)
                << id3v2Tag(version,
                       {picture(version, "image/png", 8, png('a')),
                           picture(version, "image/jpeg", 0, jpeg('b'))})
                    + audio
                << png('a') << "image/png" << 8;
        }
        // The first entry holds a link under the "-->" MIME type. It must be skipped, so the
        // second picture is chosen even though its type is 0.
        QTest::newRow("a link is no picture") << id3v2Tag(3,
                                                     {picture(3, "-->", 3, "http://host/cover.jpg"),
                                                         picture(3, "image/png", 0, png('l'))})
                + audio << png('l') << "image/png"
                                              << 0;
        QTest::newRow("no picture") << id3v2Tag(3, {title(3)}) + audio << QByteArray() << "" << 0;
        QTest::newRow("no tag") << audio << QByteArray() << "" << 0;
        // No audio follows this tag, so the last 10 bytes removed below fall inside the picture
        // frame, and nothing must be returned.
        QByteArray cut = id3v2Tag(3, {picture(3, "image/jpeg", 3, jpeg('x'))});
        QTest::newRow("picture cut by the end of the file")
            << cut.left(cut.size() - 10) << QByteArray() << "" << 0;
    }

    void choosesFrontCover()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, data);
        QFETCH(QString, mimeType);
        QFETCH(int, type);
        // Every row writes the same song.mp3, and Truncate clears what the previous row left
        // there.
        const QString path = m_dir.filePath(QStringLiteral("song.mp3"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(file), file.size());
        out.close();

        const AttachedPicture picture = readAttachedPicture(path);
        QCOMPARE(picture.data, data);
        QCOMPARE(picture.mimeType, mimeType);
        QCOMPARE(picture.type, type);
        // Reading from the bytes must agree with reading from the file.
        const AttachedPicture fromBytes = readAttachedPicture(QByteArrayView(file));
        QCOMPARE(fromBytes.data, data);
    }

    void cacheHoldsThePictureOnce()
    {
        const AttachedPicture picture {jpeg('z'), QStringLiteral("image/jpeg"), 3};
        const QString path = cachePicture(picture);
        const QByteArray hash
            = QCryptographicHash::hash(picture.data, QCryptographicHash::Sha256).toHex();
        // The expected path is the hex SHA-256 of the picture data with a .jpg suffix, under the
        // cache folder set in initTestCase.
        QCOMPARE(path,
            m_dir.filePath(QStringLiteral("cache/zorvy/") + QString::fromLatin1(hash)
                + QStringLiteral(".jpg")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), picture.data);
        file.close();

        // A second call finds the file and leaves it as it is.
        const QDateTime past = QDateTime::fromSecsSinceEpoch(1000000000);
        // The file is opened for writing only so that its modification time can be set to a known
        // past value.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(cachePicture(picture), path);
        // An unchanged time shows the second call did not write the file again.
        QCOMPARE(QFileInfo(path).lastModified(), past);
        // Nothing but the picture in the folder: no temporary file left behind.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // The kind comes from the bytes; the MIME type only where they do not tell.
        const QString pngPath = cachePicture({png('p'), QStringLiteral("image/jpeg"), 3});
        QVERIFY2(pngPath.endsWith(u".png"), qPrintable(pngPath));
        // These bytes match no known picture start, so the suffix comes from the MIME type,
        // whatever its letter case.
        const QString webp = cachePicture({"unknown bytes", QStringLiteral("image/WebP"), 3});
        QVERIFY2(webp.endsWith(u".webp"), qPrintable(webp));
        // An empty picture gives an empty path instead of a file.
        QCOMPARE(cachePicture({}), QString());
    }

    void unwritableCacheGivesNoPath()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        // A plain file stands where the cache folder should be, so no zorvy folder can be made
        // beneath it.
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
        file.close();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(blocked));
        QCOMPARE(cachePicture({jpeg('u'), QStringLiteral("image/jpeg"), 3}), QString());
        // The cache path set in initTestCase is restored so later tests cache normally again.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("cache"))));
    }
};

QTEST_GUILESS_MAIN(TestCoverArt)
#include "CoverArtTest.moc"
