// Rasterises the desktop icon's SVG into the PNG sizes of the hicolor icon theme:
//   pondhop_icon ICON.svg OUT_DIR NAME SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Deleters for std::unique_ptr, which calls them only for a non-null pointer, so each early return
// in WriteSize releases what was opened.
struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

bool WriteSize(const std::string& svg, const std::filesystem::path& outDir, const std::string& name,
               int size) {
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromFile(svg.c_str(), "rb"));
    if (!rw) {
        std::fprintf(stderr, "pondhop_icon: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
        return false;
    }
    // The loader leaves the stream open, so rw still owns it and closes it. The SVG is rendered
    // anew at each size rather than scaled from a bitmap.
    std::unique_ptr<SDL_Surface, SurfaceFreer> image(IMG_LoadSizedSVG_RW(rw.get(), size, size));
    if (!image) {
        std::fprintf(stderr, "pondhop_icon: %s is not a readable SVG: %s\n", svg.c_str(),
                     IMG_GetError());
        return false;
    }
    auto dir = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a directory that already
    // exists is no error. ec is tested first below, so nothing is saved after a failure.
    std::filesystem::create_directories(dir, ec);
    auto file = (dir / (name + ".png")).string();
    if (ec || IMG_SavePNG(image.get(), file.c_str()) != 0) {
        std::fprintf(stderr, "pondhop_icon: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: pondhop_icon ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // from_chars stops at the first character that is no digit: "48px" gives 48 with end at
        // the "p", so end must be compared too. A number too large for int sets ec.
        if (ec != std::errc{} || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "pondhop_icon: a size from 16 to 1024, got \"%s\"\n", argv[i]);
            return 2;
        }
        // Sizes are handled one by one, so files written before a bad argument remain. Status 1
        // means a file failed, 2 a wrong argument.
        if (!WriteSize(argv[1], argv[2], argv[3], size)) {
            return 1;
        }
    }
    return 0;
}
