#include "audio/Mpg123Worker.h"

namespace zorvy {

namespace {
constexpr const char *SilentDriver = "test";
} // namespace

void Mpg123Engine::Worker::openOutput()
{
    m_output.reset(out123_new());
    if (!m_output) {
        qCWarning(lcEngine) << "out123_new failed";
        return;
    }
    // Added to the defaults, which keep a write going until the device took all of it.
    out123_param_int(m_output.get(), OUT123_ADD_FLAGS, OUT123_QUIET);
    const char *device = m_device.isEmpty() ? nullptr : m_device.constData();
    if (out123_open(m_output.get(), m_drivers.constData(), device) == OUT123_OK) {
        m_silent = m_drivers == SilentDriver;
        char *driver = nullptr;
        out123_driver_info(m_output.get(), &driver, nullptr);
        std::lock_guard lock(s.mutex);
        s.driverName = driver ? QByteArray(driver) : m_drivers;
        return;
    }
    qCWarning(lcEngine) << "no output on" << m_drivers << ":" << out123_strerror(m_output.get());
    fallBackToSilence();
}

// No sound device: report it once, then play on a silent output paced to real time so that
// the player still works.
void Mpg123Engine::Worker::fallBackToSilence()
{
    if (!m_failureReported) {
        m_failureReported = true;
        s.postAlways([](AudioEngine &engine) {
            Q_EMIT engine.outputFailed(QStringLiteral("Cannot Start Xaudio Player"));
        });
    }
    m_outputStarted = false;
    if (m_output)
        out123_close(m_output.get());
    m_silent = true;
    if (m_output && out123_open(m_output.get(), SilentDriver, nullptr) != OUT123_OK)
        m_output.reset();
    std::lock_guard lock(s.mutex);
    s.driverName = SilentDriver;
}

bool Mpg123Engine::Worker::startOutput()
{
    if (m_outputStarted && m_startedRate == m_rate && m_startedChannels == m_channels)
        return true;
    if (!m_outputOpened) {
        m_outputOpened = true;
        openOutput();
    }
    stopOutput(true);
    for (int attempt = 0; attempt < 2 && m_output; ++attempt) {
        if (out123_start(m_output.get(), m_rate, m_channels, MPG123_ENC_SIGNED_16) == OUT123_OK) {
            m_outputStarted = true;
            m_startedRate = m_rate;
            m_startedChannels = m_channels;
            long flags = 0;
            m_fileOutput
                = out123_getparam_int(m_output.get(), OUT123_PROPFLAGS, &flags) == OUT123_OK
                && !(flags & OUT123_PROP_LIVE);
            return true;
        }
        qCWarning(lcEngine) << "cannot start output:" << out123_strerror(m_output.get());
        if (m_silent)
            break;
        fallBackToSilence();
    }
    // Even without any output the input still plays, silently, at its own pace.
    return false;
}

void Mpg123Engine::Worker::stopOutput(bool drop)
{
    if (!m_outputStarted || !m_output)
        return;
    if (drop)
        out123_drop(m_output.get());
    out123_stop(m_output.get());
    m_outputStarted = false;
}

} // namespace zorvy
