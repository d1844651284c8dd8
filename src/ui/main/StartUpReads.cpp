#include "ui/main/StartUpReads.h"

#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Fonts.h"
#include "skin/SkinFiles.h"

#include <QFileInfo>
#include <QThread>

#include <utility>

namespace zorvy {

namespace {

// QCoreApplication's answer, which it gives only once it exists.
QString executableFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

} // namespace

StartUpReads::StartUpReads(const QString &settingsFile, const QString &programFolder)
{
    // Qt takes the first thread that touches its objects for the main one; the thread below
    // uses QFile before the application object exists, so this thread must come first.
    QThread::currentThread();
    std::promise<Read> promise;
    m_read = promise.get_future();
    std::promise<void> fontsRead;
    m_fontsRead = fontsRead.get_future();
    m_thread = std::jthread([settingsFile, programFolder, promise = std::move(promise),
                                fontsRead = std::move(fontsRead),
                                player = m_player.get_future()]() mutable {
        Read read;
        try {
            // The folder the main window will compute from the same settings.
            SharedState state;
            const SettingsStore store(settingsFile);
            LoadSettings(state, store, {},
                programFolder.isEmpty() ? executableFolder() : programFolder, LoadScope::Dialog);
            SkinBitmaps bitmaps(skinfiles::MainBitmaps);
            if (bitmaps.loadPlainSkinBitmaps(state.SkinFolder)) {
                read.folder = state.SkinFolder;
                read.bitmaps = std::move(bitmaps);
            }
        } catch (...) {
            // The main window reads for itself, and shows what goes wrong.
            read = Read();
        }
        promise.set_value(std::move(read));
        readFontConfiguration();
        fontsRead.set_value();
        // A start that only hands over never lets Qt use the fonts, and only Qt's font
        // database would give the configuration back.
        if (!player.get())
            dropFontConfiguration();
    });
}

StartUpReads::~StartUpReads()
{
    if (!m_playerTold)
        m_player.set_value(false);
}

void StartUpReads::becomePlayer()
{
    if (std::exchange(m_playerTold, true))
        return;
    m_player.set_value(true);
    m_fontsRead.wait();
}

std::optional<SkinBitmaps> StartUpReads::takeMainBitmaps(const QString &skinFolder)
{
    if (!m_read.valid())
        return std::nullopt;
    Read read = m_read.get();
    if (read.folder != skinFolder)
        return std::nullopt;
    return std::move(read.bitmaps);
}

} // namespace zorvy
