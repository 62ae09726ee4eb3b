/*
 * Collects what a run needs to know about itself: folders, version, device model and identifier,
 * and preferred locales. Detect asks the platform for defaults, lets non-empty arguments replace
 * the data folder and the locales, and creates the data folder before DeviceId looks for its file
 * there. DeviceId reuses a well-formed stored identifier and otherwise makes one and tries to
 * store it, so the caller gets an identifier even when the file cannot be read or written.
 * LocaleToTag stands apart and turns a POSIX locale name into a language tag.
 */
#include "engine/core/app_info.h"

#include <algorithm>
#include <random>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/platform_facts.h"
#include "engine/core/strings.h"

#ifndef PONDHOP_VERSION
#define PONDHOP_VERSION "0.0.0"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDeviceIdLength = 36;

bool IsDashAt(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string NewDeviceId() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    const char* digits = "0123456789abcdef";
    // The length so far is the index of the next character: at size 8 a dash is added, and digits
    // resume at 9.
    while (id.size() < kDeviceIdLength) {
        id += IsDashAt(id.size()) ? '-' : digits[hex(rd)];
    }
    return id;
}

// Whether `id` has the form NewDeviceId writes: 8-4-4-4-12 hexadecimal digits.
bool IsDeviceId(std::string_view id) {
    if (id.size() != kDeviceIdLength) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (IsDashAt(i) ? c != '-' : !hex) {
            return false;
        }
    }
    return true;
}

std::string DeviceId(const fs::path& dataDir) {
    fs::path file = dataDir / "device-id";
    FileRead read = ReadRegularFile(file, 4096);
    if (read.read()) {
        // The file is written with a newline at its end, which would make 37 characters and fail
        // the length check.
        std::string id(Trim(read.text));
        if (IsDeviceId(id)) {
            return id;
        }
        // An empty file is what a crash before the first write leaves; anything else that is
        // not an id would fail every login, so it is kept aside and replaced.
        if (!id.empty()) {
            fs::path aside = MoveAside(file, "corrupt");
            Debug::LogWarning("device identifier file " + file.string() + " holds no identifier (" +
                              std::to_string(read.text.size()) +
                              " bytes, not 36 hexadecimal "
                              "digits and dashes)" +
                              (aside.empty() ? "" : "; kept as " + aside.string()) +
                              ", using a new identifier");
        }
    } else if (!read.absent()) {
        fs::path aside = MoveAside(file, "unreadable");
        Debug::LogWarning("device identifier file " + file.string() + " cannot be read (" +
                          read.error + ")" + (aside.empty() ? "" : "; kept as " + aside.string()) +
                          ", using a new identifier");
    }
    // A first run, where the file is absent, comes here without a warning.
    std::string id = NewDeviceId();
    std::string error;
    if (!WriteFileAtomic(file, id + "\n", &error)) {
        // The identifier still serves this run; with no stored copy, the next run makes another.
        Debug::LogWarning("device identifier not kept: " + error);
    }
    return id;
}

}  // namespace

std::string LocaleToTag(std::string locale) {
    // language[_territory][.codeset][@modifier]
    if (auto at = locale.find('@'); at != std::string::npos) {
        locale.resize(at);
    }
    if (auto dot = locale.find('.'); dot != std::string::npos) {
        locale.resize(dot);
    }
    // Compared after the cuts, so that "C.UTF-8" also counts as "C" and yields no tag.
    if (locale == "C" || locale == "POSIX") {
        return "";
    }
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

AppInfo AppInfo::Detect(fs::path assetsDir, fs::path dataDir, const std::string& lang) {
    AppInfo info;
    info.assetsDir = std::move(assetsDir);
    PlatformFacts device = DetectPlatformFacts();
    info.platform = device.platform;
    info.persistentDataDir =
        dataDir.empty() ? std::move(device.defaultDataDir) : std::move(dataDir);
    std::error_code ec;
    fs::create_directories(info.persistentDataDir, ec);
    info.version = PONDHOP_VERSION;
    info.deviceModel = std::move(device.model);
    info.deviceId = DeviceId(info.persistentDataDir);
    info.preferredLocales =
        lang.empty() ? std::move(device.locales) : std::vector<std::string>{lang};
    return info;
}

}  // namespace engine
