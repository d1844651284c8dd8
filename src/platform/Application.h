#pragma once

#include <QApplication>

#include <exception>

namespace zorvy {

/// The application object. An exception that escapes any event handler ends that handler
/// only: its message is shown in a critical message box and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// Gives every window, those there and those to come, the program's icon.
    void setProgramIcon();
};

/// Shows an escaped exception as the program's error box. Qt's own code is not built for an
/// exception to pass through it: notify() catches what escapes an event handler, but a handler
/// reached through a signal, a queued call or a timer catches its own with guarded(), before
/// the exception would cross Qt's frames.
void showException(const std::exception &error);

/// Runs f; an exception it throws is shown and swallowed, so it never crosses a Qt frame.
template<typename F> void guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &error) {
        showException(error);
    }
}

} // namespace zorvy
