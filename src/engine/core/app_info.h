#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class Platform { Linux, Android, IPhone };

// Facts about the application and the device it runs on.
struct AppInfo {
    Platform platform = Platform::Linux;
    std::filesystem::path assetsDir;
    std::filesystem::path persistentDataDir;
    std::string version;
    std::string deviceModel;
    // Made on the first run and kept in the data folder: stable per installation.
    std::string deviceId;
    // The user's preferred locales, most preferred first, as BCP 47 tags ("zh-CN", "en").
    std::vector<std::string> preferredLocales;

    // `dataDir` empty: $XDG_DATA_HOME/pondhop, else ~/.local/share/pondhop.
    // `lang` non-empty replaces the locales the system reports.
    static AppInfo Detect(std::filesystem::path assetsDir, std::filesystem::path dataDir,
                          const std::string& lang);
};

// "zh_CN.UTF-8" -> "zh-CN"; "C" and "POSIX" -> "".
std::string LocaleToTag(std::string locale);

}  // namespace engine
