/*
 * Renders one note to samples. RenderNote picks a voice function by name and scales its result by
 * the note's velocity. Struck voices describe themselves as lists of decaying sine partials and
 * hand those to Struck, which sets the length from the slowest decay. Sustained voices pass a
 * per-sample callback to Held, which owns the envelope and the length, while the shaker filters
 * noise by itself. Start phases and noise come from the caller's random generator, so the order of
 * draws is part of the sound.
 */
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace sounds {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// `ratio` multiplies the note's frequency, so one table of partials serves any pitch.
struct Partial {
    double ratio;
    double amplitude;
    double decay;  // seconds, exponential time constant
};

// At least one sample comes back, even for zero or negative seconds, so buffers sized with it are
// never empty.
std::size_t Samples(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(1L, std::lround(seconds * rate)));
}

// A sine by rotation: one complex multiply a sample instead of a sine call.
class Rotor {
  public:
    // Phase is counted in cycles, not radians: 0.25 starts a quarter turn on, which makes the
    // output a cosine.
    Rotor(double cyclesPerSample, double phase)
        : c_(std::cos(kTwoPi * phase)),
          s_(std::sin(kTwoPi * phase)),
          dc_(std::cos(kTwoPi * cyclesPerSample)),
          ds_(std::sin(kTwoPi * cyclesPerSample)) {}
    // Returns the current value before turning, so the first call gives the sine of the start
    // phase. The new cosine waits in a local because the sine update still needs the old one.
    double Next() {
        double out = s_;
        double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
        return out;
    }

  private:
    double c_;
    double s_;
    double dc_;
    double ds_;
};

// Decaying sine partials with a soft attack: the struck instruments.
Buffer Struck(const std::vector<Partial>& partials, double frequency, double attack, int rate,
              Rng& rng) {
    double longest = 0;
    for (const auto& p : partials) {
        longest = std::max(longest, p.decay);
    }
    // About -70 dB, then a short close.
    double length = std::min(8.0, attack + 8 * longest);
    // Eight time constants leave exp(-8), about 0.0003 of the level. The slowest partial sets the
    // length even if the loop below skips it for being too high.
    Buffer out(Samples(length, rate), 0.0);
    std::size_t attackEnd = Samples(attack, rate);
    // The inner minimum keeps the unsigned subtraction from wrapping when the sound is shorter
    // than the 5 ms close.
    std::size_t closeStart = out.size() - std::min(out.size(), Samples(0.005, rate));
    for (const auto& p : partials) {
        double f = frequency * p.ratio;
        // Partials near half the sample rate would fold back as false tones; at 44100 Hz the limit
        // is 19845 Hz. A skipped partial draws no phase, so those after it get different ones.
        if (f >= 0.45 * rate || p.amplitude <= 0) {
            continue;
        }
        Rotor osc(f / rate, rng.Uniform() * 0.2);
        // Per-sample factor that brings the level to 1/e after `decay` seconds: a decay of 0.5 s
        // at 8000 Hz takes 4000 steps.
        double step = std::exp(-1.0 / (p.decay * rate));
        double level = p.amplitude;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double env = level;
            // The decay waits until the attack is over, so each partial enters the decay at its
            // full amplitude.
            if (i < attackEnd) {
                env *= SoftRise(static_cast<double>(i) / rate, attack);
            } else {
                level *= step;
            }
            out[i] += env * osc.Next();
        }
    }
    // A straight fade over the tail: with 240 closing samples the factors run from 1 down to
    // 1/240, so the cut at the end makes no click.
    for (std::size_t i = closeStart; i < out.size(); ++i) {
        out[i] *=
            static_cast<double>(out.size() - i) / static_cast<double>(out.size() - closeStart);
    }
    return out;
}

// Struck instruments ring shorter the higher they are, as real bars and strings do.
double RingScale(double frequency, double power) {
    // The scale is 1 at 261.63 Hz. With power 0.5, two octaves up gives 0.5, and four octaves up
    // reaches the floor of 0.25.
    return std::clamp(std::pow(261.63 / frequency, power), 0.25, 3.0);
}

// Velocity raises the upper partials here and the whole note in RenderNote, so a harder hit is
// brighter as well as louder.
Buffer Marimba(const Note& n, int rate, Rng& rng) {
    double ring = 0.45 * RingScale(n.frequency, 0.5);
    return Struck({{1.0, 1.0, ring},
                   {4.0, 0.10 + 0.12 * n.velocity, ring * 0.22},
                   {10.0, 0.03 * n.velocity, ring * 0.07}},
                  n.frequency, 0.004, rate, rng);
}

// The 5.93 partial has a fixed decay instead of a share of `ring`, so its ping lasts equally long
// at any pitch.
Buffer Kalimba(const Note& n, int rate, Rng& rng) {
    double ring = 0.8 * RingScale(n.frequency, 0.35);
    return Struck({{1.0, 1.0, ring}, {2.0, 0.06, ring * 0.3}, {5.93, 0.12 * n.velocity, 0.045}},
                  n.frequency, 0.003, rate, rng);
}

Buffer Pluck(const Note& n, int rate, Rng& rng) {
    double ring = 0.9 * RingScale(n.frequency, 0.5);
    std::vector<Partial> partials;
    for (int k = 1; k <= 8; ++k) {
        double kd = k;
        // Plucked a fifth of the way along: the fifth harmonic is missing.
        double position = std::abs(std::sin(std::numbers::pi * kd * 0.2));
        // Harder plucks keep more of the high harmonics: the eighth gets 0.9^7, about 0.48, at
        // velocity 1 but 0.55^7, about 0.015, at velocity 0.
        double brightness = std::pow(0.55 + 0.35 * n.velocity, kd - 1);
        partials.push_back(
            {kd, position * brightness / std::pow(kd, 1.2), ring / std::pow(kd, 0.9)});
    }
    return Struck(partials, n.frequency, 0.003, rate, rng);
}

Buffer Bell(const Note& n, int rate, Rng& rng) {
    double ring = 1.1 * RingScale(n.frequency, 0.3);
    // The first two partials beat at 0.003 times the frequency, so a 1000 Hz note swells three
    // times a second.
    return Struck({{1.0, 1.0, ring},
                   {1.003, 0.35, ring},  // a slow beat for shimmer
                   {2.76, 0.30 * n.velocity, ring * 0.4},
                   {5.40, 0.14 * n.velocity, ring * 0.2},
                   {8.93, 0.05 * n.velocity, ring * 0.1}},
                  n.frequency, 0.002, rate, rng);
}

// Decays are fixed, so the block lasts 0.001 + 8 * 0.035 = 0.281 s at any pitch, and the note's
// length is not used.
Buffer Woodblock(const Note& n, int rate, Rng& rng) {
    return Struck({{1.0, 1.0, 0.035}, {1.58, 0.45, 0.022}, {2.9, 0.12, 0.012}}, n.frequency, 0.001,
                  rate, rng);
}

// A held tone: attack, sustain for the note, release after it.
Buffer Held(const Note& n, double attack, double release, int rate, auto&& voice) {
    double length = n.length + release;
    Buffer out(Samples(length, rate), 0.0);
    // `voice` is called once per sample in time order. The callbacks step oscillators and filters,
    // so skipping or repeating a call would shift their pitch.
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // The second rise runs backwards from the end: a 0.5 s note with a 0.16 s release lasts
        // 0.66 s and starts to fall at 0.5 s.
        double level = SoftRise(t, attack) * SoftRise(length - t, release);
        out[i] = level * voice(t);
    }
    return out;
}

Buffer Pad(const Note& n, int rate, Rng& rng) {
    constexpr std::array<double, 3> kDetuneCents = {-7, 0, 6};
    constexpr int kHarmonics = 6;
    std::vector<Rotor> partials;
    std::vector<double> amplitudes;
    for (double cents : kDetuneCents) {
        double f = n.frequency * std::pow(2.0, cents / 1200);
        for (int h = 1; h <= kHarmonics; ++h) {
            double k = h;
            // Drawn before the frequency test, so the number of draws stays the same however many
            // harmonics are dropped.
            double phase = rng.Uniform();
            if (f * k < 0.45 * rate) {
                partials.emplace_back(f * k / rate, phase);
                // Divided by the number of detuned voices, so together they weigh 1/k² for
                // harmonic k.
                amplitudes.push_back(1 / (k * k * static_cast<double>(kDetuneCents.size())));
            }
        }
    }
    Rotor tremolo(0.23 / rate, rng.Uniform());
    // Short notes spend at most half their length rising: a 1 s note takes 0.5 s.
    double attack = std::min(0.9, 0.5 * n.length);
    return Held(n, attack, 1.4, rate, [&](double) {
        double sum = 0;
        for (std::size_t i = 0; i < partials.size(); ++i) {
            sum += amplitudes[i] * partials[i].Next();
        }
        // The tremolo moves the gain between 1 and 0.92.
        return (1 - 0.08 * (0.5 + 0.5 * tremolo.Next())) * sum;
    });
}

// sin 2x and sin 3x from sin x and cos x, for tones with a few low harmonics.
double Harmonics(double sinX, double cosX, double second, double third) {
    // Both inputs must belong to the same angle. At a quarter turn (sine 1, cosine 0) the result
    // is 1 - `third`.
    return sinX + second * 2 * sinX * cosX + third * (3 * sinX - 4 * sinX * sinX * sinX);
}

Buffer Bass(const Note& n, int rate, Rng& rng) {
    double phase = rng.Uniform();
    Rotor sine(n.frequency / rate, phase);
    // A quarter cycle ahead of `sine` and stepped with it, which gives Harmonics its matching
    // cosine without a trigonometric call per sample.
    Rotor cosine(n.frequency / rate, phase + 0.25);
    return Held(n, 0.012, 0.12, rate, [&](double t) {
        double body = Harmonics(sine.Next(), cosine.Next(), 0.22, 0.05);
        // The level starts at 1 and sinks towards 0.55 while the note is held; after 0.9 s it is
        // about 0.72.
        return body * (0.55 + 0.45 * std::exp(-t / 0.9));
    });
}

Buffer Ocarina(const Note& n, int rate, Rng& rng) {
    Svf breathFilter;
    breathFilter.Tune(n.frequency * 2, 2.0, rate);
    double phase = 0;
    double previousT = 0;
    return Held(n, 0.05, 0.16, rate, [&](double t) {
        double vibrato = 0.0035 * SoftRise(t - 0.25, 0.3) * std::sin(kTwoPi * 5.0 * t);
        // Phase is summed step by step because the frequency moves. Multiplying the wobbling
        // frequency by `t` would make the pitch swing grow with time.
        phase += n.frequency * (1 + vibrato) * (t - previousT);
        previousT = t;
        double x = kTwoPi * phase;
        double tone = Harmonics(std::sin(x), std::cos(x), 0.10, 0.035);
        double breath = breathFilter.Process(rng.Bipolar()).band;
        return tone + 0.05 * breath;
    });
}

// Reads neither the note's frequency nor its length; the buffer is as long as the envelope.
Buffer Shaker(const Note& n, int rate, Rng& rng) {
    Svf filter;
    filter.Tune(7000, 0.8, rate);
    Envelope env{0.004, 0, 0.022 + 0.01 * n.velocity, 0.14};
    Buffer out(Samples(env.length, rate), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        out[i] = env.At(t) * filter.Process(rng.Bipolar()).band;
    }
    return out;
}

}  // namespace

// Must list the same names as the chain in RenderNote: one missing here is reported as no
// instrument although it plays, and one missing there throws.
bool IsInstrument(const std::string& name) {
    return name == "marimba" || name == "kalimba" || name == "pluck" || name == "bell" ||
           name == "pad" || name == "bass" || name == "ocarina" || name == "shaker" ||
           name == "woodblock";
}

Buffer RenderNote(const std::string& instrument, const Note& note, int rate, Rng& rng) {
    Buffer out;
    if (instrument == "marimba") {
        out = Marimba(note, rate, rng);
    } else if (instrument == "kalimba") {
        out = Kalimba(note, rate, rng);
    } else if (instrument == "pluck") {
        out = Pluck(note, rate, rng);
    } else if (instrument == "bell") {
        out = Bell(note, rate, rng);
    } else if (instrument == "pad") {
        out = Pad(note, rate, rng);
    } else if (instrument == "bass") {
        out = Bass(note, rate, rng);
    } else if (instrument == "ocarina") {
        out = Ocarina(note, rate, rng);
    } else if (instrument == "shaker") {
        out = Shaker(note, rate, rng);
    } else if (instrument == "woodblock") {
        out = Woodblock(note, rate, rng);
    } else {
        throw std::invalid_argument("unknown instrument \"" + instrument + "\"");
    }
    // Loudness is applied once, here, so voice functions use velocity just for tone or decay.
    for (double& s : out) {
        s *= note.velocity;
    }
    return out;
}

}  // namespace sounds
