#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

namespace zorvy {

void readFontConfiguration()
{
    // The library keeps one configuration for the process and swaps it in atomically: Qt's
    // own call finds it loaded, or, if it comes first, the loser of the race is dropped.
    FcInit();
}

void dropFontConfiguration()
{
    FcFini();
}

} // namespace zorvy
