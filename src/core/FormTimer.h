#pragma once

#include <QTimer>

namespace zorvy {

/// A timer that is switched on and off as a form's timer is: enabling one that is already
/// enabled, or setting the interval it already has, leaves its count alone (a plain QTimer
/// would start counting afresh), while a new interval for an enabled timer starts the count
/// anew. It stays enabled but never fires while its interval is 0, where a plain QTimer would
/// fire on every pass of the event loop.
class FormTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;

    void start()
    {
        if (m_enabled)
            return;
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
        if (msec == interval())
            return;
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
