#pragma once

#include <QTimer>

namespace zorvy {

/// A timer that stays enabled but never fires while its interval is 0, where a plain QTimer
/// would fire on every pass of the event loop. Changing the interval of an enabled timer starts
/// its count afresh.
class FormTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;

    void start()
    {
        m_enabled = true;
        apply();
    }
    void stop()
    {
        m_enabled = false;
        QTimer::stop();
    }
    void setInterval(int msec)
    {
        QTimer::setInterval(msec);
        apply();
    }
    /// Whether the timer is switched on, firing or not.
    bool isEnabled() const { return m_enabled; }

private:
    void apply()
    {
        if (m_enabled && interval() > 0)
            QTimer::start();
        else
            QTimer::stop();
    }

    bool m_enabled = false;
};

} // namespace zorvy
