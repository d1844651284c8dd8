// The running instance's socket in this process, with peers that are real sockets: peers that
// break the wire format, stall, flood or crowd it must not cost the good peers their answers.

#include "core/LocalSocketInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>
#include <vector>

using zorvy::LocalSocketInstance;

namespace {

QByteArray frameHeader(quint32 length)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, header.data());
    return header;
}

QByteArray frame(const QByteArray &payload)
{
    return frameHeader(quint32(payload.size())) + payload;
}

} // namespace

class LocalSocketInstanceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<LocalSocketInstance> m_instance;
    QStringList m_files;

    QString socketPath() const { return m_runtime->filePath(QStringLiteral("zorvy.socket")); }

    std::unique_ptr<QLocalSocket> connectPeer()
    {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(socketPath());
        return peer->waitForConnected(5000) ? std::move(peer) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        m_instance = std::make_unique<LocalSocketInstance>();
        QVERIFY(m_instance->tryBecomePrimary());
        m_files.clear();
        connect(m_instance.get(), &zorvy::SingleInstance::instanceFile, this,
            [this](const QString &path) { m_files.append(path); });
    }

    void cleanup() { m_instance.reset(); }

    // Every message taken before the one that ends the connection keeps its answer, however
    // many the peer sent before it read any.
    void answersBeforeAnOversizedMessageArrive_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("files") << frame("/a.mp3")
                               << QByteArray(1, LocalSocketInstance::Acknowledge);
        QTest::newRow("commands") << frame(QByteArray(
            "\0play", 5)) << QByteArray(1, LocalSocketInstance::Acknowledge) + frameHeader(0);
    }

    void answersBeforeAnOversizedMessageArrive()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, answer);
        constexpr int Count = 2000;
        auto peer = connectPeer();
        QVERIFY(peer);
        QByteArray bytes;
        for (int i = 0; i < Count; ++i)
            bytes += message;
        peer->write(bytes + frameHeader(LocalSocketInstance::MaxMessageSize + 1));
        QVERIFY(QTest::qWaitFor(
            [&] { return peer->state() == QLocalSocket::UnconnectedState; }, 10000));
        const QByteArray answers = peer->readAll();
        QCOMPARE(answers.size(), answer.size() * Count);
        QCOMPARE(answers, answer.repeated(Count));
    }
};

QTEST_GUILESS_MAIN(LocalSocketInstanceTest)
#include "LocalSocketInstanceTest.moc"
