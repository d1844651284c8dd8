#include "audio/Mpg123Worker.h"

#include <algorithm>
#include <cmath>

namespace zorvy {

std::pair<double, double> Mpg123Engine::balanceGains(int balance)
{
    constexpr int Full = 2 * CentredBalance; // all to the right
    balance = std::clamp(balance, 0, Full);
    return {std::min(1.0, double(Full - balance) / CentredBalance),
        std::min(1.0, double(balance) / CentredBalance)};
}

double Mpg123Engine::equalizerFactor(int units)
{
    // Beyond +12 dB the decoder's output clips on ordinary music; -24 dB is near silence.
    units = std::clamp(units, -48, 24);
    return std::pow(10.0, units * 0.5 / 20.0);
}

// The decoder's equalizer factors are linear, so the output gains of volume, balance and mute
// ride on them: a gain on every band is a gain on the output, and no pass over the samples is
// needed for it.
void Mpg123Engine::Worker::applySound(bool force)
{
    const quint32 changes = s.soundChanges.load();
    if (!force && changes == m_soundSeen)
        return;
    m_soundSeen = changes;
    std::optional<EqualizerInfo> bands;
    {
        std::lock_guard lock(s.mutex);
        bands = s.equalizer;
    }
    const quint32 volume = s.volume.load();
    const auto [balanceLeft, balanceRight] = balanceGains(s.balance.load());
    const double leftVolume = double(volume & ChannelVolumeMax) / ChannelVolumeMax;
    const double rightVolume = double(volume >> 16) / ChannelVolumeMax;
    double gain[2] = {leftVolume * balanceLeft, rightVolume * balanceRight};
    // A mono stream has one channel, on the left volume, which balance does not move.
    if (m_channels == 1)
        gain[0] = gain[1] = leftVolume;
    if (s.muted.load())
        gain[0] = gain[1] = 0;
    m_silenced[0] = gain[0] == 0;
    m_silenced[1] = gain[1] == 0;
    if (!decoder())
        return;
    if (!bands && gain[0] == 1 && gain[1] == 1) {
        mpg123_reset_eq(decoder());
        return;
    }
    for (int band = 0; band < DecoderBands; ++band) {
        const double left = bands ? equalizerFactor((*bands)[size_t(band)]) : 1.0;
        const double right = bands ? equalizerFactor((*bands)[size_t(band + DecoderBands)]) : 1.0;
        mpg123_eq(decoder(), MPG123_LEFT, band, left * gain[0]);
        mpg123_eq(decoder(), MPG123_RIGHT, band, right * gain[1]);
    }
}

} // namespace zorvy
