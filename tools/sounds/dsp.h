#pragma once

#include <cstddef>
#include <vector>

namespace sounds {

using Buffer = std::vector<double>;

// Adds `src` into `dst` from sample `offset`. With `wrap`, what runs past either end comes in
// at the other (a loop's ringing notes fold back into its start); without, it is cut.
void AddInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap);

double Peak(const Buffer& buffer);
// Scales so that the highest peak sits at `peakDb` decibels below full scale.
void Normalise(Buffer& buffer, double peakDb);
// Raised-cosine fades at both ends.
void Fade(Buffer& buffer, int rate, double inSeconds, double outSeconds);

// A rise from 0 to 1 over `seconds`, shaped like half a cosine (no corner to click on).
double SoftRise(double t, double seconds);

// Attack, hold, then an exponential decay with time constant `decay`, closed by a short fade
// at `length`.
struct Envelope {
    double attack = 0.002;
    double hold = 0;
    double decay = 1e9;
    double length = 1;
    double At(double t) const;
};

// The state-variable filter of Zavalishin's topology-preserving form: stable while its cutoff
// moves, which the sweeps need.
class Svf {
  public:
    void Tune(double cutoff, double q, int rate);
    struct Out {
        double low;
        double band;
        double high;
    };
    Out Process(double x);

  private:
    double g_ = 0;
    double k_ = 1;
    double a1_ = 0;
    double s1_ = 0;
    double s2_ = 0;
};

// A first-order high-pass that removes what is below `cutoff` (rumble, offset).
void HighPass(Buffer& buffer, int rate, double cutoff);

struct ReverbSettings {
    double mix = 0;     // wet share, 0 to 1
    double room = 0.7;  // feedback of the combs, 0 to ~0.9
    double damp = 0.4;  // how fast highs die in the tail
};
// A small Schroeder-Moorer reverberator (eight damped combs, four all-passes). With
// `circular`, the buffer is one period of a loop: the tail of its end sounds over its start.
void Reverberate(Buffer& buffer, int rate, const ReverbSettings& settings, bool circular);

}  // namespace sounds
