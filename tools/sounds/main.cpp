// pondhop_sounds: synthesises the game's sound clips from a description file.
//
//   pondhop_sounds [--check] DESCRIPTION OUTPUT_DIR [CLIP...]
//
// Writes OUTPUT_DIR/<clip name>.wav for every clip (or only those named) and prints each
// clip's numbers: length, size, peak and loudness, and for loops how smoothly the end joins
// the start. With --check it writes nothing and fails when a file in OUTPUT_DIR differs from
// what the description makes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clip_stats.h"
#include "effect_synth.h"
#include "music_synth.h"
#include "wav_file.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Rounding of the last bit may differ between maths libraries; anything more is a change.
constexpr int kCheckTolerance = 2;

// Full scale 1.0 becomes 32767, and 0.5 becomes 16384 after rounding. Louder samples are clamped
// before the cast, since converting a double outside the 16-bit range is undefined.
sounds::MonoPcm Quantise(const sounds::Buffer& buffer, int rate) {
    sounds::MonoPcm pcm;
    pcm.rate = rate;
    pcm.samples.reserve(buffer.size());
    for (double s : buffer) {
        double scaled = std::clamp(std::round(s * 32767.0), -32768.0, 32767.0);
        pcm.samples.push_back(static_cast<std::int16_t>(scaled));
    }
    return pcm;
}

// Renders one clip by its "kind". Bad input leaves as an exception, from here, the JSON lookups or
// the synthesisers; main catches it per clip and goes on with the next.
sounds::MonoPcm Render(const json& clip) {
    std::string kind = clip.at("kind");
    int rate = clip.value("sampleRate", 44100);
    // Checked before any synthesis, because buffer sizes and filter tuning follow from the rate.
    if (rate < 8000 || rate > 96000) {
        throw std::invalid_argument("sampleRate must lie in 8000..96000");
    }
    if (kind == "effect") {
        return Quantise(sounds::RenderEffect(clip, rate), rate);
    }
    if (kind == "music") {
        return Quantise(sounds::RenderMusic(clip, rate), rate);
    }
    throw std::invalid_argument("unknown kind \"" + kind + "\"");
}

// Compares a fresh render with the file on disk. `why` is set when the result is false and left
// alone otherwise.
bool Matches(const sounds::MonoPcm& made, const fs::path& file, std::string& why) {
    auto kept = sounds::ReadWav(file);
    if (!kept) {
        why = "missing or not a mono 16-bit WAV file";
        return false;
    }
    // Equal sizes are settled first, so the loop below can index both sample lists with one
    // counter.
    if (kept->rate != made.rate || kept->samples.size() != made.samples.size()) {
        why = "length or rate differs";
        return false;
    }
    for (std::size_t i = 0; i < made.samples.size(); ++i) {
        // The 16-bit samples widen to int before the subtraction, so the difference cannot
        // overflow. A kept sample of 102 against 100 passes, 103 does not.
        if (std::abs(made.samples[i] - kept->samples[i]) > kCheckTolerance) {
            why = "sample " + std::to_string(i) + " differs";
            return false;
        }
    }
    return true;
}

// Loops are judged by how the end meets the start, other clips by their first and last levels, so
// the line ends differently for each.
void Report(const std::string& name, bool loop, const sounds::MonoPcm& pcm, std::uintmax_t bytes) {
    sounds::ClipStats stats = sounds::Measure(pcm);
    double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
    std::printf("%-20s %6.2f s %5d Hz %8ju bytes  peak %5.1f dB  rms %5.1f dB", name.c_str(),
                seconds, pcm.rate, bytes, stats.peakDb, stats.rmsDb);
    if (loop) {
        std::printf("  seam jump %d (near %d) bend %d (near %d)\n", stats.seamJump, stats.nearJump,
                    stats.seamBend, stats.nearBend);
    } else {
        std::printf("  head %d tail %d\n", stats.head, stats.tail);
    }
}

// Sound files in the folder that no clip of the description makes any more.
int CountStrays(const fs::path& outputDir, const std::set<std::string>& described) {
    int strays = 0;
    std::error_code ec;
    // With an error code, a folder that cannot be opened yields an empty range, so a missing
    // output folder counts no strays instead of throwing.
    for (const auto& entry : fs::recursive_directory_iterator(outputDir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".wav") {
            continue;
        }
        // Rebuilds the clip name from the path: OUTPUT_DIR/frog/jump.wav becomes "frog/jump". The
        // generic form uses forward slashes on any platform, as names in the description do.
        fs::path relative = entry.path().lexically_relative(outputDir);
        std::string name = relative.replace_extension().generic_string();
        if (!described.contains(name)) {
            std::fprintf(stderr, "%s: no clip of the description makes it\n",
                         entry.path().string().c_str());
            ++strays;
        }
    }
    return strays;
}

// Status 2 marks a wrong command line, apart from the 1 that main returns for failed clips or an
// unreadable description.
int Usage() {
    std::fprintf(stderr, "usage: pondhop_sounds [--check] DESCRIPTION OUTPUT_DIR [CLIP...]\n");
    return 2;
}

}  // namespace

// Reads the description, then renders each selected clip and either writes it or compares it.
// Problems with single clips are counted and reported rather than ending the run, so one pass
// shows them together.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The flag is recognised as the first argument only; elsewhere it would be taken for a path or
    // a clip name.
    bool check = !args.empty() && args.front() == "--check";
    if (check) {
        args.erase(args.begin());
    }
    if (args.size() < 2) {
        return Usage();
    }
    fs::path description = args[0];
    fs::path outputDir = args[1];
    // Left empty when no clip is named, which stands for the whole description.
    std::set<std::string> only(args.begin() + 2, args.end());

    std::ifstream in(description);
    if (!in) {
        std::fprintf(stderr, "pondhop_sounds: cannot read %s\n", description.string().c_str());
        return 1;
    }
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        std::fprintf(stderr, "pondhop_sounds: %s: %s\n", description.string().c_str(), e.what());
        return 1;
    }

    // The order matters: `contains` comes before the index, because indexing a mutable JSON object
    // with an absent key would insert it.
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        std::fprintf(stderr, "pondhop_sounds: %s: expected an object with a \"clips\" array\n",
                     description.string().c_str());
        return 1;
    }

    int failures = 0;
    std::set<std::string> seen;
    for (const json& clip : doc["clips"]) {
        std::string name;
        // A clip that is no object, has no name or has a name of another type leaves `name` empty,
        // so one test below covers these cases.
        if (clip.is_object() && clip.contains("name") && clip["name"].is_string()) {
            name = clip["name"];
        }
        if (name.empty()) {
            std::fprintf(stderr, "pondhop_sounds: %s: a clip without a \"name\"\n",
                         description.string().c_str());
            ++failures;
            continue;
        }
        // Names are recorded before the filter by `only`. The stray search and the final check of
        // requested names both need the full list, including clips that are skipped or fail to
        // render.
        if (!seen.insert(name).second) {
            std::fprintf(stderr, "pondhop_sounds: %s: clip \"%s\" is described twice\n",
                         description.string().c_str(), name.c_str());
            ++failures;
            continue;
        }
        if (!only.empty() && !only.contains(name)) {
            continue;
        }
        sounds::MonoPcm pcm;
        try {
            pcm = Render(clip);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pondhop_sounds: %s: clip \"%s\": %s\n",
                         description.string().c_str(), name.c_str(), e.what());
            ++failures;
            continue;
        }
        // A name may hold slashes: "frog/jump" goes to a subfolder, which is created before
        // writing.
        fs::path file = outputDir / (name + ".wav");
        // Render has succeeded by now, so "kind" is known to be a string and the lookup cannot
        // throw.
        bool loop = clip.value("kind", "") == "music";
        if (check) {
            std::string why;
            if (!Matches(pcm, file, why)) {
                std::fprintf(stderr, "%s: %s; run pondhop_sounds to write it again\n",
                             file.string().c_str(), why.c_str());
                ++failures;
            } else {
                std::printf("%-20s up to date\n", name.c_str());
            }
            continue;
        }
        std::error_code ec;
        // The error code is not examined; the result of WriteWav decides whether the clip failed.
        fs::create_directories(file.parent_path(), ec);
        if (!sounds::WriteWav(file, pcm)) {
            std::fprintf(stderr, "pondhop_sounds: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        Report(name, loop, pcm, fs::file_size(file, ec));
    }
    // Strays are a matter for a check of the whole description; a run limited to named clips
    // leaves the rest of the folder alone.
    if (check && only.empty()) {
        failures += CountStrays(outputDir, seen);
    }
    // A requested name that matches no clip is a failure, so a typing mistake does not pass as a
    // run with nothing to do.
    for (const auto& name : only) {
        if (!seen.contains(name)) {
            std::fprintf(stderr, "pondhop_sounds: no clip \"%s\" in %s\n", name.c_str(),
                         description.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
