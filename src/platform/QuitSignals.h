#pragma once

#include <QObject>

class QSocketNotifier;

namespace zorvy {

/// Turns SIGTERM, SIGINT and SIGHUP into quitRequested() on the event loop, so that a logout,
/// a kill or Ctrl+C in a terminal ends the program the way its own exit does. One instance at
/// a time; its end gives the signals their default handling back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void quitRequested(int signal);

private:
    void readSignals();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zorvy
