// The strings that reach the player from outside its windows: the program's arguments (split
// at zero bytes, as argv holds them), the commands a second start hands over, and the string
// inputs of the session-bus interface (a URI to open, a track id to seek in, a loop status).

#include "FuzzSupport.h"

#include "core/PlayerControl.h"
#include "desktop/CommandLine.h"
#include "desktop/MprisPlayer.h"
#include "platform/FilePath.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <cstring>

using namespace zorvy;

namespace {

// The player as the interface sees it: one song of a known length, and a record of what it
// was asked to do.
class RecordingControl : public PlayerControl
{
public:
    static constexpr int Index = 3;
    static constexpr qint64 LengthMs = 200'000;

    PlayerState state() const override { return PlayerState::Playing; }
    TrackInfo currentTrack() const override
    {
        TrackInfo track;
        track.index = Index;
        track.path = QStringLiteral("/music/a.mp3");
        track.lengthMs = LengthMs;
        return track;
    }
    QString coverArtFile() const override { return {}; }
    qint64 positionMs() const override { return 0; }
    int volumePercent() const override { return 50; }
    bool shuffle() const override { return false; }
    bool repeat() const override { return false; }
    bool canGoNext() const override { return true; }
    bool canGoPrevious() const override { return true; }
    bool canPlay() const override { return true; }
    bool canPause() const override { return true; }
    bool canSeek() const override { return true; }

    void play() override { }
    void pause() override { }
    void playPause() override { }
    void stop() override { }
    void next() override { }
    void previous() override { }
    void seekBy(qint64) override { }
    void setPosition(qint64 positionMs) override { positions.append(positionMs); }
    void setVolumePercent(int) override { }
    void setShuffle(bool) override { }
    void setRepeat(bool) override { }
    void openFiles(const QStringList &paths, bool) override { opened += paths; }
    void raise() override { }
    void quit() override { }

    QList<qint64> positions;
    QStringList opened;
};

QStringList argumentsOf(const QByteArray &bytes)
{
    QStringList arguments;
    for (const QByteArray &part : bytes.split('\0'))
        arguments.append(pathFromBytes(part));
    return arguments;
}

void checkCommandLine(const QStringList &arguments)
{
    asksForTextOnly(arguments);
    const bool asksPlayer = asksRunningPlayerOnly(arguments);
    const CommandLine line = parseCommandLine(arguments);
    if (line.exitNow) {
        FUZZ_CHECK(line.exitCode == 0 ? !line.output.isEmpty() : !line.error.isEmpty());
        return;
    }
    for (const QString &file : line.files)
        FUZZ_CHECK(file.startsWith(u'/'));
    bool asks = false;
    for (const RemoteCommand &command : line.commands) {
        if (command.name == QLatin1String("volume")) {
            const int percent = command.argument.toInt();
            FUZZ_CHECK(percent >= 0 && percent <= 100);
        }
        asks = asks || command.name == QLatin1String("status")
            || command.name == QLatin1String("quit");
    }
    // A start taken for a question to the running player has one for it, and only such a
    // start never becomes the player.
    FUZZ_CHECK(asksPlayer == asks);
}

void checkBusInputs(const QStringList &arguments, qint64 position)
{
    QObject owner;
    RecordingControl control;
    auto *player = new MprisPlayer(control, &owner);

    for (const QString &argument : arguments) {
        // The bus carries UTF-8 strings: a name's other bytes come percent-encoded.
        const QString text = QString::fromUtf8(pathToBytes(argument));
        player->OpenUri(text);
        player->setLoopStatus(text);
        player->SetPosition(QDBusObjectPath(text), position);
        runRemoteCommand(control, text, text);
    }
    player->SetPosition(QDBusObjectPath(mprisTrackId(RecordingControl::Index)), position);
    QCoreApplication::sendPostedEvents();

    for (const qint64 ms : std::as_const(control.positions))
        FUZZ_CHECK(ms >= 0 && ms <= RecordingControl::LengthMs);
    for (const QString &path : std::as_const(control.opened)) {
        FUZZ_CHECK(!path.isEmpty());
        // What the player opened from a URI is named by the URI it announces for it.
        if (path.startsWith(u'/'))
            FUZZ_CHECK(pathFromFileUri(fileUriOfPath(path).toUtf8()) == path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first eight bytes are a position for the seek; the rest are the strings.
    qint64 position = 0;
    if (size >= sizeof position) {
        std::memcpy(&position, data, sizeof position);
        data += sizeof position;
        size -= sizeof position;
    }
    const QStringList arguments = argumentsOf(fuzz::inputBytes(data, size));
    checkCommandLine(arguments);
    checkBusInputs(arguments, position);
    return 0;
}
