/*
 * Starts the current entry when the clock reaches the alarm time while nothing plays.
 */
#include "core/DataModule.h"

#include "core/SharedState.h"

namespace zorvy {

void TDataModule1::WakeUpTimerTimer()
{
    const QString now = m_clock().toString(QStringLiteral("hh:mm"));
    if (now == m_state.Timer && m_state.PlayButtonUp && !m_state.IsPlaying)
        PlayEntry(1, CurrentIndex, 0);
}

} // namespace zorvy
