/*
 * Checks how messages between program instances are framed and decoded. Each frame is a four-byte
 * length header and a body; InstanceMessage::decode reads one message from the front of a buffer
 * and reports its kind and how many bytes it took, and InstanceMessageDecoder buffers bytes fed
 * piece by piece and hands out messages one at a time through next. A body with a leading zero
 * byte is a command, a name with an optional argument after a second zero byte; any other body is
 * a path.
 */
#include "core/InstanceMessage.h"
#include "support/InstanceFrames.h"

#include <QTest>

using zorvy::InstanceMessage;
using zorvy::InstanceMessageDecoder;
using Kind = InstanceMessage::Kind;

using zorvy::test::frame;
using zorvy::test::frameHeader;

class InstanceMessageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qsizetype>("consumed");
        QTest::addColumn<QByteArray>("path"); // the path, or name and argument joined by '|'

        const QByteArray longest(InstanceMessageDecoder::MaxSize, 'p');
        // Fewer bytes than a header, or a header whose body has not all arrived, give Incomplete
        // and consume nothing.
        QTest::newRow("header cut")
            << QByteArray("\0\0\0", 3) << Kind::Incomplete << qsizetype(0) << QByteArray();
        QTest::newRow("body cut") << frameHeader(10) + "/a" << Kind::Incomplete << qsizetype(0)
                                  << QByteArray();
        // Only the frame is consumed, 4 + 8 = 12 bytes, and the trailing bytes are left for the
        // next call.
        QTest::newRow("path, then more")
            << frame("/a b.mp3") + "xyz" << Kind::Path << qsizetype(12) << QByteArray("/a b.mp3");
        QTest::newRow("longest path")
            << frame(longest) << Kind::Path << qsizetype(longest.size() + 4) << longest;
        // A body one byte longer than MaxSize is Oversized, and nothing is consumed.
        QTest::newRow("one byte over")
            << frame(longest + 'p') << Kind::Oversized << qsizetype(0) << QByteArray();
        // The header alone is enough to reject a length too large to be a message.
        QTest::newRow("absurd length")
            << frameHeader(0xffffffffu) << Kind::Oversized << qsizetype(0) << QByteArray();
        // An empty body, or one with a zero byte after its start, is consumed but is no path.
        QTest::newRow("empty") << frame({}) << Kind::NotAPath << qsizetype(4) << QByteArray();
        QTest::newRow("zero byte in path")
            << frame(QByteArray("/a\0b", 4)) << Kind::NotAPath << qsizetype(8) << QByteArray();
        QTest::newRow("command") << frame(QByteArray("\0next", 5)) << Kind::Command << qsizetype(9)
                                 << QByteArray("next|");
        QTest::newRow("command with argument")
            << frame(QByteArray("\0enqueue\0/x y.mp3", 17)) << Kind::Command << qsizetype(21)
            << QByteArray("enqueue|/x y.mp3");
        // A zero byte with no name after it, a name with a capital letter, or a third zero byte
        // inside the argument each give BadCommand, still consuming the whole frame.
        QTest::newRow("zero byte alone")
            << frame(QByteArray(1, '\0')) << Kind::BadCommand << qsizetype(5) << QByteArray();
        QTest::newRow("name out of the alphabet")
            << frame(QByteArray("\0Play", 5)) << Kind::BadCommand << qsizetype(9) << QByteArray();
        QTest::newRow("zero byte in argument") << frame(QByteArray("\0volume\0"
                                                                   "5\0"
                                                                   "0",
            11)) << Kind::BadCommand << qsizetype(15)
                                               << QByteArray();
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        QFETCH(qsizetype, consumed);
        QFETCH(QByteArray, path);
        const InstanceMessage message = InstanceMessage::decode(bytes);
        QCOMPARE(message.kind, kind);
        QCOMPARE(message.consumed, consumed);
        QCOMPARE(
            kind == Kind::Command ? message.name + '|' + message.argument : message.path, path);
    }

    // Bytes fed one at a time give the messages that they give all at once, and the decoder
    // never holds more than one message; after an oversized one, nothing more comes.
    void bytesAsTheyCome()
    {
        const QByteArray big(InstanceMessageDecoder::MaxSize, 'b');
        const QByteArray bytes = frame("/a.mp3") + frame(QByteArray("\0play", 5)) + frame(big)
            + frame({}) + frameHeader(InstanceMessageDecoder::MaxSize + 1) + frame("/late.mp3");
        const QList<Kind> expected {
            Kind::Path, Kind::Command, Kind::Path, Kind::NotAPath, Kind::Oversized};

        InstanceMessageDecoder decoder;
        QList<Kind> kinds;
        for (qsizetype i = 0; i < bytes.size() && !kinds.endsWith(Kind::Oversized); ++i) {
            decoder.feed(QByteArrayView(bytes).sliced(i, 1));
            // The decoder never holds more than Capacity bytes, however the input is split.
            QVERIFY(decoder.buffered() <= InstanceMessageDecoder::Capacity);
            for (InstanceMessage message = decoder.next(); message.kind != Kind::Incomplete;
                 message = decoder.next()) {
                kinds.append(message.kind);
                if (message.kind == Kind::Oversized)
                    break;
            }
        }
        QCOMPARE(kinds, expected);
        // Once Oversized has come, next keeps returning it, so the frame after it is never read.
        QCOMPARE(decoder.next().kind, Kind::Oversized);

        // A feed beyond the room is cut to it.
        InstanceMessageDecoder full;
        // Header plus MaxSize body fills the decoder exactly and the trailing bytes are dropped;
        // once that message is taken, room is back to the full Capacity, so Capacity equals
        // MaxSize + 4.
        full.feed(QByteArray(frameHeader(InstanceMessageDecoder::MaxSize) + big + "more"));
        QCOMPARE(full.buffered(), InstanceMessageDecoder::Capacity);
        QCOMPARE(full.next().path, big);
        QCOMPARE(full.room(), InstanceMessageDecoder::Capacity);
    }
};

QTEST_GUILESS_MAIN(InstanceMessageTest)
#include "InstanceMessageTest.moc"
