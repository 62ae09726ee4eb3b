#include "engine/core/app_info.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

#ifndef PONDHOP_VERSION
#define PONDHOP_VERSION "0.0.0"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path DefaultDataDir() {
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        return fs::path(xdg) / "pondhop";
    }
    if (auto home = Env("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "pondhop";
    }
    return fs::current_path() / "pondhop-data";
}

std::string DeviceModel() {
    // Set by a host that knows better than the machine's firmware: the page, from its browser.
    if (auto model = Env("PONDHOP_DEVICE_MODEL"); !model.empty()) {
        return model;
    }
    for (const char* file :
         {"/sys/devices/virtual/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
        if (auto text = ReadFile(file)) {
            std::string model(Trim(*text));
            std::erase(model, '\0');
            if (!model.empty()) {
                return model;
            }
        }
    }
    return "Linux PC";
}

constexpr std::size_t kDeviceIdLength = 36;

bool IsDashAt(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string NewDeviceId() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id;
    const char* digits = "0123456789abcdef";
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
    std::string id = NewDeviceId();
    std::string error;
    if (!WriteFileAtomic(file, id + "\n", &error)) {
        Debug::LogWarning("device identifier not kept: " + error);
    }
    return id;
}

std::vector<std::string> SystemLocales() {
    std::vector<std::string> tags;
    auto add = [&](std::string locale) {
        std::string tag = LocaleToTag(std::move(locale));
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(tag);
        }
    };
    // LANGUAGE is a preference list; the others name one locale.
    std::stringstream list(Env("LANGUAGE"));
    for (std::string item; std::getline(list, item, ':');) {
        add(item);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = Env(name); !value.empty()) {
            add(value);
            break;
        }
    }
    if (tags.empty()) {
        tags.push_back("en");
    }
    return tags;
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
    if (locale == "C" || locale == "POSIX") {
        return "";
    }
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

AppInfo AppInfo::Detect(fs::path assetsDir, fs::path dataDir, const std::string& lang) {
    AppInfo info;
    info.assetsDir = std::move(assetsDir);
    info.persistentDataDir = dataDir.empty() ? DefaultDataDir() : std::move(dataDir);
    std::error_code ec;
    fs::create_directories(info.persistentDataDir, ec);
    info.version = PONDHOP_VERSION;
    info.deviceModel = DeviceModel();
    info.deviceId = DeviceId(info.persistentDataDir);
    info.preferredLocales = lang.empty() ? SystemLocales() : std::vector<std::string>{lang};
    return info;
}

}  // namespace engine
