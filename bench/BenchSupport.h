#pragma once

// Pieces that several benchmarks share.
#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "skin/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace zorvy {

// An engine that does nothing, so that only the controller's and the windows' own work is
// measured.
class QuietEngine : public AudioEngine
{
public:
    void InputOpen(const QString &) override { }
    void Play() override { }
    void Pause() override { }
    void Stop() override { }
    void InputSeek(int, int) override { }
    void OutputMute() override { }
    void OutputUnmute() override { }
    void SetOutputVolume(int, int, int) override { }
    void SetCodecEqualizer(const std::optional<EqualizerInfo> &) override { }
    void OutputReset() override { }
    void Exit() override { }
    void scanLength(const QString &) override { }
    void queueNext(const QString &) override { }
    void setReplayGain(const ReplayGain &) override { }
    quint32 outputVolume() const override { return 0; }
    void setOutputVolume(quint32) override { }
    OutputPeaks readPeaks() override { return {}; }
};

// A main window that does nothing, so that only the controller's own work is measured.
class QuietMainView : public MainView
{
public:
    void RedrawElement(int) override { }
    void ShowText(const QString &, int, const QString &text) override { last = text; }
    void DrawDiode(int, int) override { }
    void DrawVU(double, double) override { }
    void setCaptions(const QString &) override { }
    void ShowPlaylist() override { }
    void ShowEqualizer() override { }
    void showAbout() override { }
    void showMainWindow() override { }
    void raiseMainWindow() override { }
    void closeMainWindow() override { }
    void RemoveTrayIcon() override { }
    void applyScale() override { }
    QString last;
};

// The default skin the build draws, found from the build folder or beside the program; empty
// when it has not been built.
inline QString defaultSkinFolder()
{
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList bases {qEnvironmentVariable("ZORVY_BUILD_DIR"), here, here + u"/.."};
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        const QString folder = base + QStringLiteral("/Skins/Zorvy");
        if (QDir(folder).exists(QLatin1String(skinfiles::LayoutFile)))
            return QDir::cleanPath(folder);
    }
    return QString();
}

} // namespace zorvy
