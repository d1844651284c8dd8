#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

namespace zorvy {

void readFontConfiguration()
{
    // The library keeps one configuration for the process: Qt's own call later finds it
    // loaded. Two readers at once each build one and the loser's is dropped, leaking part of
    // it, so callers make sure Qt waits for this one.
    FcInit();
}

void dropFontConfiguration()
{
    FcFini();
}

} // namespace zorvy
