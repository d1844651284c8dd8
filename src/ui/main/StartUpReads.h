#pragma once

#include "skin/SkinBitmaps.h"

#include <QString>

#include <future>
#include <optional>
#include <thread>

namespace zorvy {

/// Reads, on a thread of its own, what the main window's first paint needs from disk: the
/// bitmaps of the skin the settings name, then the font configuration. Made before the
/// application object, it works while the application connects to the display, some 30 ms
/// in which the second core is idle. The thread ends with the object.
class StartUpReads
{
public:
    /// settingsFile and programFolder as the main window will be given them (an empty folder:
    /// the executable's).
    StartUpReads(const QString &settingsFile, const QString &programFolder);
    StartUpReads(const StartUpReads &) = delete;
    StartUpReads &operator=(const StartUpReads &) = delete;
    ~StartUpReads();

    /// The main window's bitmaps, read from skinFolder; none when the thread read another
    /// folder or could not read every bitmap (any that is not a plain 24-bit one), and the
    /// second time. Waits for the thread's read.
    std::optional<SkinBitmaps> takeMainBitmaps(const QString &skinFolder);
    /// This start becomes the player, whose windows use the font configuration read. Without
    /// this call the thread gives the configuration back as the object goes.
    void becomePlayer();

private:
    struct Read
    {
        QString folder;
        std::optional<SkinBitmaps> bitmaps;
    };
    std::future<Read> m_read;
    std::promise<bool> m_player;
    bool m_playerTold = false;
    std::jthread m_thread;
};

} // namespace zorvy
