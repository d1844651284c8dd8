/*
 * Warns that a skin folder lacks required files, naming the folder through the platform's message
 * dialog.
 */
#include "ui/MissingSkin.h"

#include "platform/Dialogs.h"

namespace zorvy {

void showMissingSkinFiles(const QString &skinFolder)
{
    // The message names the folder's bitmaps as a pattern, not the one file that failed to load.
    Dialogs::instance().showMessage(Dialogs::Icon::Warning, QStringLiteral("Zorvy"),
        QStringLiteral("Can not find required files: ") + skinFolder + QStringLiteral("/*.bmp"));
}

} // namespace zorvy
