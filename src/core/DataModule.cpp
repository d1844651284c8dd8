/*
 * Builds the controller: the fixed dialog settings, the meter bound to the engine, the default
 * shuffle draw and clock, and the timer paces. Every timer's timeout goes through guarded to its
 * handler, and the engine's reports are connected here as well. The destructor closes the meter's
 * source.
 */
#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "platform/Application.h"

#include <QMenu>
#include <QRandomGenerator>

namespace zorvy {

namespace {

const QString PlaylistFilter = QStringLiteral("WinAMP PlayListz|*.m3u|All Filez|*.*");

} // namespace

TDataModule1::TDataModule1(
    SharedState &state, AudioEngine &engine, MainView &mainView, QObject *parent)
    : QObject(parent)
    , OpenDialog1 {QStringLiteral("Open Files"), QStringLiteral("MPEGz|*.mp*|All Filez|*.*"),
          QString(), true}
    , MP3Info1(this)
    , OpenDialog2 {QStringLiteral("Load PlayList"), PlaylistFilter, QString(), false}
    , SaveDialog1 {QStringLiteral("Save PlayList"), PlaylistFilter, QStringLiteral("m3u"), false}
    , Vumeter1(&engine, this)
    , m_state(state)
    , m_engine(engine)
    , m_mainView(mainView)
    , m_random([](int count) { return int(QRandomGenerator::global()->bounded(count)); })
    , m_clock([] { return QTime::currentTime(); })
{
    // Until the first duration report sets its pace.
    BarTimer.setInterval(1000);
    LightsOutTimer.setInterval(45);
    // The alarm compares hours and minutes only, so with a tick every ten seconds each minute is
    // seen several times.
    WakeUpTimer.setInterval(10000);
    VUTimer.setInterval(44);
    ScrollTimer.setInterval(100);

    connect(
        &WakeUpTimer, &QTimer::timeout, this, [this] { guarded([this] { WakeUpTimerTimer(); }); });
    createPopupMenu1();
    connect(&BarTimer, &QTimer::timeout, this, [this] { guarded([this] { BarTimerTimer(); }); });
    connect(&LightsOutTimer, &QTimer::timeout, this,
        [this] { guarded([this] { LightsOutTimerTimer(); }); });
    connect(&VUTimer, &QTimer::timeout, this, [this] { guarded([this] { VUTimerTimer(); }); });
    connect(
        &ScrollTimer, &QTimer::timeout, this, [this] { guarded([this] { ScrollTimerTimer(); }); });
    followEngine();
    // Lengths come by path: many files may be probed before the first length is known.
    connect(&m_engine, &AudioEngine::inputLengthKnown, this,
        [this](const QString &path, quint32 seconds) {
            // recordLength makes this the length of that path's entries when ExtLoad is set.
            guarded([this, &path, seconds] { recordLength(path, seconds); });
        });
}

TDataModule1::~TDataModule1()
{
    DataModule1Destroy();
}

} // namespace zorvy
