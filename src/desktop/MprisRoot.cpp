#include "desktop/MprisRoot.h"

#include "core/PlayerControl.h"

namespace zorvy {

MprisRoot::MprisRoot(PlayerControl &control, QObject *parent)
    : QDBusAbstractAdaptor(parent)
    , m_control(control)
{ }

QString MprisRoot::identity() const
{
    return QStringLiteral("Zorvy");
}

QString MprisRoot::desktopEntry() const
{
    return QStringLiteral("zorvy");
}

QStringList MprisRoot::supportedUriSchemes() const
{
    return {QStringLiteral("file")};
}

QStringList MprisRoot::supportedMimeTypes() const
{
    return {QStringLiteral("audio/mpeg"), QStringLiteral("audio/x-mp3"),
        QStringLiteral("audio/x-mpegurl"), QStringLiteral("inode/directory")};
}

void MprisRoot::Raise()
{
    m_control.raise();
}

void MprisRoot::Quit()
{
    // Later, from the event loop: the caller gets its reply before the player (and this
    // object with it) goes away.
    QMetaObject::invokeMethod(
        &m_control, [control = &m_control] { control->quit(); }, Qt::QueuedConnection);
}

} // namespace zorvy
