// Sweeps over a whole third-party corpus of MPEG audio files: the tag reader and the engine
// take every file. The corpus is not part of the repository: the sweeps run when
// ZORVY_CORPUS_DIR, or ../shared/corpus beside the source tree, is a folder, and are skipped
// with a message otherwise.
#include "AudioFixtures.h"

#include "audio/InputProbe.h"
#include "audio/MP3Info.h"
#include "audio/Mpg123Engine.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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
