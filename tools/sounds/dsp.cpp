/*
 * Shapes, filters and mixes audio held as doubles, with 1.0 as full scale, mostly by changing the
 * caller's buffer in place. The rise curve is the common piece: both the buffer fades and the note
 * envelope use it, so their edges start and end without a step. The filters and delay lines carry
 * state from sample to sample, so they must be fed in playing order and need a fresh object for
 * each independent sound. The reverberator runs such delay lines over the whole buffer, then uses
 * the peak measurement to balance the result against the dry signal.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

void AddInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap) {
    // Nothing can be added to an empty target, and the wrap below would divide by its size of 0.
    if (dst.empty()) {
        return;
    }
    auto size = static_cast<long>(dst.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        long at = offset + static_cast<long>(i);
        if (wrap) {
            // The remainder of a negative number is negative in C++, hence the second step: with
            // size 10, at -3 gives -3, then 7. A source longer than the target goes round several
            // times and adds up.
            at = ((at % size) + size) % size;
        } else if (at < 0 || at >= size) {
            continue;
        }
        dst[static_cast<std::size_t>(at)] += gain * src[i];
    }
}

double Peak(const Buffer& buffer) {
    double peak = 0;
    for (double s : buffer) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

void Normalise(Buffer& buffer, double peakDb) {
    double peak = Peak(buffer);
    // Silence has no peak to scale from, so it stays as it is rather than dividing by 0.
    if (peak <= 0) {
        return;
    }
    // Decibels are negative below full scale: -3 gives a target of about 0.708, so a buffer
    // peaking at 0.5 is multiplied by about 1.416.
    double scale = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : buffer) {
        s *= scale;
    }
}

double SoftRise(double t, double seconds) {
    // Testing both ends first also covers a rise of 0 seconds: it gives 0 at t = 0 and 1 after
    // that, and never reaches the division.
    if (t <= 0) {
        return 0;
    }
    if (t >= seconds) {
        return 1;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / seconds);
}

void Fade(Buffer& buffer, int rate, double inSeconds, double outSeconds) {
    std::size_t n = buffer.size();
    for (std::size_t i = 0; i < n; ++i) {
        double fromStart = static_cast<double>(i) / rate;
        double fromEnd = static_cast<double>(n - 1 - i) / rate;
        // The first and last samples become exactly 0, even for fades of 0 seconds. Where the two
        // fades overlap in a short buffer, their factors multiply.
        buffer[i] *= SoftRise(fromStart, inSeconds) * SoftRise(fromEnd, outSeconds);
    }
}

double Envelope::At(double t) const {
    if (t < 0 || t >= length) {
        return 0;
    }
    double level = t < attack ? SoftRise(t, attack) : 1.0;
    double decaying = t - attack - hold;
    if (decaying > 0) {
        level *= std::exp(-decaying / decay);
    }
    // The closing fade takes 5 ms, or half the length for shorter sounds: a 4 ms envelope closes
    // over its last 2 ms.
    constexpr double kClose = 0.005;
    return level * SoftRise(length - t, std::min(kClose, length / 2));
}

void Svf::Tune(double cutoff, double q, int rate) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 0.45 of it, 19845 Hz at 44100. The filter's memory is left alone, so it can be retuned in
    // mid-sound.
    double limited = std::clamp(cutoff, 10.0, 0.45 * rate);
    g_ = std::tan(std::numbers::pi * limited / rate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
}

Svf::Out Svf::Process(double x) {
    double v3 = x - s2_;
    double v1 = a1_ * (s1_ + g_ * v3);
    double v2 = s2_ + g_ * v1;
    // Both memories advance by the trapezoidal rule from this sample's results, so they must be
    // updated after v1 and v2 are computed. The three outputs satisfy low + k * band + high = x.
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    return {v2, v1, x - k_ * v1 - v2};
}

void HighPass(Buffer& buffer, int rate, double cutoff) {
    double rc = 1.0 / (2 * std::numbers::pi * cutoff);
    double dt = 1.0 / rate;
    double alpha = rc / (rc + dt);
    double previousIn = 0;
    double previousOut = 0;
    for (double& s : buffer) {
        // The unfiltered sample has to be saved before s is overwritten, because the next step
        // needs the difference of inputs. The cutoff must be above 0; 30 Hz at 44100 gives an
        // alpha of about 0.9957.
        double out = alpha * (previousOut + s - previousIn);
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

namespace {

class Comb {
  public:
    explicit Comb(std::size_t size) : line_(size, 0.0) {}
    double Process(double x, double feedback, double damp) {
        // The slot is read before it is overwritten, so the output is the input from line_.size()
        // samples ago plus its fed-back echoes. The size must be at least 1 for the modulo.
        double out = line_[at_];
        store_ = out * (1 - damp) + store_ * damp;
        line_[at_] = x + store_ * feedback;
        at_ = (at_ + 1) % line_.size();
        return out;
    }

  private:
    Buffer line_;
    std::size_t at_ = 0;
    double store_ = 0;
};

class AllPass {
  public:
    explicit AllPass(std::size_t size) : line_(size, 0.0) {}
    double Process(double x) {
        double delayed = line_[at_];
        line_[at_] = x + delayed * 0.5;
        at_ = (at_ + 1) % line_.size();
        return delayed - x;
    }

  private:
    Buffer line_;
    std::size_t at_ = 0;
};

}  // namespace

void Reverberate(Buffer& buffer, int rate, const ReverbSettings& settings, bool circular) {
    if (settings.mix <= 0 || buffer.empty()) {
        return;
    }
    // Freeverb's tunings, given for 44.1 kHz.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allPassLengths[] = {556, 441, 341, 225};
    double scale = rate / 44100.0;
    // Keeps the delays equal in time at other rates: 1116 samples become 1215 at 48000. The floor
    // of 1 keeps each line usable at very low rates.
    auto scaled = [scale](int n) {
        return static_cast<std::size_t>(std::max(1L, std::lround(n * scale)));
    };
    std::vector<Comb> combs;
    for (int n : combLengths) {
        combs.emplace_back(scaled(n));
    }
    std::vector<AllPass> allPasses;
    for (int n : allPassLengths) {
        allPasses.emplace_back(scaled(n));
    }
    auto wetOf = [&](double x) {
        double sum = 0;
        for (auto& comb : combs) {
            // The combs run side by side and are summed, then the all-passes run in series. The
            // 0.015 only keeps levels small, since the wet gain further down cancels any constant
            // factor.
            sum += comb.Process(x * 0.015, settings.room, settings.damp);
        }
        for (auto& allPass : allPasses) {
            sum = allPass.Process(sum);
        }
        return sum;
    };
    // A loop runs through once to fill the tail, then again for the kept output.
    if (circular) {
        for (double s : buffer) {
            wetOf(s);
        }
    }
    // The wet signal needs its own buffer because the dry samples are still wanted for the peak
    // and the mix. Its length equals the input's, so without circular the tail is cut at the end.
    Buffer wet(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        wet[i] = wetOf(buffer[i]);
    }
    // Keep the loudness of the dry signal's peak comparable whatever the mix.
    double wetPeak = Peak(wet);
    double dryPeak = Peak(buffer);
    // With a dry peak of 0.8 and a wet peak of 0.1 the gain is 8, so at mix 0.2 the parts peak at
    // 0.64 and 0.16 and their sum cannot exceed 0.8. A silent wet signal gets gain 0.
    double wetGain = wetPeak > 0 ? dryPeak / wetPeak : 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = (1 - settings.mix) * buffer[i] + settings.mix * wetGain * wet[i];
    }
}

}  // namespace sounds
