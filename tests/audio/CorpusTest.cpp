// Sweeps over a whole third-party corpus of MPEG audio files: the tag reader and the engine
// take every file. The corpus is not part of the repository: the sweeps run when
// ZORVY_CORPUS_DIR, or ../shared/corpus beside the source tree, is a folder, and are skipped
// with a message otherwise.
#include "AudioFixtures.h"

#include "audio/InputProbe.h"
#include "audio/MP3Info.h"
#include "audio/Mpg123Engine.h"
#include "audio/TrackTags.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <mpg123.h>

using namespace zorvy;
using namespace zorvy::test;

class TestCorpus : public QObject
{
    Q_OBJECT

private:
    QStringList m_files;

private Q_SLOTS:
    void initTestCase()
    {
        QString root = qEnvironmentVariable("ZORVY_CORPUS_DIR");
        if (root.isEmpty())
            root = qEnvironmentVariable("ZORVY_SOURCE_DIR") + QStringLiteral("/../shared/corpus");
        if (!QFileInfo(root).isDir()) {
            QSKIP(qPrintable(QStringLiteral("no corpus at %1; set ZORVY_CORPUS_DIR to run the "
                                            "whole-corpus sweeps")
                                 .arg(root)));
        }
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".md")) && !path.endsWith(QLatin1String(".tsv")))
                m_files << path;
        }
        m_files.sort();
        QVERIFY2(!m_files.isEmpty(), qPrintable(root + QStringLiteral(" holds no files")));
        qInfo("%lld corpus files in %s", qlonglong(m_files.size()), qPrintable(root));
    }

    void tagReaderReadsEveryFile()
    {
        int tagged = 0;
        TMP3Info info;
        for (const QString &path : std::as_const(m_files)) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            info.setFilename(path);
            const bool marker = bytes.size() >= 128 && bytes.right(128).startsWith("TAG");
            QVERIFY2(info.Valid() == marker, qPrintable(path));
            if (info.Valid()) {
                ++tagged;
                QVERIFY(info.GenreID() >= 0 && info.GenreID() <= 114);
                QVERIFY(!info.Genre().isEmpty());
                QVERIFY(info.Title().size() <= 30 && info.Year().size() <= 4);
            } else {
                QCOMPARE(info.Error(), QStringLiteral("Wrong file format !"));
            }
        }
        QVERIFY(tagged > 0);
    }

    // Where libmpg123's own parser finds an ID3v2 title, the merged read shows the same (bar
    // the blanks it trims). Several tags in a row are left out: the parser lets a later tag
    // overwrite, the merged read keeps the first.
    void mergedTitleIsTheId3v2Title()
    {
        std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(
            mpg123_new(nullptr, nullptr), &mpg123_delete);
        QVERIFY(handle);
        QCOMPARE(mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0), MPG123_OK);
        int compared = 0;
        for (const QString &path : std::as_const(m_files)) {
            const TrackTags tags = readTrackTags(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (bytes.count("ID3\x03") + bytes.count("ID3\x04") > 1)
                continue;
            if (mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK)
                continue;
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            mpg123_id3v1 *v1 = nullptr;
            mpg123_id3v2 *v2 = nullptr;
            if (mpg123_id3(handle.get(), &v1, &v2) == MPG123_OK && v2 && v2->title
                && v2->title->fill > 1) {
                const QString expected = QString::fromUtf8(v2->title->p).trimmed();
                QVERIFY2(tags.title == expected,
                    qPrintable(path + u": " + tags.title + u" != " + expected));
                ++compared;
            }
            mpg123_close(handle.get());
        }
        qInfo("%d ID3v2 titles compared", compared);
    }

    // Each file either fails to open (stopped, no duration) or plays and reports its stream;
    // the engine answers a stop at the end in any case.
    void engineOpensEveryFileOrFailsCleanly()
    {
        Mpg123Engine engine;
        for (const QString &path : std::as_const(m_files)) {
            EngineRecorder recorder(engine);
            const InputProbe probe = probeInput(engine, path, 10000);
            if (!probe.opened) {
                QVERIFY2(!probe.duration, qPrintable(path));
                QCOMPARE(recorder.states, QVector<int> {0});
            }
            recorder.clear();
            engine.Play();
            recorder.waitForState(3, 300); // either ends or is stopped below
            engine.Stop();
            QVERIFY2(recorder.waitForState(0, 2000), qPrintable(path));
            if (!probe.opened)
                QVERIFY2(!recorder.states.contains(1), qPrintable(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "CorpusTest.moc"
