#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "ui/config/ConfigForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace zorvy {

namespace {

// A dark rounded square with an amber Z and a note head resting on its foot.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c, 0x22, 0x33));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

    QPainterPath zed;
    zed.moveTo(8, 8);
    zed.lineTo(24, 8);
    zed.lineTo(9, 24);
    zed.lineTo(19, 24);
    QPen stroke(QColor(0xf5, 0xa6, 0x23), 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(zed);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5f, 0xd3, 0xf3));
    painter.drawEllipse(QPointF(24, 23), 3.5, 3.0);
    return pixmap;
}

} // namespace

QIcon TMainForm::applicationIcon()
{
    const QIcon own = QGuiApplication::windowIcon();
    if (!own.isNull())
        return own;
    QIcon drawn;
    for (const int size : {16, 22, 24, 32, 48, 64})
        drawn.addPixmap(drawIcon(size));
    return drawn;
}

void TMainForm::HideToTray()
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

void TMainForm::ShowMainWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void TMainForm::CloseMainWindow()
{
    // A window hidden to the notification area is not the last visible window, so closing it
    // alone would leave the program running with no window and no icon.
    if (close())
        QCoreApplication::quit();
}

} // namespace zorvy
