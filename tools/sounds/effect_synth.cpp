/*
 * Turns a JSON description of a sound effect into samples. Each layer is rendered alone into its
 * own buffer, brought to a common peak and added at its start time into a buffer of the clip's
 * fixed duration; the finishing steps then run over the sum. One random generator, seeded from the
 * clip, is handed through the layers in order, so adding, removing or reordering layers or draws
 * changes the sound of what comes after. Bad values and missing required members end in
 * exceptions, so no partly rendered clip is returned.
 */
#include "effect_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "instruments.h"
#include "pitch.h"
#include "rng.h"

namespace sounds {

namespace {

using nlohmann::json;

constexpr double kTwoPi = 2 * std::numbers::pi;

std::size_t Samples(double seconds, int rate) {
    // At least one sample, so a very short sound still yields a buffer that is not empty.
    return static_cast<std::size_t>(std::max(1L, std::lround(seconds * rate)));
}

double PositiveOf(const json& layer, const char* key, double fallback) {
    double value = layer.value(key, fallback);
    // Written as a negated comparison so that NaN fails too. The callers divide by this value. The
    // fallback applies only when the key is absent.
    if (!(value > 0)) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be above 0");
    }
    return value;
}

Envelope EnvelopeOf(const json& layer, double defaultDecay) {
    Envelope env;
    env.attack = layer.value("attack", 0.002);
    env.hold = layer.value("hold", 0.0);
    env.decay = layer.value("decay", defaultDecay);
    // Seven time constants bring the decay down to about 0.0009, some 61 dB below the start, so
    // the cut is hardly heard. With attack 0.002 and decay 0.1 the length is 0.702 s. A decay
    // above about 4.28 s pushes this default past the limit of 30 and needs an explicit length.
    env.length = layer.value("length", env.attack + env.hold + 7 * env.decay);
    if (!(env.length > 0 && env.length <= 30) || env.attack < 0 || env.hold < 0 ||
        !(env.decay > 0)) {
        throw std::invalid_argument(
            "a layer's envelope needs attack, hold >= 0, decay > 0 and "
            "a length in (0, 30] seconds");
    }
    return env;
}

std::pair<double, double> RangeOf(const json& layer, const char* key) {
    const json& r = layer.at(key);
    auto range = std::pair{r.at(0).get<double>(), r.at(1).get<double>()};
    // The low end must be above 0 because callers divide by it to spread frequencies by ratio, and
    // by lifetimes taken from the range. Equal ends are allowed and fix the value.
    if (!(range.first > 0 && range.first <= range.second)) {
        throw std::invalid_argument(std::string("\"") + key + "\" must be [low, high] above 0");
    }
    return range;
}

Buffer Notes(const json& layer, int rate, Rng& rng) {
    std::string instrument = layer.at("instrument");
    Buffer out;
    for (const json& n : layer.at("notes")) {
        Note note;
        double time = n.at(0).get<double>();
        note.frequency = Frequency(NoteNumber(n.at(1).get<std::string>()));
        note.length = n.at(2).get<double>();
        note.velocity = n.size() > 3 ? n.at(3).get<double>() : 0.8;
        Buffer sound = RenderNote(instrument, note, rate, rng);
        auto at = static_cast<long>(std::lround(time * rate));
        // The buffer grows to the latest end of any note so far, so notes may overlap and need not
        // be listed in time order. AddInto never enlarges its target, so the resize has to come
        // first.
        out.resize(std::max(out.size(), static_cast<std::size_t>(at) + sound.size()), 0.0);
        AddInto(out, sound, at, 1.0, false);
    }
    return out;
}

Buffer Sweep(const json& layer, int rate, Rng& rng) {
    double from = layer.at("from");
    double to = layer.at("to");
    // The glide is a time constant, not a duration: from 800 to 200 Hz with glide 0.05, the tone
    // is at about 421 Hz after 0.05 s and keeps closing in on 200.
    double glide = PositiveOf(layer, "glide", 0.05);
    std::vector<double> harmonics = layer.value("harmonics", std::vector<double>{1.0});
    Envelope env = EnvelopeOf(layer, 0.1);
    double vibratoRate = 0;
    double vibratoDepth = 0;
    double vibratoDecay = 1e9;
    if (layer.contains("vibrato")) {
        const json& v = layer["vibrato"];
        vibratoRate = v.at("rate");
        vibratoDepth = v.at("depth");
        vibratoDecay = v.value("decay", 1e9);
    }
    Buffer out(Samples(env.length, rate), 0.0);
    double phase = rng.Uniform() * 0.1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = to + (from - to) * std::exp(-t / glide);
        // Depth is a fraction of the frequency, so 0.02 sways the pitch by 2 percent either way,
        // dying down with the vibrato's decay. Without a vibrato the factor is exactly 1.
        f *= 1 + vibratoDepth * std::exp(-t / vibratoDecay) * std::sin(kTwoPi * vibratoRate * t);
        // The phase is summed in cycles from the momentary frequency. Computing the sine from f *
        // t instead would make the pitch wrong and jumpy while f moves.
        phase += f / rate;
        double s = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h) {
            double k = static_cast<double>(h + 1);
            // Partials near or above half the sample rate would fold back as false tones, so they
            // are dropped sample by sample. At 44100 and f = 5000 the third, 15000 Hz, sounds and
            // the fourth, 20000 Hz, does not.
            if (f * k < 0.45 * rate) {
                s += harmonics[h] * std::sin(kTwoPi * k * phase);
            }
        }
        out[i] = env.At(t) * s;
    }
    return out;
}

// Picks one output by name for each sample. Since Noise renders at least one sample, an unknown
// name is reported as soon as rendering starts.
double FilterPick(const Svf::Out& o, const std::string& kind) {
    if (kind == "lowpass") {
        return o.low;
    }
    if (kind == "bandpass") {
        return o.band;
    }
    if (kind == "highpass") {
        return o.high;
    }
    throw std::invalid_argument("unknown filter \"" + kind + "\"");
}

Buffer Noise(const json& layer, int rate, Rng& rng) {
    std::string kind = layer.value("filter", "lowpass");
    double cutoff = layer.at("cutoff");
    double cutoffEnd = layer.value("cutoffEnd", cutoff);
    double glide = PositiveOf(layer, "glide", 0.1);
    double q = layer.value("q", 0.7);
    Envelope env = EnvelopeOf(layer, 0.1);
    Buffer out(Samples(env.length, rate), 0.0);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Retuning costs a tangent, so it happens every 16 samples, about 0.36 ms at 44100, which
        // is fine enough for a glide. Sample 0 is included, so the filter is tuned before its
        // first use.
        if (i % 16 == 0) {
            filter.Tune(cutoffEnd + (cutoff - cutoffEnd) * std::exp(-t / glide), q, rate);
        }
        out[i] = env.At(t) * FilterPick(filter.Process(rng.Bipolar()), kind);
    }
    return out;
}

Buffer Bubbles(const json& layer, int rate, Rng& rng) {
    int count = layer.at("count");
    double spread = layer.at("spread");
    auto [fLo, fHi] = RangeOf(layer, "freq");
    auto [lifeLo, lifeHi] = RangeOf(layer, "life");
    double rise = layer.value("rise", 1.6);
    double fade = layer.value("fade", 1e9);
    // Room for a blip of the longest life that starts at the very end of the spread.
    Buffer out(Samples(spread + lifeHi, rate), 0.0);
    for (int b = 0; b < count; ++b) {
        double start = rng.Uniform() * spread;
        // Interpolates by ratio, so each octave is equally likely: between 400 and 1600 Hz a draw
        // of 0.5 gives 800, not 1000. The draws for start, pitch, life and gain must keep their
        // order for a seed to keep its sound.
        double f0 = fLo * std::pow(fHi / fLo, rng.Uniform());
        double life = rng.Range(lifeLo, lifeHi);
        double gain = rng.Range(0.5, 1.0) * std::exp(-start / fade);
        // The decay scales with the blip's life, so long and short bubbles have the same shape; at
        // the end the level is near 0.05 and the envelope's closing fade takes it to 0.
        Envelope env{0.002, 0, life / 3, life};
        Buffer blip(Samples(life, rate), 0.0);
        double phase = 0;
        for (std::size_t i = 0; i < blip.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            // A bubble's note rises as it closes.
            double f = f0 * (1 + (rise - 1) * (1 - std::exp(-t / (life / 2))));
            // The pitch moves, so the phase is accumulated as in Sweep. With rise 1.6 the
            // frequency factor nears 1.6 without reaching it, standing at about 1.52 when the blip
            // ends.
            phase += f / rate;
            blip[i] = env.At(t) * std::sin(kTwoPi * phase);
        }
        AddInto(out, blip, std::lround(start * rate), gain, false);
    }
    return out;
}

Buffer Grains(const json& layer, int rate, Rng& rng) {
    int count = layer.at("count");
    double spread = layer.at("spread");
    double shape = layer.value("shape", 1.0);
    std::string kind = layer.value("kind", "noise");
    auto [fLo, fHi] = RangeOf(layer, "freq");
    auto [lifeLo, lifeHi] = RangeOf(layer, "life");
    double q = layer.value("q", 2.0);
    double fade = layer.value("fade", 1e9);
    Buffer out(Samples(spread + lifeHi, rate), 0.0);
    for (int g = 0; g < count; ++g) {
        // A shape above 1 pulls starts towards 0: with shape 2 a draw of 0.5 lands at a quarter of
        // the spread. A shape of 1 leaves the draw as it is.
        double start = spread * std::pow(rng.Uniform(), shape);
        double f = fLo * std::pow(fHi / fLo, rng.Uniform());
        double life = rng.Range(lifeLo, lifeHi);
        double gain = rng.Range(0.4, 1.0) * std::exp(-start / fade);
        Envelope env{0.0008, 0, life / 4, life};
        Buffer grain(Samples(life, rate), 0.0);
        // A new filter for each grain, so no ringing carries over from the one before.
        Svf filter;
        filter.Tune(f, q, rate);
        double phase = rng.Uniform();
        for (std::size_t i = 0; i < grain.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            // The frequency is constant within a grain, so f * t plus a random starting phase is
            // enough here. Only the noise branch draws from the generator per sample, so switching
            // the kind shifts the random values of all later grains and layers.
            double s = kind == "ping" ? std::sin(kTwoPi * (f * t + phase))
                                      : filter.Process(rng.Bipolar()).band;
            grain[i] = env.At(t) * s;
        }
        AddInto(out, grain, std::lround(start * rate), gain, false);
    }
    return out;
}

// Calls the renderer named by "type". The result has the layer's own length and level; start, gain
// and the cut to the clip's duration are applied by RenderEffect.
Buffer Layer(const json& layer, int rate, Rng& rng) {
    std::string type = layer.at("type");
    if (type == "notes") {
        return Notes(layer, rate, rng);
    }
    if (type == "sweep") {
        return Sweep(layer, rate, rng);
    }
    if (type == "noise") {
        return Noise(layer, rate, rng);
    }
    if (type == "bubbles") {
        return Bubbles(layer, rate, rng);
    }
    if (type == "grains") {
        return Grains(layer, rate, rng);
    }
    throw std::invalid_argument("unknown layer type \"" + type + "\"");
}

}  // namespace

Buffer RenderEffect(const json& clip, int rate) {
    double duration = clip.at("duration");
    // The upper limit bounds the buffer's size, and the negated form also rejects NaN.
    if (!(duration > 0 && duration <= 30)) {
        throw std::invalid_argument("duration must lie in (0, 30] seconds");
    }
    Rng rng(clip.at("seed").get<std::uint64_t>());
    Buffer out(Samples(duration, rate), 0.0);
    for (const json& layer : clip.at("layers")) {
        Buffer sound = Layer(layer, rate, rng);
        // Each layer at its own loudness: its peak times its gain.
        Normalise(sound, 0);
        // What runs past the clip's end is cut, as is what lies before 0 when the start is
        // negative. Peaks are equal at this point, so gains compare directly: 0.5 is half the peak
        // of a layer at 1.
        AddInto(out, sound, std::lround(layer.value("start", 0.0) * rate), layer.value("gain", 1.0),
                false);
    }
    if (clip.contains("reverb")) {
        const json& r = clip["reverb"];
        // An empty "reverb" object still turns the effect on, with these defaults rather than
        // those of ReverbSettings. The clip is played once, so its tail does not wrap round to the
        // start.
        Reverberate(out, rate, {r.value("mix", 0.2), r.value("room", 0.6), r.value("damp", 0.4)},
                    false);
    }
    // The order of these last steps matters. The filter can leave the ends away from 0, so the
    // fades follow it and bring the first and last samples to 0. Normalising comes last because
    // reverb, filter and fades all change the peak; scaling keeps the zeros, and the default of -3
    // dB puts the peak at about 0.708.
    HighPass(out, rate, clip.value("highpass", 30.0));
    Fade(out, rate, clip.value("fadeIn", 0.001), clip.value("fadeOut", 0.03));
    Normalise(out, clip.value("peakDb", -3.0));
    return out;
}

}  // namespace sounds
