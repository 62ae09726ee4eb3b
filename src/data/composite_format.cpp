/*
 * Expands numbered placeholders in a text and turns written-out "\n" pairs into line breaks.
 * FormatComposite makes one pass over the format with a shared position that its small lambdas
 * move forward, appending to the output as it goes. The first error drops the output and returns
 * nothing. The two functions are independent and keep no state between calls.
 */
#include "data/composite_format.h"

namespace Language {

namespace {

// Placeholder indices and widths beyond this are rejected rather than allocated.
constexpr long kLimit = 1000000;

// Counts the bytes that start a UTF-8 character, so that padding goes by characters: a two-byte
// "é" counts as 1.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return n;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format,
                                           const std::vector<std::string>& args,
                                           std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    std::string out;
    std::size_t i = 0;
    const std::size_t n = format.size();
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') {
            ++i;
        }
    };
    // Stops once the value reaches kLimit, so long digit runs cannot overflow; 999999 is the
    // largest number accepted. It also fails when there is no digit at all.
    auto number = [&](long& value) {
        std::size_t start = i;
        value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9' && value < kLimit) {
            value = value * 10 + (format[i] - '0');
            ++i;
        }
        return i > start && value < kLimit;
    };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return fail("a '}' without its '{' at " + std::to_string(i));
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // Keeps the position of the brace for error messages while i moves past it.
        std::size_t open = i++;
        long index = 0;
        if (!number(index)) {
            return fail("no argument number after the '{' at " + std::to_string(open));
        }
        skipSpaces();
        long width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (!number(width)) {
                return fail("no width after the ',' of the '{' at " + std::to_string(open));
            }
            skipSpaces();
        }
        // The skipped part ends at the first '}', so "}}" is not an escape inside a placeholder.
        if (i < n && format[i] == ':') {
            while (i < n && format[i] != '}') {
                ++i;
            }
        }
        if (i >= n || format[i] != '}') {
            return fail("the '{' at " + std::to_string(open) + " is not closed");
        }
        ++i;
        if (static_cast<std::size_t>(index) >= args.size()) {
            // Built step by step: "{" + a temporary trips a false overflow warning at -O3.
            std::string why = "{";
            why += std::to_string(index);
            why += "} has no argument (" + std::to_string(args.size()) + " given)";
            return fail(std::move(why));
        }
        const std::string& arg = args[static_cast<std::size_t>(index)];
        std::size_t length = CodePoints(arg);
        // The comparison prevents the unsigned subtraction from wrapping. Width 6 with "abc" pads
        // by 3; width 2 pads by 0 and the text is not cut.
        std::size_t pad =
            static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
        if (!left) {
            out.append(pad, ' ');
        }
        // The argument goes in as it is; braces inside it are not expanded.
        out += arg;
        if (left) {
            out.append(pad, ' ');
        }
    }
    return out;
}

std::string ReplaceEscapedNewlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept. Of two backslashes before an "n", the first is
        // copied and the second forms the line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Language
