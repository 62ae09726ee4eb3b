// The device as a desktop or a browser page tells of it: the environment and the machine's
// firmware (the page names the device's model from what its browser knows).
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/platform_facts.h"
#include "engine/core/strings.h"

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

PlatformFacts DetectPlatformFacts() {
    return {Platform::Linux, DeviceModel(), DefaultDataDir(), SystemLocales()};
}

}  // namespace engine
