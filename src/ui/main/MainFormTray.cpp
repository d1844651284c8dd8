#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "platform/AppIcon.h"
#include "ui/config/ConfigForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace zorvy {

QIcon TMainForm::applicationIcon()
{
    const QIcon own = QGuiApplication::windowIcon();
    if (!own.isNull())
        return own;
    return appIcon();
}

void TMainForm::hideToTray()
{
    // Each window clears its flag and redraws its button as it closes.
    if (PlayListForm)
        PlayListForm->close();
    if (m_state.PlaylistShown) {
        m_state.PlaylistShown = false;
        RedrawElement(PlaylistButton);
    }
    if (ConfigForm)
        ConfigForm->close();
    if (m_state.ConfigShown) {
        m_state.ConfigShown = false;
        RedrawElement(ConfigButton);
    }
    // A hidden window without an icon could never be reached again.
    if (!m_trayAvailable()) {
        showMinimized();
        return;
    }
    hide();
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(applicationIcon(), this);
        m_trayIcon->setToolTip(QStringLiteral("[Zorvy]"));
        // The menu opens on a press of the right button, at the pointer; other clicks on the
        // icon do nothing.
        if (DataModule1)
            m_trayIcon->setContextMenu(DataModule1->PopupMenu1.get());
    }
    m_trayIcon->show();
}

void TMainForm::RemoveTrayIcon()
{
    if (!m_trayIcon)
        return;
    m_trayIcon->hide();
    // This runs from one of the icon's menu items: the icon goes once that has returned.
    m_trayIcon->deleteLater();
    m_trayIcon = nullptr;
}

void TMainForm::showMainWindow()
{
    // Qt leaves the hint of a past minimize on the native window, and a window manager maps
    // it minimized again: a hidden window that was ever minimized gets a fresh one.
    if (m_minimizedOnce && !isVisible()) {
        destroy();
        m_minimizedOnce = false;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void TMainForm::raiseMainWindow()
{
    raise();
    activateWindow();
}

void TMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_minimizedOnce = true;
    SkinnedWindow::changeEvent(event);
}

void TMainForm::closeMainWindow()
{
    // A window hidden to the notification area is not the last visible window, so closing it
    // alone would leave the program running with no window and no icon.
    if (close())
        QCoreApplication::quit();
}

} // namespace zorvy
