// The decoder's buffered reader must give the bytes and positions plain read and lseek give,
// whatever mix of seeks and read sizes the decoder makes.
#include "audio/Mpg123Handle.h"

#include <QTemporaryFile>
#include <QTest>

#include <random>

#include <fcntl.h>
#include <unistd.h>

using namespace zorvy;

class BufferedInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAndSeeksAsTheFileDoes();
    void badSeeksFail();
};

void BufferedInputTest::readsAndSeeksAsTheFileDoes()
{
    std::mt19937 random(7);
    QByteArray bytes(50'000, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    const int plain = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    const int buffered = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    QVERIFY(plain >= 0 && buffered >= 0);
    BufferedInput input;
    input.reset(buffered);

    // Small reads (frame headers), frame bodies, reads across and larger than the buffer, past
    // the end; seeks from the start, from here (both ways) and from the end.
    const size_t sizes[] = {4, 417, 627, 1, 9000, 20000, 70000};
    for (int step = 0; step < 2000; ++step) {
        if (random() % 4 == 0) {
            const int whence = int(random() % 3) == 0 ? SEEK_SET
                : random() % 2 == 0                   ? SEEK_CUR
                                                      : SEEK_END;
            const off_t offset = whence == SEEK_SET ? off_t(random() % 52'000)
                : whence == SEEK_CUR                ? off_t(random() % 8000) - 4000
                                                    : -off_t(random() % 50'000);
            const off_t expected = ::lseek(plain, offset, whence);
            if (expected < 0) {
                ::lseek(plain, 0, SEEK_SET);
                BufferedInput::seek(&input, 0, SEEK_SET);
                continue;
            }
            QCOMPARE(BufferedInput::seek(&input, offset, whence), expected);
            continue;
        }
        const size_t size = sizes[random() % std::size(sizes)];
        QByteArray want(qsizetype(size), 0);
        QByteArray got(qsizetype(size), 0);
        // A regular file gives all it has in one read.
        const ssize_t wanted = ::read(plain, want.data(), size);
        const mpg123_ssize_t read = BufferedInput::read(&input, got.data(), size);
        QCOMPARE(qint64(read), qint64(wanted));
        QCOMPARE(got.left(read), want.left(wanted));
    }
    QCOMPARE(BufferedInput::seek(&input, 0, SEEK_CUR), ::lseek(plain, 0, SEEK_CUR));
    ::close(plain);
    ::close(buffered);
}

void BufferedInputTest::badSeeksFail()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write("0123456789"), 10);
    QVERIFY(file.flush());
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    BufferedInput input;
    input.reset(fd);
    QCOMPARE(BufferedInput::seek(&input, 4, SEEK_SET), off_t(4));
    QCOMPARE(BufferedInput::seek(&input, -5, SEEK_CUR), off_t(-1));
    QCOMPARE(BufferedInput::seek(&input, -11, SEEK_END), off_t(-1));
    QCOMPARE(BufferedInput::seek(&input, 0, 99), off_t(-1));
    // A failed seek leaves the position where it was.
    char byte = 0;
    QCOMPARE(BufferedInput::read(&input, &byte, 1), mpg123_ssize_t(1));
    QCOMPARE(byte, '4');
    ::close(fd);
    // A read error is an error, as read gives it.
    BufferedInput closed;
    closed.reset(fd);
    QCOMPARE(BufferedInput::read(&closed, &byte, 1), mpg123_ssize_t(-1));
}

QTEST_GUILESS_MAIN(BufferedInputTest)
#include "BufferedInputTest.moc"
