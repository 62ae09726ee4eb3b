// pondhop_sounds: synthesises the game's sound clips from a description file.
//
//   pondhop_sounds [--check] DESCRIPTION OUTPUT_DIR [CLIP...]
//
// Writes OUTPUT_DIR/<clip name>.ogg (Ogg Vorbis) for every clip (or only those named) and
// prints each clip's numbers: length, size, peak and loudness, and for loops how smoothly the
// end joins the start. With --check it writes nothing and fails when a file in OUTPUT_DIR
// differs from what the description makes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clip_stats.h"
#include "effect_synth.h"
#include "music_synth.h"
#include "ogg_file.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Vorbis quality: music is most of the bytes and stays clean at 4; effects are short and
// sharp, and 5 keeps their attacks crisp for a few hundred bytes more.
constexpr double kMusicQuality = 4;
constexpr double kEffectQuality = 5;
// A file encoded elsewhere (another libvorbis, a maths library that rounds the last bit of the
// synthesis differently) may differ in its bytes; it still matches when the codec took it no
// further from the description's sound than this machine's encoding, by this factor of energy.
constexpr double kCodecErrorMargin = 1.25;
// The codec's noise at a loop's two ends may happen to step or bend the join more than the
// music does around it: a click. Qualities a little above the one asked for each place that
// noise differently; the first of them that keeps the join smooth is taken.
constexpr int kJoinTries = 10;
constexpr double kJoinQualityStep = 0.1;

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

sounds::OggSettings SettingsOf(const json& clip) {
    bool loop = clip.at("kind") == "music";
    sounds::OggSettings settings;
    settings.quality = clip.value("quality", loop ? kMusicQuality : kEffectQuality);
    if (settings.quality < -1 || settings.quality > 10) {
        throw std::invalid_argument("quality must lie in -1..10");
    }
    settings.silentLead = !loop;
    return settings;
}

bool JoinsSmoothly(const std::string& encoded) {
    auto decoded = sounds::DecodeOgg(encoded);
    if (!decoded) {
        return false;
    }
    sounds::ClipStats heard = sounds::Measure(*decoded);
    return heard.seamJump <= heard.nearJump && heard.seamBend <= heard.nearBend;
}

struct Encoded {
    std::string bytes;
    double quality = 0;
};

// The clip's file; throws when libvorbis cannot make one.
Encoded Encode(const json& clip, const sounds::MonoPcm& pcm) {
    sounds::OggSettings settings = SettingsOf(clip);
    bool loop = !settings.silentLead;  // only a loop has a join to keep smooth
    int tries = loop ? kJoinTries : 1;
    std::optional<Encoded> first;
    for (int i = 0; i < tries; ++i) {
        sounds::OggSettings attempt = settings;
        attempt.quality = std::min(10.0, settings.quality + i * kJoinQualityStep);
        auto encoded = sounds::EncodeOgg(pcm, attempt);
        if (!encoded) {
            throw std::invalid_argument("libvorbis cannot encode at this sampleRate and quality");
        }
        if (!loop || JoinsSmoothly(*encoded)) {
            return {std::move(*encoded), attempt.quality};
        }
        if (!first) {
            first = Encoded{std::move(*encoded), attempt.quality};
        }
    }
    std::fprintf(stderr, "pondhop_sounds: clip \"%s\": the codec makes its join click\n",
                 clip.value("name", "").c_str());
    return *first;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The energy of what the codec changed: `decoded` against `made` after the decoder's silent
// lead, if any.
double CodecError(const sounds::MonoPcm& decoded, const sounds::MonoPcm& made) {
    if (decoded.samples.size() < made.samples.size()) {
        return HUGE_VAL;
    }
    std::size_t lead = decoded.samples.size() - made.samples.size();
    double energy = 0;
    for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
        double want = i < lead ? 0.0 : made.samples[i - lead];
        double diff = decoded.samples[i] - want;
        energy += diff * diff;
    }
    return energy;
}

enum class Match { Bytes, Sound, Differs };

Match Compare(const sounds::MonoPcm& made, const std::string& encoded, const fs::path& file,
              std::string& why) {
    auto kept = ReadFile(file);
    if (kept == encoded) {
        return Match::Bytes;
    }
    auto keptPcm = kept ? sounds::DecodeOgg(*kept) : std::nullopt;
    if (!keptPcm) {
        why = "missing, damaged or not a mono Ogg Vorbis file";
        return Match::Differs;
    }
    auto ours = sounds::DecodeOgg(encoded);
    if (!ours || keptPcm->rate != ours->rate || keptPcm->samples.size() != ours->samples.size()) {
        why = "length or rate differs";
        return Match::Differs;
    }
    if (CodecError(*keptPcm, made) > kCodecErrorMargin * CodecError(*ours, made) + 1) {
        why = "the sound differs";
        return Match::Differs;
    }
    return Match::Sound;
}

void Report(const std::string& name, bool loop, const sounds::MonoPcm& pcm,
            const Encoded& encoded) {
    // The numbers of the sound as made; after the codec, the join and the ends as heard.
    sounds::ClipStats stats = sounds::Measure(pcm);
    auto decoded = sounds::DecodeOgg(encoded.bytes);
    sounds::ClipStats heard = decoded ? sounds::Measure(*decoded) : sounds::ClipStats{};
    double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
    std::printf("%-20s %6.2f s %5d Hz q %.1f %7zu bytes  peak %5.1f dB  rms %5.1f dB", name.c_str(),
                seconds, pcm.rate, encoded.quality, encoded.bytes.size(), stats.peakDb,
                stats.rmsDb);
    if (loop) {
        std::printf("  seam jump %d (near %d) bend %d (near %d), heard %d (%d) %d (%d)\n",
                    stats.seamJump, stats.nearJump, stats.seamBend, stats.nearBend, heard.seamJump,
                    heard.nearJump, heard.seamBend, heard.nearBend);
    } else {
        std::printf("  head %d tail %d, heard %d %d\n", stats.head, stats.tail, heard.head,
                    heard.tail);
    }
}

// Sound files in the folder that no clip of the description makes any more.
int CountStrays(const fs::path& outputDir, const std::set<std::string>& described) {
    int strays = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(outputDir, ec)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".ogg" && extension != ".wav")) {
            continue;
        }
        fs::path relative = entry.path().lexically_relative(outputDir);
        std::string name = relative.replace_extension().generic_string();
        // Two files of one name would leave the game to choose between them.
        if (extension != ".ogg" || !described.contains(name)) {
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

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool check = !args.empty() && args.front() == "--check";
    if (check) {
        args.erase(args.begin());
    }
    if (args.size() < 2) {
        return Usage();
    }
    fs::path description = args[0];
    fs::path outputDir = args[1];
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

    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        std::fprintf(stderr, "pondhop_sounds: %s: expected an object with a \"clips\" array\n",
                     description.string().c_str());
        return 1;
    }

    int failures = 0;
    std::set<std::string> seen;
    for (const json& clip : doc["clips"]) {
        std::string name;
        if (clip.is_object() && clip.contains("name") && clip["name"].is_string()) {
            name = clip["name"];
        }
        if (name.empty()) {
            std::fprintf(stderr, "pondhop_sounds: %s: a clip without a \"name\"\n",
                         description.string().c_str());
            ++failures;
            continue;
        }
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
        Encoded encoded;
        try {
            pcm = Render(clip);
            encoded = Encode(clip, pcm);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pondhop_sounds: %s: clip \"%s\": %s\n",
                         description.string().c_str(), name.c_str(), e.what());
            ++failures;
            continue;
        }
        fs::path file = outputDir / (name + ".ogg");
        bool loop = clip.value("kind", "") == "music";
        if (check) {
            std::string why;
            switch (Compare(pcm, encoded.bytes, file, why)) {
                case Match::Bytes:
                    std::printf("%-20s up to date\n", name.c_str());
                    break;
                case Match::Sound:
                    std::printf("%-20s up to date (other bytes, the same sound)\n", name.c_str());
                    break;
                case Match::Differs:
                    std::fprintf(stderr, "%s: %s; run pondhop_sounds to write it again\n",
                                 file.string().c_str(), why.c_str());
                    ++failures;
                    break;
            }
            continue;
        }
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary);
        out.write(encoded.bytes.data(), static_cast<std::streamsize>(encoded.bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "pondhop_sounds: cannot write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        Report(name, loop, pcm, encoded);
    }
    if (check && only.empty()) {
        failures += CountStrays(outputDir, seen);
    }
    for (const auto& name : only) {
        if (!seen.contains(name)) {
            std::fprintf(stderr, "pondhop_sounds: no clip \"%s\" in %s\n", name.c_str(),
                         description.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
