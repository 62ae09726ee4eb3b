/*
 * Reads, lists, writes and renames files through POSIX calls and std::filesystem, and reports file
 * errors by return value. There are two ways to read: ReadFile takes whatever opens and backs
 * FolderContent, while ReadRegularFile looks at the path first, opens it, checks the opened file
 * again and then reads up to a limit. WriteFileAtomic goes through a temporary file, a flush and a
 * rename, in that order. The functions share no state; each call starts from the path it is given.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file sets the fail bit on `out`, not the bad bit on `in`, so it comes back as an
    // empty string rather than as nothing.
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(out).str();
}

std::optional<std::string> FolderContent::Read(const fs::path& file) const {
    return ReadFile(file);
}

bool FolderContent::IsFile(const fs::path& file) const {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

std::vector<fs::path> FolderContent::List(const fs::path& folder) const {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    // The error_code forms keep a folder that cannot be read from throwing. An error in the walk
    // ends the loop, and the files found so far are still returned.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    // A stable order, so that "the first of that kind" means the same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something else";
}

FileRead Refuse(std::string why) {
    // No text goes with a refusal, so a caller cannot take part of a file for the whole.
    return {FileRead::Result::Refused, {}, std::move(why)};
}

std::string TooLarge(std::size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

FileRead ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Kept now, because the lstat below may overwrite errno.
        int err = errno;
        struct stat link {};
        // stat follows links and lstat does not. If lstat finds nothing either, the path is
        // absent; if it succeeds after stat said ENOENT, the name is a link whose target is
        // missing.
        if (::lstat(path.c_str(), &link) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            return {};
        }
        if (err == ENOENT) {
            return Refuse("a link to nothing");
        }
        if (err == ELOOP) {
            return Refuse("a loop of links");
        }
        return Refuse(std::strerror(err));
    }
    // Checked before opening: opening a FIFO or a device may block or have effects.
    if (!S_ISREG(st.st_mode)) {
        return Refuse(std::string(KindOf(st.st_mode)) + ", not a regular file");
    }
    // Refuses early, without opening the file, and can name the real size; the read loop checks
    // again for a file that grows.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return Refuse(TooLarge(maxBytes) + " (" + std::to_string(st.st_size) + ")");
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO took the file's place after the stat, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        return Refuse(std::strerror(errno));
    }
    // It may have been replaced since it was looked at.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return Refuse("replaced while being read");
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        // One byte past the limit tells a file that grew too large from one that just fits.
        std::size_t want = std::min(sizeof chunk, maxBytes + 1 - text.size());
        // With a limit of 10 and 8 bytes held, this asks for 3. Getting 3 makes 11 and a refusal;
        // getting 2 makes 10, and the next read asks for 1 and finds the end.
        ssize_t n = ::read(file.fd, chunk, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Refuse(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) {
            return Refuse(TooLarge(maxBytes));
        }
    }
    return {FileRead::Result::Read, std::move(text), {}};
}

namespace {

// Reads errno before anything the caller does next (a close, an unlink) can change it.
bool Fail(std::string* error, int* errorNumber, const std::string& what) {
    const int cause = errno;
    if (error) {
        *error = what + ": " + std::strerror(cause);
    }
    if (errorNumber) {
        *errorNumber = cause;
    }
    return false;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view contents, std::string* error,
                     int* errorNumber) {
    // Not looked at afterwards: if the folder could not be made, opening the temporary file fails
    // and reports it.
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    // In the same folder, because a rename replaces a file in one step only within one file
    // system.
    fs::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(error, errorNumber, "cannot create " + temp.string());
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at the
        // fifth with 6 left.
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for Fail to report.
            if (n == 0) {
                errno = EIO;
            }
            bool ok = Fail(error, errorNumber, "cannot write " + temp.string());
            ::close(fd);
            ::unlink(temp.c_str());
            return ok;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the new name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        bool ok = Fail(error, errorNumber, "cannot flush " + temp.string());
        ::close(fd);
        ::unlink(temp.c_str());
        return ok;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        bool ok = Fail(error, errorNumber, "cannot replace " + path.string());
        ::unlink(temp.c_str());
        return ok;
    }
    // The rename itself is durable once the folder is flushed.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not being able to open the folder is no failure: the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

fs::path MoveAside(const fs::path& path, std::string_view reason) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.string() + "." + std::string(reason) + "-" + stamp;
    fs::path target = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second file moved within the same second gets "-1"
    // after its name, and the next one "-2".
    for (int n = 1; fs::exists(target, ec) && n < 100; ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    return ec ? fs::path{} : target;
}

}  // namespace engine
