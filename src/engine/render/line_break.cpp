#include "engine/render/line_break.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/utf8.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// May not start a line: closing brackets and punctuation, prolonged-sound and iteration
// marks, small kana.
bool NoStart(char32_t c) {
    static constexpr std::u32string_view kList =
        U")]},.!?:;%"
        U"\u3001\u3002\uFF0C\uFF0E\u30FB\uFF1A\uFF1B\uFF1F\uFF01\u203C\u2047\u2048\u2049"
        U"\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u3015\u3009\u300B\u3019\u3017\u301B\u301F"
        U"\u2019\u201D\uFF60\uFF61\uFF63\uFF64\uFF65\u30FC\uFF70\u309D\u309E\u30FD\u30FE"
        U"\u3005\u303B\u2010\u30A0\u2013\u301C\u2026\u2025\u2030\u2103\u00B0\uFF05"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF67\uFF68\uFF69\uFF6A\uFF6B\uFF6C\uFF6D\uFF6E\uFF6F";
    return kList.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

// May not end a line: opening brackets and quotes.
bool NoEnd(char32_t c) {
    static constexpr std::u32string_view kList =
        U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3014\u3008\u300A\u3018\u3016\u301A\u301D"
        U"\u2018\u201C\uFF5F\uFF62";
    return kList.find(c) != std::u32string_view::npos;
}

// Chinese and Japanese characters, CJK punctuation and full-width forms: a line may break
// before and after each of them. Hangul is not among them: Korean breaks between words.
bool Ideographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3100 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF9F) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Katakana, full and half width: a run of them is one (loan) word.
bool Katakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FE) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

// Whether a line may break between `a` and `b`.
bool BreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b) || NoStart(b)) {
        return false;
    }
    if (IsSpace(a)) {
        return true;
    }
    return !NoEnd(a) && !(Katakana(a) && Katakana(b)) && (Ideographic(a) || Ideographic(b));
}

// The bracket that closes `open`, or 0 when `open` opens nothing.
char32_t ClosingOf(char32_t open) {
    static constexpr std::u32string_view kOpen =
        U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3014"
        U"\u3008\u300A\u3018\u3016\u301A\u2018\u201C";
    static constexpr std::u32string_view kClose =
        U")]}\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u3015"
        U"\u3009\u300B\u3019\u3017\u301B\u2019\u201D";
    std::size_t at = kOpen.find(open);
    return at == std::u32string_view::npos ? 0 : kClose[at];
}

// Ends a clause or a sentence: a break after it reads well.
bool ClauseEnd(char32_t c) {
    static constexpr std::u32string_view kList =
        U",.!?;:\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\u300D\u300F\u201D\uFF09";
    return kList.find(c) != std::u32string_view::npos;
}

// A quote this short, brackets included, without a blank, reads as one word.
constexpr std::size_t kShortQuote = 8;

// A last line this short (in characters) reads as left over.
constexpr std::size_t kShortLastLine = 2;

struct Char {
    std::size_t at;  // byte offset
    char32_t value;
};

std::vector<Char> Decode(std::string_view text) {
    std::vector<Char> chars;
    for (std::size_t i = 0; i < text.size();) {
        auto cp = DecodeUtf8(text, i);
        // A malformed byte stands alone: it neither breaks nor joins anything.
        chars.push_back({i, cp ? cp->value : char32_t{0xFFFD}});
        i += cp ? cp->size : 1;
    }
    return chars;
}

std::string_view TrimEnd(std::string_view line) {
    while (!line.empty()) {
        if (line.back() == ' ' || line.back() == '\t') {
            line.remove_suffix(1);
        } else if (line.ends_with("\u3000")) {
            line.remove_suffix(3);
        } else {
            break;
        }
    }
    return line;
}

// A line as indexes into the paragraph's characters; `forced` when it ends where no break
// is allowed, because one word is wider than the line.
struct Span {
    std::size_t from;
    std::size_t to;
    bool forced;
};

void BreakParagraph(std::string_view text, int maxWidth, const TextWidth& width,
                    std::vector<std::string_view>& lines) {
    std::vector<Char> chars = Decode(text);
    std::vector<bool> allowed(chars.size() + 1, false);  // a break before chars[i]
    for (std::size_t i = 1; i < chars.size(); ++i) {
        allowed[i] = BreakBetween(chars[i - 1].value, chars[i].value);
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t close = ClosingOf(chars[i].value);
        for (std::size_t j = i + 1; close != 0 && j < chars.size() && j - i < kShortQuote; ++j) {
            if (IsSpace(chars[j].value)) {
                break;
            }
            if (chars[j].value == close) {
                std::fill(allowed.begin() + static_cast<std::ptrdiff_t>(i + 1),
                          allowed.begin() + static_cast<std::ptrdiff_t>(j + 1), false);
                break;
            }
        }
    }
    // Break opportunities, as indexes into `chars`; the end is the last one.
    std::vector<std::size_t> breaks;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (allowed[i]) {
            breaks.push_back(i);
        }
    }
    breaks.push_back(chars.size());
    auto offset = [&](std::size_t index) {
        return index < chars.size() ? chars[index].at : text.size();
    };
    auto piece = [&](std::size_t from, std::size_t to) {
        return TrimEnd(text.substr(offset(from), offset(to) - offset(from)));
    };
    auto fits = [&](std::size_t from, std::size_t to) {
        return width(piece(from, to)) <= maxWidth;
    };
    std::vector<Span> spans;
    std::size_t start = 0;
    std::size_t fit = 0;  // the furthest break that fits on the line from `start`; 0: none
    for (std::size_t k = 0; k < breaks.size();) {
        std::size_t end = breaks[k];
        if (fits(start, end)) {
            fit = end;
            ++k;
            continue;
        }
        if (fit > start) {
            spans.push_back({start, fit, false});
            start = fit;
            continue;
        }
        // One word is wider than the line: cut it at the last character that fits, moved back
        // so as not to start or end a line where the rules forbid, when that leaves anything.
        std::size_t cut = start + 1;
        while (cut + 1 < end && fits(start, cut + 1)) {
            ++cut;
        }
        auto forbidden = [&](std::size_t at) {
            return NoStart(chars[at].value) || NoEnd(chars[at - 1].value);
        };
        if (cut < end) {
            std::size_t kept = cut;
            while (kept > start + 1 && forbidden(kept)) {
                --kept;
            }
            if (!forbidden(kept)) {
                cut = kept;
            }
        }
        spans.push_back({start, cut, true});
        start = cut;
        fit = start;
    }
    spans.push_back({start, chars.size(), false});

    // A last line of a character or two: take words down from the line above, so that the
    // last line holds more and still fits. The break after a clause or a sentence is taken
    // when there is one, else the latest that leaves the line above no shorter than the last.
    auto count = [&](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(
            std::count_if(chars.begin() + static_cast<std::ptrdiff_t>(from),
                          chars.begin() + static_cast<std::ptrdiff_t>(to),
                          [](const Char& c) { return !IsSpace(c.value); }));
    };
    auto afterClause = [&](std::size_t at) {
        while (at > 0 && IsSpace(chars[at - 1].value)) {
            --at;
        }
        return at > 0 && ClauseEnd(chars[at - 1].value);
    };
    if (spans.size() >= 2 && !spans[spans.size() - 2].forced &&
        count(spans.back().from, spans.back().to) <= kShortLastLine) {
        Span& above = spans[spans.size() - 2];
        Span& last = spans.back();
        std::size_t plain = 0;
        std::size_t clause = 0;
        for (auto b = std::lower_bound(breaks.begin(), breaks.end(), last.from);
             b != breaks.begin() && *(b - 1) > above.from && clause == 0; --b) {
            std::size_t at = *(b - 1);
            std::size_t kept = count(above.from, at);
            std::size_t taken = count(at, last.to);
            if (!fits(at, last.to) || kept <= kShortLastLine) {
                break;
            }
            if (taken > kShortLastLine && afterClause(at)) {
                clause = at;
            } else if (plain == 0 && taken > kShortLastLine && kept >= taken) {
                plain = at;
            }
        }
        if (std::size_t at = clause != 0 ? clause : plain; at != 0) {
            above.to = at;
            last.from = at;
        }
    }
    for (const Span& span : spans) {
        lines.push_back(piece(span.from, span.to));
    }
}

}  // namespace

std::vector<std::string_view> BreakLines(std::string_view utf8, int maxWidth,
                                         const TextWidth& width) {
    std::vector<std::string_view> lines;
    while (true) {
        std::size_t end = utf8.find('\n');
        std::string_view paragraph = utf8.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        if (maxWidth <= 0 || paragraph.empty()) {
            lines.push_back(paragraph);
        } else {
            BreakParagraph(paragraph, maxWidth, width, lines);
        }
        if (end == std::string_view::npos) {
            break;
        }
        utf8.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace engine
