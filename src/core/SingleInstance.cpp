/*
 * Warns the user once per object, in a message box, that this start runs as its own player, giving
 * the stored reason.
 */
#include "core/SingleInstance.h"

#include "platform/Dialogs.h"

namespace zorvy {

void SingleInstance::tellRunningAlone()
{
    // An empty reason means the single-instance rule holds, so there is nothing to tell.
    if (m_aloneReason.isEmpty() || m_toldAlone)
        return;
    m_toldAlone = true;
    Dialogs::instance().showMessage(Dialogs::Icon::Warning, QStringLiteral("Zorvy"),
        QStringLiteral("Each start of Zorvy runs as a player of its own, since %1.")
            .arg(m_aloneReason));
}

} // namespace zorvy
