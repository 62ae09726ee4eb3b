/*
 * Composes a looping piece from a JSON clip and renders it. RenderMusic reads tempo, key, scale
 * and chords into a Song, then lets EventsOf turn each track into events measured in beats. Each
 * event becomes a Note in seconds, is played by RenderNote and is mixed into the track's own
 * buffer, which is then levelled and added to the loop. Offset removal, reverb and the final level
 * follow in that order. Randomness comes from seeds in the clip, so the same description gives the
 * same tune.
 */
#include "music_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "instruments.h"
#include "pitch.h"
#include "rng.h"

namespace sounds {

namespace {

using nlohmann::json;

// There is one chord per bar, so the chord list also sets the loop's length. `key` is a pitch
// class from 0 to 11 and `scale` holds semitone steps above it. RenderMusic refuses an empty chord
// list before the part functions run, as Arp and Melody take remainders by bars().
struct Song {
    double beatSeconds = 0.5;
    int beatsPerBar = 4;
    int key = 0;
    std::vector<int> scale;
    std::vector<Chord> chords;
    int bars() const { return static_cast<int>(chords.size()); }
};

// One note of a track, in beats from the loop's start.
struct Event {
    double beat;
    int midi;
    double beats;
    double velocity;
};

// Takes a name or a plain number: "A3" and 57 mean the same note.
int NoteOf(const json& value) {
    return value.is_string() ? NoteNumber(value.get<std::string>()) : value.get<int>();
}

int PitchClassOf(int midi) {
    // The remainder of a negative number is negative in C++, hence the second fold: -3 gives -3,
    // then 9.
    return ((midi % 12) + 12) % 12;
}

// The chord's tones (extensions folded into the octave) nearest to `around`.
std::vector<int> Voicing(const Chord& chord, int around) {
    std::vector<int> notes;
    for (int interval : chord.intervals) {
        int pc = (chord.root + interval) % 12;
        // Puts each tone in the octave from `around` - 5 to `around` + 6. Around 57, a C major
        // chord becomes 60, 52 and 55, sorted below to 52, 55, 60.
        int note = around - 5 + PitchClassOf(pc - (around - 5));
        notes.push_back(note);
    }
    std::sort(notes.begin(), notes.end());
    // `unique` drops equal neighbours only, so it relies on the sort before it.
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

std::vector<Event> Pad(const json& track, const Song& song) {
    // The default is wrapped as JSON so that a number or a string from the track reaches NoteOf
    // unconverted.
    int around = NoteOf(track.value("around", json("A3")));
    double velocity = track.value("velocity", 0.6);
    std::vector<Event> events;
    for (int bar = 0; bar < song.bars(); ++bar) {
        for (int note : Voicing(song.chords[static_cast<std::size_t>(bar)], around)) {
            events.push_back({static_cast<double>(bar * song.beatsPerBar), note,
                              static_cast<double>(song.beatsPerBar), velocity});
        }
    }
    return events;
}

std::vector<Event> Bass(const json& track, const Song& song) {
    int octave = track.value("octave", 2);
    double velocity = track.value("velocity", 0.7);
    std::vector<Event> events;
    for (int bar = 0; bar < song.bars(); ++bar) {
        const Chord& chord = song.chords[static_cast<std::size_t>(bar)];
        // Octave 2 with bass C gives 36, and with bass G (7) gives 43.
        int base = 12 * (octave + 1) + chord.bass;
        for (const json& hit : track.at("pattern")) {
            double beat = hit.at(0);
            double beats = hit.at(1);
            int above = hit.size() > 2 ? hit.at(2).get<int>() : 0;
            // Pattern beats count from the start of the bar: beat 2 of the fourth bar in 4/4 falls
            // on beat 3 * 4 + 2 = 14.
            events.push_back({bar * song.beatsPerBar + beat, base + above, beats, velocity});
        }
    }
    return events;
}

std::vector<Event> Arp(const json& track, const Song& song) {
    int from = NoteOf(track.at("from"));
    double step = track.value("step", 0.5);
    double velocity = track.value("velocity", 0.6);
    std::vector<int> pattern = track.at("pattern");
    // Both are divisors below: the pattern's size in a remainder, the step in the count of steps
    // per bar.
    if (pattern.empty() || step <= 0) {
        throw std::invalid_argument("an arp needs a \"pattern\" and a \"step\" above 0");
    }
    std::vector<int> accents = track.value("accents", std::vector<int>{});
    std::vector<int> bars;
    if (track.contains("bars")) {
        bars = track["bars"].get<std::vector<int>>();
    } else {
        for (int bar = 0; bar < song.bars(); ++bar) {
            bars.push_back(bar);
        }
    }
    std::vector<Event> events;
    for (int bar : bars) {
        // Bar numbers past the end borrow the chord of the wrapped bar: in an 8-bar song, bar 9
        // uses chord 1. The event keeps its unwrapped beat.
        const Chord& chord = song.chords[static_cast<std::size_t>(bar % song.bars())];
        std::vector<int> ladder;
        // Collects the first twelve chord tones from `from` upwards; from 60 in C major they begin
        // 60, 64, 67, 72. The loop ends because a parsed chord has at least its root.
        for (int note = from; ladder.size() < 12; ++note) {
            if (chord.HasPitchClass(PitchClassOf(note))) {
                ladder.push_back(note);
            }
        }
        int steps = static_cast<int>(std::lround(song.beatsPerBar / step));
        for (int i = 0; i < steps; ++i) {
            // The pattern restarts with each bar: three entries over eight steps play 0 1 2 0 1 2
            // 0 1.
            std::size_t at = static_cast<std::size_t>(i) % pattern.size();
            int index = pattern[at];
            if (index < 0) {
                continue;  // a rest
            }
            double v = velocity;
            // Accents cycle by their own length, apart from the pattern's. A zero softens the step
            // to 70 percent and other values leave it unchanged.
            if (!accents.empty() && accents[static_cast<std::size_t>(i) % accents.size()] == 0) {
                v *= 0.7;
            }
            // An index above the ladder wraps to its low end, so 13 plays the second tone.
            events.push_back({bar * song.beatsPerBar + i * step,
                              ladder[static_cast<std::size_t>(index) % ladder.size()], step, v});
        }
    }
    return events;
}

// Works in two passes. The first draws a contour of rhythm and steps for each distinct letter of
// the form. The second walks these contours over the scale, pulling important notes onto the chord
// of their bar. A repeated letter therefore keeps its rhythm and steps but may land on other notes
// when the chords differ.
std::vector<Event> Melody(const json& track, const Song& song) {
    int low = NoteOf(track.at("low"));
    int high = NoteOf(track.at("high"));
    int phraseBars = track.value("phraseBars", 2);
    std::string form = track.at("form");
    auto rhythms = track.at("rhythms").get<std::vector<std::vector<double>>>();
    if (rhythms.empty() || form.empty() || phraseBars < 1) {
        throw std::invalid_argument("a melody needs \"rhythms\", a \"form\" and phraseBars >= 1");
    }
    double legato = track.value("legato", 0.9);
    double velocity = track.value("velocity", 0.7);
    auto seed = track.at("seed").get<std::uint64_t>();

    std::vector<int> ladder;
    for (int note = low; note <= high; ++note) {
        // Distance above the key, folded into an octave: in G (7), the note 69 is 62 above, which
        // folds to 2.
        int degree = PitchClassOf(note - song.key);
        if (std::find(song.scale.begin(), song.scale.end(), degree) != song.scale.end()) {
            ladder.push_back(note);
        }
    }
    if (ladder.size() < 3) {
        throw std::invalid_argument("melody range holds too few scale notes");
    }
    auto top = static_cast<int>(ladder.size()) - 1;

    // A phrase's shape: when its notes fall and how far each steps along the scale.
    struct Step {
        double beat;  // within the phrase
        double beats;
        // Counted in places on the scale ladder, not semitones, and unused for a phrase's first
        // note.
        int move;
    };
    struct Contour {
        int start;
        std::vector<Step> steps;
    };
    std::map<char, Contour> contours;
    for (char letter : form) {
        if (contours.contains(letter)) {
            continue;
        }
        // Each letter has its own generator, seeded from the letter rather than its place, so
        // adding phrases to the form leaves existing contours unchanged. With seed 5, 'A' (65)
        // gives 720.
        Rng rng(seed * 131 + static_cast<std::uint64_t>(letter));
        Contour contour;
        // Starts in the middle of the range: with `top` 8, the index lies between 2 and 6.
        contour.start = top / 4 + rng.Index(top / 2 + 1);
        // Moves of one place are the most frequent, and the list sums to zero, so the walk has no
        // built-in drift up or down.
        static const int kMoves[] = {-2, -1, -1, 0, 1, 1, 2, -1, 1, 3, -3};
        for (int bar = 0; bar < phraseBars; ++bar) {
            const auto& rhythm =
                rhythms[static_cast<std::size_t>(rng.Index(static_cast<int>(rhythms.size())))];
            double beat = 0;
            for (double length : rhythm) {
                // A negative length is a rest: it adds no note but still moves the beat. The
                // rhythm 1, -0.5, 0.5 puts notes at 0 and 1.5.
                if (length > 0) {
                    contour.steps.push_back({bar * song.beatsPerBar + beat, length,
                                             kMoves[rng.Index(std::size(kMoves))]});
                }
                beat += std::abs(length);
            }
        }
        contours[letter] = std::move(contour);
    }

    std::vector<Event> events;
    for (std::size_t phrase = 0; phrase < form.size(); ++phrase) {
        const Contour& contour = contours[form[phrase]];
        int position = contour.start;
        int firstBar = static_cast<int>(phrase) * phraseBars;
        for (std::size_t i = 0; i < contour.steps.size(); ++i) {
            const Step& step = contour.steps[i];
            if (i > 0) {
                position += step.move;
            }
            // Bounce off the ends of the range.
            if (position < 0) {
                // Mirrors the overshoot: -2 becomes 2, and below, with `top` 5, 7 becomes 3.
                position = -position;
            }
            if (position > top) {
                position = 2 * top - position;
            }
            // Needed for narrow ranges, where a mirrored step can leave by the other side: with
            // `top` 2, a move of 3 from 2 gives 5, which mirrors to -1.
            position = std::clamp(position, 0, top);
            double beat = firstBar * song.beatsPerBar + step.beat;
            int bar = static_cast<int>(beat / song.beatsPerBar) % song.bars();
            const Chord& chord = song.chords[static_cast<std::size_t>(bar)];
            double inBar = std::fmod(beat, song.beatsPerBar);
            // Strong beats are the even ones counted from the bar's start, 0 and 2 in 4/4. The
            // remainder is compared with a tiny margin because beats are sums of doubles.
            bool strong = std::abs(std::fmod(inBar, 2.0)) < 1e-9;
            bool last = i + 1 == contour.steps.size();
            if (strong || last) {
                // The nearest chord tone on the scale, searching outwards.
                for (int d : {0, 1, -1, 2, -2}) {
                    // The first match wins, so of two equally near chord tones the higher is
                    // taken. If none lies within two places, the note stays where the walk put it.
                    int candidate = std::clamp(position + d, 0, top);
                    if (chord.HasPitchClass(
                            PitchClassOf(ladder[static_cast<std::size_t>(candidate)]))) {
                        // The walk goes on from the corrected place, so a correction also shifts
                        // the notes after it.
                        position = candidate;
                        break;
                    }
                }
            }
            events.push_back({beat, ladder[static_cast<std::size_t>(position)], step.beats * legato,
                              velocity * (strong ? 1.0 : 0.85)});
        }
    }
    return events;
}

std::vector<Event> Perc(const json& track, const Song& song) {
    int note = NoteOf(track.value("note", json("C5")));
    double velocity = track.value("velocity", 0.6);
    std::vector<Event> events;
    for (int bar = 0; bar < song.bars(); ++bar) {
        for (const json& hit : track.at("hits")) {
            // The second number of a hit scales the track's velocity: 0.5 under the default 0.6
            // gives 0.3. Each hit is a quarter of a beat long.
            events.push_back({bar * song.beatsPerBar + hit.at(0).get<double>(), note, 0.25,
                              velocity * hit.at(1).get<double>()});
        }
    }
    return events;
}

std::vector<Event> EventsOf(const json& track, const Song& song) {
    std::string part = track.at("part");
    if (part == "pad") {
        return Pad(track, song);
    }
    if (part == "bass") {
        return Bass(track, song);
    }
    if (part == "arp") {
        return Arp(track, song);
    }
    if (part == "melody") {
        return Melody(track, song);
    }
    if (part == "perc") {
        return Perc(track, song);
    }
    throw std::invalid_argument("unknown part \"" + part + "\"");
}

}  // namespace

Buffer RenderMusic(const json& clip, int rate) {
    Song song;
    double tempo = clip.at("tempo");
    song.beatsPerBar = clip.value("beatsPerBar", 4);
    // Tested before the division below, so the length of a beat stays between 0.15 and 3 seconds.
    if (tempo < 20 || tempo > 400 || song.beatsPerBar < 1 || song.beatsPerBar > 16) {
        throw std::invalid_argument("tempo must lie in 20..400 and beatsPerBar in 1..16");
    }
    song.beatSeconds = 60.0 / tempo;
    song.key = PitchClass(clip.at("key"));
    song.scale = ScaleSteps(clip.value("scale", "majorPentatonic"));
    for (const json& name : clip.at("chords")) {
        song.chords.push_back(ParseChord(name));
    }
    if (song.chords.empty()) {
        throw std::invalid_argument("no chords");
    }
    double seconds = song.bars() * song.beatsPerBar * song.beatSeconds;
    // Eight bars of four beats at 120 a minute last 16 s, or 705600 samples at 44100 Hz. Later
    // steps must keep this size, as the loop's timing depends on it.
    Buffer loop(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0);
    auto seed = clip.at("seed").get<std::uint64_t>();
    double jitter = 0;
    double touch = 0;
    if (clip.contains("humanize")) {
        jitter = clip["humanize"].value("time", 0.0);
        touch = clip["humanize"].value("velocity", 0.0);
    }
    std::uint64_t trackIndex = 0;
    for (const json& track : clip.at("tracks")) {
        ++trackIndex;
        std::string instrument = track.at("instrument");
        // Each track draws from its own stream, so editing one track's notes leaves the others as
        // they were. The stream follows the track's position, so reordering tracks changes them.
        Rng rng(seed * 7919 + trackIndex);
        Buffer part(loop.size(), 0.0);
        for (const Event& e : EventsOf(track, song)) {
            Note note;
            note.frequency = Frequency(e.midi);
            note.length = e.beats * song.beatSeconds;
            // Both humanising draws happen even when their amounts are zero, so turning them on
            // does not shift the random numbers RenderNote receives. The floor of 0.05 keeps soft
            // notes from vanishing.
            note.velocity = std::clamp(e.velocity * (1 + touch * rng.Bipolar()), 0.05, 1.0);
            // Jitter is in seconds and can push a note on the first beat before zero, so AddInto
            // may get a negative offset.
            double start = e.beat * song.beatSeconds + jitter * rng.Bipolar();
            Buffer sound = RenderNote(instrument, note, rate, rng);
            AddInto(part, sound, std::lround(start * rate), 1.0, true);
        }
        // Each part at its own loudness: its peak times its gain.
        Normalise(part, 0);
        AddInto(loop, part, 0, track.value("gain", 0.5), true);
    }
    // A constant is the only offset a loop can lose without a seam.
    double mean = 0;
    for (double s : loop) {
        mean += s;
    }
    mean /= static_cast<double>(loop.size());
    for (double& s : loop) {
        s -= mean;
    }
    if (clip.contains("reverb")) {
        const json& r = clip["reverb"];
        // Runs on the mixed loop with the offset already gone. The closing Normalise comes last
        // because the reverb changes the peak that "peakDb" sets.
        Reverberate(loop, rate, {r.value("mix", 0.25), r.value("room", 0.75), r.value("damp", 0.4)},
                    true);
    }
    Normalise(loop, clip.value("peakDb", -3.0));
    return loop;
}

}  // namespace sounds
