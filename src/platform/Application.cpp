#include "platform/Application.h"

#include "platform/AppIcon.h"
#include "platform/Dialogs.h"

namespace zorvy {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zorvy"));
    // Ties the windows to the menu entry (zorvy.desktop), whose icon is the same mark.
    setDesktopFileName(QStringLiteral("zorvy"));
}

void Application::setProgramIcon()
{
    setWindowIcon(appIcon());
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
    }
    return false;
}

void showException(const std::exception &error)
{
    Dialogs::instance().showMessage(
        Dialogs::Icon::Critical, QStringLiteral("[Zorvy]"), QString::fromLocal8Bit(error.what()));
}

} // namespace zorvy
