// A start of the player reduced to its single-instance rule, for tests across real processes.
// A second start hands its arguments over and ends (0 when delivered, 1 when not). The running
// one prints "ready", then each path it receives on its own line, and ends with 0 after
// INSTANCE_PEER_COUNT paths (never when negative) or with 2 after INSTANCE_PEER_TIMEOUT_MS.
// With INSTANCE_PEER_BOX set, the first path is taken the way an error box is shown: in an event
// loop of its own, which the next path ends (as a user's OK would).

#include "core/LocalSocketInstance.h"
#include "platform/FilePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zorvy::LocalSocketInstance instance;
    bool ok = false;
    const int sendTimeout = qEnvironmentVariableIntValue("INSTANCE_PEER_SEND_TIMEOUT_MS", &ok);
    if (ok)
        instance.setTimeout(sendTimeout);

    if (!instance.tryBecomePrimary())
        return instance.sendArguments(zorvy::pathArguments(argc, argv)) ? 0 : 1;

    const int expected = qEnvironmentVariableIntValue("INSTANCE_PEER_COUNT");
    const int timeout = qEnvironmentVariableIntValue("INSTANCE_PEER_TIMEOUT_MS", &ok);
    const bool box = qEnvironmentVariableIsSet("INSTANCE_PEER_BOX");
    QEventLoop *openBox = nullptr;
    int received = 0;
    QObject::connect(
        &instance, &zorvy::SingleInstance::instanceFile, &app, [&](const QString &path) {
            const QByteArray line = zorvy::pathToBytes(path) + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fflush(stdout);
            // Queued, so the acknowledgement still goes out.
            if (++received == expected)
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            if (openBox) {
                openBox->quit();
            } else if (box && received == 1) {
                QEventLoop loop;
                openBox = &loop;
                loop.exec();
                openBox = nullptr;
            }
        });
    QTimer::singleShot(ok ? timeout : 10000, &app, [] { QCoreApplication::exit(2); });
    std::puts("ready");
    std::fflush(stdout);
    if (expected == 0)
        return 0;
    return app.exec();
}
