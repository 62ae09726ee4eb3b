#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace testing_support {

// What a player, a tool or another program may leave where the game expects one of its files.
enum class Damage { Fifo, LinkToEndlessDevice, Folder, Oversized, DanglingLink, LinkLoop };

inline const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::Fifo:
            return "Fifo";
        case Damage::LinkToEndlessDevice:
            return "LinkToEndlessDevice";
        case Damage::Folder:
            return "Folder";
        case Damage::Oversized:
            return "Oversized";
        case Damage::DanglingLink:
            return "DanglingLink";
        case Damage::LinkLoop:
            return "LinkLoop";
    }
    return "?";
}

inline void PrintTo(Damage damage, std::ostream* out) {
    *out << NameOf(damage);
}

// Why the game refuses it, as its log line says.
inline const char* ReasonFor(Damage damage) {
    switch (damage) {
        case Damage::Fifo:
            return "a FIFO, not a regular file";
        case Damage::LinkToEndlessDevice:
            return "a character device, not a regular file";
        case Damage::Folder:
            return "a folder, not a regular file";
        case Damage::Oversized:
            return "larger than 1048576 bytes";
        case Damage::DanglingLink:
            return "a link to nothing";
        case Damage::LinkLoop:
            return "a loop of links";
    }
    return "?";
}

// Replaces whatever stands at `file` with `damage`.
inline void Inflict(Damage damage, const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    fs::remove_all(file);
    switch (damage) {
        case Damage::Fifo:
            ::mkfifo(file.c_str(), 0644);
            break;
        case Damage::LinkToEndlessDevice:
            fs::create_symlink("/dev/zero", file);
            break;
        case Damage::Folder:
            fs::create_directory(file);
            break;
        case Damage::Oversized:
            // Well-formed, only too large to be one of the game's files.
            std::ofstream(file, std::ios::binary) << std::string(2 << 20, ' ') << "{}";
            break;
        case Damage::DanglingLink:
            fs::create_symlink(file.parent_path() / "gone" / file.filename(), file);
            break;
        case Damage::LinkLoop:
            fs::create_symlink(file.filename(), file);
            break;
    }
}

}  // namespace testing_support
