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

namespace {
// An output scale far above any gain: libmpg123 then limits it to 1 / the stored peak, if
// there is one, which tells the peak.
constexpr double PeakProbeScale = 1e6;
} // namespace

// libmpg123 reads the stored gains and peaks (RVA2, replaygain_* text frames, the LAME header)
// but applies them on its own output scale, which it always limits by the peak; the engine
// takes the values from it and puts the gain on the decoder's factors itself, so that
// pre-amplification, the fallback and clipping prevention are its own choice. The decoder is
// left with its own gain off and its scale at 1.
double Mpg123Engine::Worker::replayGainFactor(mpg123_handle *decoder, const ReplayGain &settings)
{
    if (settings.mode == ReplayGain::Mode::Off)
        return 1;
    const auto storedGain = [decoder](int mode) {
        double db = 0;
        mpg123_param(decoder, MPG123_RVA, mode, 0);
        mpg123_getvolume(decoder, nullptr, nullptr, &db);
        return db;
    };
    double storedDb
        = storedGain(settings.mode == ReplayGain::Mode::Album ? MPG123_RVA_ALBUM : MPG123_RVA_MIX);
    // libmpg123 tells no gain in album mode for a song without an album gain: take its own.
    if (storedDb == 0 && settings.mode == ReplayGain::Mode::Album)
        storedDb = storedGain(MPG123_RVA_MIX);
    double factor;
    if (storedDb == 0) {
        // No stored gain (or one of exactly 0 dB, which is the same).
        factor = std::pow(10.0, settings.fallbackDb / 20);
    } else {
        factor = std::pow(10.0, (storedDb + settings.preampDb) / 20);
        if (settings.preventClipping) {
            double really = 0;
            mpg123_volume(decoder, PeakProbeScale);
            mpg123_getvolume(decoder, nullptr, &really, nullptr);
            if (really < PeakProbeScale * std::pow(10.0, storedDb / 20) * 0.999)
                factor = std::min(factor, really); // really = 1 / peak
        }
    }
    mpg123_param(decoder, MPG123_RVA, MPG123_RVA_OFF, 0);
    mpg123_volume(decoder, 1);
    return factor;
}

void Mpg123Engine::Worker::takeReplayGain(Input &input)
{
    ReplayGain settings;
    {
        std::lock_guard lock(s.mutex);
        settings = s.replayGain;
    }
    input.gain = replayGainFactor(input.decoder.get(), settings);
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
    gain[0] *= m_input->gain;
    gain[1] *= m_input->gain;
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
