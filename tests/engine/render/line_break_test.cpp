#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/line_break.h"
#include "engine/render/utf8.h"

namespace {

// Every character one pixel wide, so that a width is a count of characters.
int Characters(std::string_view run) {
    int count = 0;
    // The loop header counts characters while the body moves `i` on by bytes.
    for (std::size_t i = 0; i < run.size(); ++count) {
        auto cp = engine::DecodeUtf8(run, i);
        // A byte that does not decode counts as one character, so the loop moves on through
        // malformed text.
        i += cp ? cp->size : 1;
    }
    return count;
}

// `what` names the language and the rule, and is printed when a case fails. A `width` of 0 turns
// wrapping off and leaves only the text's own line breaks.
struct BreakCase {
    const char* what;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

class LineBreaking : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, FollowsTheRulesOfItsLanguage) {
    const BreakCase& c = GetParam();
    std::vector<std::string> lines;
    for (std::string_view line : engine::BreakLines(c.text, c.width, Characters)) {
        lines.emplace_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    FiveLanguages, LineBreaking,
    testing::Values(
        BreakCase{"en: between words, the spaces dropped",
                  "frogs hop into the pond",
                  10,
                  {"frogs hop", "into the", "pond"}},
        BreakCase{"en: a full stop stays with its word", "Tap Accept.", 7, {"Tap", "Accept."}},
        BreakCase{"en: a word wider than the line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        BreakCase{
            "en: no width, only the line breaks", "one two\n\nthree", 0, {"one two", "", "three"}},
        BreakCase{"en: line breaks hold when wrapping", "a b\nc", 10, {"a b", "c"}},
        BreakCase{"ko: between words only", "개인정보 처리방침", 6, {"개인정보", "처리방침"}},
        BreakCase{"ko: quotes and particles stay with the word",
                  "'동의'를 누르면",
                  5,
                  {"'동의'를", "누르면"}},
        BreakCase{"ko: a word wider than the line is cut",
                  "개인정보처리방침",
                  6,
                  {"개인정보처리", "방침"}},
        BreakCase{
            "ja: between any two kana", "このレベルをスキップ", 6, {"このレベルを", "スキップ"}},
        BreakCase{"ja: no line starts with a prolonged-sound mark",
                  "プライバシーポリシー",
                  5,
                  {"プライバ", "シーポリ", "シー"}},
        BreakCase{"ja: no line starts with 。 or ！",
                  "ようこそ。はじめよう！",
                  4,
                  {"ようこ", "そ。はじ", "めよう！"}},
        BreakCase{"ja: no line ends with 「", "同意する「はい」", 5, {"同意する", "「はい」"}},
        BreakCase{"ja: no line starts with a small kana", "スキップ", 2, {"ス", "キッ", "プ"}},
        BreakCase{"ja: Latin then kana", "Pondhopへようこそ！", 8, {"Pondhopへ", "ようこそ！"}},
        BreakCase{"ja: a run of marks that may not start a line is cut all the same",
                  "ーーーー",
                  2,
                  {"ーー", "ーー"}},
        BreakCase{"zh-CN: quotes keep to the word they open and close",
                  "点击“同意”即表示你同意",
                  3,
                  {"点击", "“同", "意”即", "表示你", "同意"}},
        BreakCase{
            "zh-CN: no line starts with ，", "开始游戏前，请阅读", 5, {"开始游戏", "前，请阅读"}},
        BreakCase{"zh-TW: between ideographs and at the space before Latin",
                  "歡迎來到 Pondhop！",
                  8,
                  {"歡迎來到", "Pondhop！"}},
        BreakCase{"zh-TW: a quoted word is not split",
                  "點選「同意」即表示",
                  5,
                  {"點選", "「同意」", "即表示"}},
        BreakCase{"zh-TW: a long quote breaks inside",
                  "點選「同意上述的全部條款」即可",
                  8,
                  {"點選「同意上述的", "全部條款」即可"}},
        BreakCase{
            "zh-CN: a quoted word wider than the line is cut", "“开始游戏”", 3, {"“开始", "游戏”"}},
        BreakCase{"ja: a katakana word is not split",
                  "行き詰まったら、ヒントを見よう",
                  10,
                  {"行き詰まったら、", "ヒントを見よう"}},
        BreakCase{"ja: katakana then hiragana may break", "ボタンをおす", 4, {"ボタン", "をおす"}},
        BreakCase{"zh-TW: a closing mark keeps to what precedes it, and the last line is not "
                  "two characters long",
                  "卡關了嗎？試試提示吧！",
                  9,
                  {"卡關了嗎？", "試試提示吧！"}},
        BreakCase{"zh-CN: 了。 is not left alone on the last line",
                  "按住青蛙就可以松手了。",
                  9,
                  {"按住青蛙就可以松", "手了。"}},
        BreakCase{"zh-CN: the words taken down start after a sentence when they can",
                  "按住青蛙，朝池塘拖动。它跳进水里就可以松手了。",
                  21,
                  {"按住青蛙，朝池塘拖动。", "它跳进水里就可以松手了。"}},
        BreakCase{"en: a last word of two letters takes one down with it",
                  "drag the frog to it",
                  16,
                  {"drag the frog", "to it"}},
        BreakCase{"en: a short last line stays when no break comes before it",
                  "abc de",
                  4,
                  {"abc", "de"}},
        BreakCase{"en: a short last line stays when the line above would be left shorter",
                  "tap abcdef go",
                  10,
                  {"tap abcdef", "go"}}));

TEST(LineBreakingEdges, EmptyTextIsOneEmptyLineAndMalformedBytesDoNotStopIt) {
    // Empty text gives a list with one empty line, not an empty list.
    EXPECT_THAT(engine::BreakLines("", 10, Characters), testing::ElementsAre(""));
    // 0xE5 opens a three-byte UTF-8 sequence that the space does not continue. Counted as one
    // character it fills the width of 3 together with "ab", and the break falls at the space. The
    // space also ends the hex escape in the source; a hex digit right after it would be read as
    // part of it.
    auto lines = engine::BreakLines("ab\xE5 cd", 3, Characters);
    // Fatal, because the next line indexes the second element.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1], "cd");
}

}  // namespace
