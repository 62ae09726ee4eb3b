/*
 * Turns text tables of "[name]" sections and "key=value" lines into nested maps and answers
 * lookups on them. ParseText walks the text line by line, keeps a pointer to the section being
 * filled, and registers each integer ID against its section name. A lookup by id then takes two
 * steps: id to section name, then section and column to value. The array and vector helpers work
 * on a single value, splitting it at commas and converting the pieces. Bad input and failed
 * lookups end in engine::ContentError, so a table has to be parsed before it is queried.
 */
#include "data/base_data.h"

#include <array>
#include <charconv>
#include <optional>

#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The other Unicode white space characters, as UTF-8.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

// Gives the byte length of the one white space character at the front, or 0 when there is none;
// the 0 is what ends the loop in Trim. A no-break space, "\xC2\xA0", gives 2.
std::size_t LeadingSpace(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    if (IsAsciiSpace(s.front())) {
        return 1;
    }
    for (std::string_view w : kWideSpaces) {
        if (s.starts_with(w)) {
            return w.size();
        }
    }
    return 0;
}

std::size_t TrailingSpace(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    if (IsAsciiSpace(s.back())) {
        return 1;
    }
    // Whole sequences are compared, so a multi-byte character that merely ends in a similar byte
    // is not cut apart.
    for (std::string_view w : kWideSpaces) {
        if (s.ends_with(w)) {
            return w.size();
        }
    }
    return 0;
}

// Leading and trailing white space removed, Unicode spaces included.
std::string_view Trim(std::string_view s) {
    while (std::size_t n = LeadingSpace(s)) {
        s.remove_prefix(n);
    }
    while (std::size_t n = TrailingSpace(s)) {
        s.remove_suffix(n);
    }
    return s;
}

// Numbers accept only ASCII white space around them: a no-break space next to a digit makes the
// conversion fail.
std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsAsciiSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A decimal integer with white space around it and an optional sign.
std::optional<std::int32_t> ParseInt(std::string_view s) {
    s = TrimAscii(s);
    // std::from_chars takes no leading '+', so it is removed here. A digit must follow, since
    // "+-5" would otherwise be read as -5.
    if (s.starts_with('+')) {
        s.remove_prefix(1);
        if (s.empty() || s.front() < '0' || s.front() > '9') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Checking the end pointer rejects "12abc", of which from_chars reads just the 12. A value
    // outside 32 bits, such as 2147483648, is reported through ec.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = TrimAscii(s);
    // As in ParseInt the '+' is dropped by hand, but only a second sign is refused, so "+.5" still
    // reads as 0.5. Exponents are accepted too: "1e3" gives 1000.
    if (s.starts_with('+')) {
        s.remove_prefix(1);
        if (s.starts_with('-') || s.starts_with('+')) {
            return std::nullopt;
        }
    }
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) {
        return std::nullopt;
    }
    return value;
}

// The result has at least one piece: "" gives one empty piece and "1,,2" gives "1", "" and "2".
// The pieces are views into the argument's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view arg) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = arg.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(arg.substr(start));
            return pieces;
        }
        pieces.push_back(arg.substr(start, comma - start));
        start = comma + 1;
    }
}

// A line quoted in a message, cut short (at a character boundary) when it is long.
std::string Quote(std::string_view text) {
    constexpr std::size_t kMax = 80;
    std::string out = "\"";
    if (text.size() <= kMax) {
        out += text;
    } else {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a byte
        // that starts one. If a three-byte character fills bytes 79 to 81, the cut goes from 80 to
        // 79 and the character is left out whole.
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        out += text.substr(0, cut);
        out += "...";
    }
    return out + "\"";
}

[[noreturn]] void BadPiece(std::string_view arg, std::string_view piece, const char* kind) {
    throw engine::ContentError(Quote(arg) + ": " + Quote(piece) + " is not " + kind);
}

}  // namespace

void BaseData::Fail(int line, const std::string& what, std::string_view text) const {
    throw engine::ContentError(displayName_ + ":" + std::to_string(line) + ": " + what + ": " +
                               Quote(text));
}

// Clears the earlier contents first, so a table can be parsed again. The display name is set
// before anything can fail because Fail puts it in the message. An exception part-way leaves the
// records read so far in the maps.
void BaseData::ParseText(std::string_view text, std::string_view displayName) {
    displayName_ = displayName;
    m_Num = 0;
    m_dictData.clear();
    m_ID_KEY.clear();
    idOrder_.clear();
    // Trim does not remove this mark, and with it in place the first line would not begin with
    // '['.
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    Section* section = nullptr;
    const std::string* sectionName = nullptr;
    int lineNumber = 0;
    // With "<=" the text after the last line break is handled as a line too, even when empty.
    // Setting pos to end + 1 then passes the size and ends the loop.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Blank lines are counted as well, so the numbers in messages match the file. A carriage
        // return before the line break goes with Trim.
        ++lineNumber;
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // For a lone "[" the size() - 2 below would wrap round. For "[Level1]", 8 characters
            // long, it gives 6, the length of the name.
            if (line.size() == 1) {
                Fail(lineNumber, "a section line without a name", line);
            }
            // The last character goes whatever it is; it is normally ']'.
            std::string name(Trim(line.substr(1, line.size() - 2)));
            auto [it, added] = m_dictData.try_emplace(std::move(name));
            if (!added) {
                Fail(lineNumber, "section [" + it->first + "] is used twice", line);
            }
            // Nodes of a std::map stay where they are when others are added, so both pointers
            // remain valid while later sections are inserted.
            section = &it->second;
            sectionName = &it->first;
            ++m_Num;
            continue;
        }
        if (!section) {
            Fail(lineNumber, "a key line before the first section line", line);
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            Fail(lineNumber, "a key line without '='", line);
        }
        // Only the line as a whole was trimmed; spaces next to the '=' stay in the key or the
        // value. "ID =5" has the key "ID ", which does not register an id.
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // With a second '=' the value runs from the first one; such a line indexes nothing.
        bool plain = value.find('=') == std::string_view::npos;
        if (plain) {
            engine::Debug::Log(*sectionName);
        }
        if (!section->try_emplace(std::string(key), value).second) {
            Fail(lineNumber,
                 "key \"" + std::string(key) + "\" is used twice in section [" + *sectionName + "]",
                 line);
        }
        if (plain && key == "ID") {
            auto id = ParseInt(value);
            if (!id) {
                Fail(lineNumber, "the ID is not an integer", line);
            }
            auto [it, added] = m_ID_KEY.try_emplace(*id, *sectionName);
            if (!added) {
                Fail(lineNumber,
                     "id " + std::to_string(*id) + " is used twice (first by [" + it->second + "])",
                     line);
            }
            // m_ID_KEY sorts by number, so the file's order has to be kept separately for
            // DebugLog.
            idOrder_.push_back(*id);
        }
    }
}

const std::string& BaseData::GetKeyByID(std::int32_t id) const {
    auto it = m_ID_KEY.find(id);
    if (it == m_ID_KEY.end()) {
        throw engine::ContentError(displayName_ + ": no record with id " + std::to_string(id));
    }
    return it->second;
}

const std::string& BaseData::GetValue(std::int32_t id, std::string_view column) const {
    const std::string& name = GetKeyByID(id);
    // ParseText copies each registered name from a key of m_dictData, so this find succeeds as
    // long as the two maps are changed together.
    const Section& section = m_dictData.find(name)->second;
    auto it = section.find(column);
    if (it == section.end()) {
        throw engine::ContentError(displayName_ + ": record [" + name + "] (id " +
                                   std::to_string(id) + ") has no \"" + std::string(column) + "\"");
    }
    return it->second;
}

// Reads the stored text again instead of searching m_ID_KEY by name. A line such as "ID=1=2" is
// stored with the value "1=2" but registers no id, so the conversion can still fail here.
std::int32_t BaseData::GetID(std::string_view key) const {
    auto it = m_dictData.find(key);
    if (it == m_dictData.end()) {
        throw engine::ContentError(displayName_ + ": no section [" + std::string(key) + "]");
    }
    auto id = it->second.find("ID");
    if (id == it->second.end()) {
        throw engine::ContentError(displayName_ + ": section [" + std::string(key) + "] has no ID");
    }
    auto value = ParseInt(id->second);
    if (!value) {
        throw engine::ContentError(displayName_ + ": the ID of section [" + std::string(key) +
                                   "] is not an integer: " + Quote(id->second));
    }
    return *value;
}

void BaseData::DebugLog() const {
    for (std::int32_t id : idOrder_) {
        engine::Debug::Log(std::to_string(id) + "     " + m_ID_KEY.at(id));
    }
}

// One bad piece fails the whole list. "1, 2" gives 1 and 2, while "1," and "" throw because an
// empty piece is not an integer.
std::vector<std::int32_t> BaseData::GetIntArray(std::string_view arg) {
    std::vector<std::int32_t> values;
    for (std::string_view piece : Split(arg)) {
        auto value = ParseInt(piece);
        if (!value) {
            BadPiece(arg, piece, "an integer");
        }
        values.push_back(*value);
    }
    return values;
}

std::vector<float> BaseData::GetFloatArray(std::string_view arg) {
    std::vector<float> values;
    for (std::string_view piece : Split(arg)) {
        auto value = ParseFloat(piece);
        if (!value) {
            BadPiece(arg, piece, "a number");
        }
        values.push_back(*value);
    }
    return values;
}

// Pieces are kept exactly as they stand, spaces included: "a, b" gives "a" and " b".
std::vector<std::string> BaseData::GetStringArray(std::string_view arg) {
    std::vector<std::string> values;
    for (std::string_view piece : Split(arg)) {
        values.emplace_back(piece);
    }
    return values;
}

engine::Vec3 BaseData::GetVector(std::string_view arg) {
    auto pieces = Split(arg);
    // This check keeps pieces[i] in range below. Pieces after the third are not converted, so
    // "1,2,3,x" is accepted.
    if (pieces.size() < 3) {
        throw engine::ContentError(Quote(arg) + ": a vector needs three numbers");
    }
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        auto value = ParseFloat(pieces[i]);
        if (!value) {
            BadPiece(arg, pieces[i], "a number");
        }
        xyz[i] = *value;
    }
    return {xyz[0], xyz[1], xyz[2]};
}
