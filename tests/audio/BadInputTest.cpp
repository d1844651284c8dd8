/*
 * Checks how the mpg123 engine handles inputs that are not good MP3 files. The data function
 * writes one broken file per row, and badFiles runs each through openAndPlay. openAndPlay probes
 * the input, then plays it briefly and stops it. It checks that a failed open reports state 0 with
 * no duration and never reaches state 1, while a playable file reports a duration. Two further
 * tests change or delete a file while the engine is playing it and wait for the end state 3.
 */
#include "AudioFixtures.h"
#include "support/FileContents.h"

#include "audio/InputProbe.h"
#include "audio/Mpg123Engine.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using namespace zorvy;
using namespace zorvy::test;

class TestBadInput : public QObject
{
    Q_OBJECT

private:
    // Provides the temporary folder the written files go into, plus the shipped fixtures such as
    // cbr.mp3 and long.mp3.
    AudioFixtures m_fixtures;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The name is joined to the fixture folder, so rows with the same name in other runs
        // overwrite one another.
        const QString path = m_fixtures.dir() + "/" + name;
        // The namespace is named because this member's own name hides test::writeFile. A failed
        // write gives an empty path, so that row then tests an empty name.
        return test::writeFile(path, bytes) ? path : QString();
    }
    QByteArray fixtureBytes(const QString &name)
    {
        QFile file(m_fixtures.path(name));
        // An unopenable fixture gives an empty array, and the size check in badFiles_data then
        // fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens and plays for a while: the input either fails (stopped, no duration) or plays and
    // reports its stream; the engine answers at the end in any case.
    void openAndPlay(Mpg123Engine &engine, const QString &path, bool expectAudio, int playMs)
    {
        EngineRecorder recorder(engine);
        // The probe waits up to 10000 ms for the engine to answer the open.
        const InputProbe probe = probeInput(engine, path, 10000);
        if (expectAudio) {
            QVERIFY2(probe.opened, qPrintable(path));
            QVERIFY(probe.duration);
        }
        if (!probe.opened) {
            QVERIFY(!probe.duration);
            // After a failed open the recorder must hold exactly one state, 0, and nothing else.
            QCOMPARE(recorder.states, QVector<int> {0});
        }
        // Clearing here means the checks below see only the states caused by Play and Stop.
        recorder.clear();
        engine.Play();
        // It ends, refuses to play (stopped at once), or is stopped below.
        static_cast<void>(QTest::qWaitFor(
            [&] { return recorder.states.contains(3) || recorder.states.contains(0); }, playMs));
        // Stop is sent even if the input already ended or refused, so the wait below always has a
        // state 0 to look for.
        engine.Stop();
        QVERIFY2(recorder.waitForState(0, 2000), qPrintable(path));
        if (!probe.opened)
            QVERIFY(!recorder.states.contains(1));
    }

private Q_SLOTS:
    void badFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expectAudio");
        const QByteArray cbr = fixtureBytes("cbr.mp3");
        QVERIFY(cbr.size() > 10000);
        // The 3000 bytes are filled with a fixed non-zero pattern, for example i = 1 gives 7919 %
        // 251 = 138.
        QByteArray junk(3000, '\0');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919) % 251);
        QTest::newRow("text named .mp3")
            << writeFile("text.mp3", QByteArray("hello\n").repeated(500)) << false;
        QTest::newRow("zero length") << writeFile("empty.mp3", {}) << false;
        QTest::newRow("three bytes") << writeFile("tiny.mp3", "ID3") << false;
        // The first 200 bytes of the CBR file may still parse as a header, but they hold no
        // complete audio.
        QTest::newRow("half a frame") << writeFile("halfframe.mp3", cbr.left(200)) << false;
        // A folder path is opened as an input, which must fail like any other bad file.
        QTest::newRow("directory") << m_fixtures.dir() << false;
        QTest::newRow("missing") << m_fixtures.dir() + "/missing.mp3" << false;
        // Half the file plus 77 bytes is kept, for example 20000 bytes become 10077. This row
        // still has to open and report a duration.
        QTest::newRow("truncated")
            << writeFile("truncated.mp3", cbr.left(cbr.size() / 2 + 77)) << true;
        // Real frames follow the junk, so the decoder has to skip ahead to them and still find
        // audio.
        QTest::newRow("junk before first frame") << writeFile("junk.mp3", junk + cbr) << true;
        const QString unreadable = writeFile("unreadable.mp3", cbr);
        // Only the owner's write bit is left, which removes read permission for a non-root user.
        QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
        if (::geteuid() != 0) // root reads it anyway
            QTest::newRow("unreadable") << unreadable << false;
    }

    void badFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, expectAudio);
        UnpacedEngine engine;
        // Each row gets a fresh engine and at most 3000 ms of play before Stop.
        openAndPlay(engine, path, expectAudio, 3000);
    }

    void specialFilesAreNoInputs_data()
    {
        QTest::addColumn<QString>("path");
        // makeFifo gives the path of a named pipe in the fixture folder. No process opens it for
        // writing, so a reader could block on it.
        QTest::newRow("FIFO without a writer") << makeFifo(m_fixtures.dir() + "/fifo.mp3");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
    }

    void specialFilesAreNoInputs()
    {
        QFETCH(QString, path);
        QVERIFY(!path.isEmpty());
        UnpacedEngine engine;
        // A failing run must still end: a reader stuck on the FIFO gets its writer.
        const auto release = qScopeGuard([&] { releaseFifoReader(path); });
        EngineRecorder recorder(engine);
        const InputProbe probe = probeInput(engine, path, 5000);
        QVERIFY(!probe.opened);
        QVERIFY(!probe.duration);
        QCOMPARE(recorder.states, QVector<int> {0});
        // The engine goes on with the next file, and no length comes for the special one.
        const QString good = m_fixtures.path("cbr.mp3");
        // The same engine must still open a good file after the special one.
        QVERIFY(probeInput(engine, good, 5000).duration);
        // The wait lets any late length signal for the special file arrive before the list is
        // compared.
        QTest::qWait(200);
        // Only the good file appears, with a length of 2.
        QCOMPARE(recorder.lengths, (QVector<QPair<QString, quint32>> {{good, 2}}));
    }

    void fileCutShortWhilePlaying()
    {
        const QString path = writeFile("cut.mp3", fixtureBytes("long.mp3"));
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(path);
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        QTest::qWait(300);
        // The file shrinks on disk while the engine holds it open, so playback must end early.
        QVERIFY(QFile::resize(path, 30000)); // under two seconds of audio left
        QVERIFY(recorder.waitForState(3, 5000));
        // The last reported position stays under 3 seconds, because the cut left under two seconds
        // of audio.
        QVERIFY(recorder.lastPosition() < 3.0);
    }

    void fileDeletedWhilePlaying()
    {
        const QString path = writeFile("deleted.mp3", fixtureBytes("cbr.mp3"));
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(path);
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        // The file is removed while it plays. Playback must still reach state 3, and opening the
        // same path again must then lead to state 0.
        QVERIFY(QFile::remove(path));
        QVERIFY(recorder.waitForState(3, 5000));
        engine.InputOpen(path);
        QVERIFY(QTest::qWaitFor([&] { return recorder.states.contains(0); }, 2000));
    }
};

QTEST_GUILESS_MAIN(TestBadInput)
#include "BadInputTest.moc"
