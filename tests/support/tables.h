#pragma once

#include <string>

namespace testing_support {

// A level table of `levels` levels, "Level1" onwards.
inline std::string LevelTable(int levels) {
    std::string text;
    for (int n = 1; n <= levels; ++n) {
        text += "[Level" + std::to_string(n) + "]\nID=" + std::to_string(n) + "\nSceneName=Level" +
                std::to_string(n) + "\n";
    }
    return text;
}

// Its hint table, a text in every language column.
inline std::string HintTable(int levels) {
    std::string text;
    for (int n = 1; n <= levels; ++n) {
        std::string id = std::to_string(n);
        text += "[Hint" + id + "]\nID=" + id + "\nEnglish=hint " + id + "\nSimpleChinese=提示" +
                id + "\nTraditionalChinese=提示" + id + "\nJapanese=ヒント" + id + "\nKorean=힌트" +
                id + "\n";
    }
    return text;
}

}  // namespace testing_support
