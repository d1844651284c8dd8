/*
 * Declares the root MPRIS interface: properties describing the player, plus Raise and Quit, which
 * act on the PlayerControl it refers to. Each property is CONSTANT, so none is ever announced as
 * changed.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace zorvy {

class PlayerControl;

/// The media player's root interface on the session bus: who it is and what it opens.
class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT)
    Q_PROPERTY(bool CanRaise READ canRaise CONSTANT)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen CONSTANT)
    Q_PROPERTY(bool Fullscreen READ fullscreen CONSTANT)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT)

public:
    MprisRoot(PlayerControl &control, QObject *parent);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool canSetFullscreen() const { return false; }
    bool fullscreen() const { return false; }
    // False, so clients expect no TrackList interface; entries are named only through the track
    // ids in the player's metadata.
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    // A reference, so the control must outlive this adaptor.
    PlayerControl &m_control;
};

} // namespace zorvy
