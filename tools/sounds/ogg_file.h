#pragma once

#include <optional>
#include <string>

#include "pcm.h"

namespace sounds {

struct OggSettings {
    // libvorbis's quality scale, -1 (smallest) to 10 (best).
    double quality = 4;
    // One short block of silence ahead of the sound: the codec smears the first attack's
    // noise back over the block before it, which then is silence rather than the file's
    // first samples. Only for one-shots; a loop must start with its own first sample.
    bool silentLead = false;
};

// The bytes of an Ogg Vorbis file holding `pcm`; the same input always makes the same bytes.
// Nothing when libvorbis refuses the rate or quality.
std::optional<std::string> EncodeOgg(const MonoPcm& pcm, const OggSettings& settings);
// The PCM of a mono Ogg Vorbis file's bytes; nothing when they are not one or are damaged.
std::optional<MonoPcm> DecodeOgg(const std::string& bytes);

}  // namespace sounds
