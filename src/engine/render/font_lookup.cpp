/*
 * Asks fontconfig for the Simplified Chinese face of Noto Sans CJK and accepts the answer only if
 * its family name fits. Each failed step returns nothing, and the owning pointers free the
 * configuration and patterns on every path.
 */
#include "engine/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

namespace engine {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A pattern can list several family names, so all are tried; the prefix test lets "Noto Sans CJK
// JP" pass for "Noto Sans CJK".
bool HasFamily(FcPattern* pattern, std::string_view wanted) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (std::string_view(reinterpret_cast<const char*>(family)).starts_with(wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<FontFace> FindNotoSansCjk() {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        return std::nullopt;
    }
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC")));
    if (!wanted) {
        return std::nullopt;
    }
    // FcFontMatch expects both substitutions to have been applied to the pattern beforehand.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), wanted.get(), &result));
    // fontconfig always offers something; only the family itself will do.
    if (!match || !HasFamily(match.get(), "Noto Sans CJK")) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    // The path copies the string, which belongs to `match`. The index stays 0 if the pattern has
    // none.
    FontFace face{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
    return face;
}

}  // namespace engine
