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
    /// This start becomes the player, whose windows use the font configuration read: waits
    /// until it is read, since Qt reading it at the same time would make fontconfig drop one
    /// of the two and leak part of it. Without this call the thread gives the configuration
    /// back as the object goes, which only a program in which Qt has drawn no text may do:
    /// call it before Qt draws any text.
    void becomePlayer();

private:
    struct Read
    {
        QString folder;
        std::optional<SkinBitmaps> bitmaps;
    };
    std::future<Read> m_read;
    std::promise<bool> m_player;
    std::future<void> m_fontsRead;
    bool m_playerTold = false;
    std::jthread m_thread;
};

} // namespace zorvy
