/*
 * Opens an input on an engine and blocks in a local event loop until the engine reports both the
 * duration and the stream information, reports the stopped state, or the timeout fires. The
 * engine's signals fill the InputProbe through lambdas that share the loop and the failure flag.
 */
#include "audio/InputProbe.h"

#include <QEventLoop>
#include <QTimer>

namespace zorvy {

InputProbe probeInput(AudioEngine &engine, const QString &path, int timeoutMs)
{
    InputProbe probe;
    bool failed = false;
    QEventLoop loop;
    // The loop ends only when both values are in or the engine stopped; one value alone keeps it
    // waiting.
    const auto finishWhenKnown = [&] {
        if (failed || (probe.duration && probe.info))
            loop.quit();
    };
    const QMetaObject::Connection connections[] = {
        QObject::connect(&engine, &AudioEngine::NotifyPlayerState, &loop,
            [&](int state) {
                if (PlayerState(state) == PlayerState::Stopped) {
                    failed = true;
                    finishWhenKnown();
                }
            }),
        QObject::connect(&engine, &AudioEngine::NotifyInputDuration, &loop,
            [&](quint32 duration) {
                probe.duration = duration;
                finishWhenKnown();
            }),
        QObject::connect(&engine, &AudioEngine::NotifyInputStreamInfo, &loop,
            [&](int level, int layer, int bitrate, int frequency, int mode) {
                probe.info = StreamInfo {level, layer, bitrate, frequency, mode};
                finishWhenKnown();
            }),
    };
    // Connections and the timer exist before InputOpen, so a report emitted during that call still
    // reaches the lambdas.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    engine.InputOpen(path);
    loop.exec();
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    // A timeout with only a duration leaves opened false: the stream information is what marks an
    // open.
    probe.opened = !failed && probe.info.has_value();
    return probe;
}

} // namespace zorvy
