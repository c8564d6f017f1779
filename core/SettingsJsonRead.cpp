#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/SettingsJson.h"
#include "core/SettingsMembers.h"
#include "core/Utf.h"

namespace zoptra {
namespace {

using settings_detail::FindMember;
using settings_detail::Kind;
using settings_detail::Member;

// A member value as the document holds it.
struct Whole {
    std::uint64_t bits;  // two's complement for negative numbers
    std::string text;    // the number as decimal digits
    std::int64_t value;  // the number itself; beyond 2^63 - 1 that value
};
struct Fraction {
    double value;
    std::string text;  // as written in the document
};
struct Word {
    std::string text;  // "true", "false", "null"
};
struct String {
    std::string utf8;
};
struct Compound {};  // an object or an array
using Value = std::variant<Whole, Fraction, Word, String, Compound>;

struct Assignment {
    const Member* member;
    Value value;
};

bool IsBlankOrControl(char16_t c) {
    return c <= 0x20;
}

std::string_view TrimmedName(std::string_view name) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    return name;
}

// Collects the top-level members that name a field, in document order. Everything nested is
// skipped; nesting beyond the limit aborts the parse.
class MemberCollector {
  public:
    using json = nlohmann::json;

    std::vector<Assignment> assignments;
    bool topIsObject = false;

    bool null() { return Add(Word{"null"}); }
    bool boolean(bool value) { return Add(Word{value ? "true" : "false"}); }
    bool number_integer(json::number_integer_t value) {
        return Add(Whole{static_cast<std::uint64_t>(value), std::to_string(value), value});
    }
    bool number_unsigned(json::number_unsigned_t value) {
        constexpr auto kMax =
            static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        return Add(Whole{value, std::to_string(value),
                         static_cast<std::int64_t>(value > kMax ? kMax : value)});
    }
    bool number_float(json::number_float_t value, const json::string_t& raw) {
        return Add(Fraction{value, raw});
    }
    bool string(json::string_t& value) { return Add(String{std::move(value)}); }
    bool binary(json::binary_t&) { return Add(Compound{}); }

    bool key(json::string_t& name) {
        pending_ = depth_ == 1 ? FindMember(TrimmedName(name)) : nullptr;
        return true;
    }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        errorPosition = position;
        return false;
    }
    std::optional<std::size_t> errorPosition;  // bytes read when the text stopped being JSON

  private:
    bool Add(Value value) {
        if (depth_ == 1 && pending_)
            assignments.push_back({pending_, std::move(value)});
        pending_ = nullptr;
        return true;
    }
    bool Open(bool isObject) {
        if (depth_ == 0)
            topIsObject = isObject;
        if (depth_ == 1 && pending_)
            Add(Compound{});
        pending_ = nullptr;
        return ++depth_ <= kMaxSettingsJsonDepth;
    }
    bool Close() {
        --depth_;
        pending_ = nullptr;
        return true;
    }

    int depth_ = 0;
    const Member* pending_ = nullptr;
};

SettingsReadResult Failure(SettingsReadError error, std::u16string text) {
    return {error, std::move(text)};
}

std::u16string InvalidType(const Member& member, std::u16string_view what) {
    return u"Invalid type: the member \"" + Utf8ToUtf16(member.name) + u"\" " +
           std::u16string(what);
}

// The whole number a numeric member holds, as 64 bits of two's complement.
std::optional<std::uint64_t> WholeNumberOf(const Value& value) {
    if (const auto* whole = std::get_if<Whole>(&value))
        return whole->bits;
    if (const auto* fraction = std::get_if<Fraction>(&value)) {
        const double v = fraction->value;
        // 2^63 and beyond do not fit; a fraction is not a whole number.
        if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9223372036854775808.0) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        }
    }
    return std::nullopt;
}

std::string TextOf(const Value& value) {
    if (const auto* s = std::get_if<String>(&value)) {
        return SettingsTextToBytes(Utf8ToUtf16(s->utf8));
    }
    if (const auto* whole = std::get_if<Whole>(&value))
        return whole->text;
    if (const auto* fraction = std::get_if<Fraction>(&value))
        return fraction->text;
    if (const auto* word = std::get_if<Word>(&value))
        return word->text;
    return {};
}

// The number a numeric member wrote, signed; WholeNumberOf has accepted it.
std::int64_t WrittenNumberOf(const Value& value, std::uint64_t bits) {
    if (const auto* whole = std::get_if<Whole>(&value))
        return whole->value;
    return static_cast<std::int64_t>(bits);
}

SettingsReadResult Apply(const Assignment& a, TDisplayInfo& info,
                         std::vector<SettingsNumberRead>& numbers) {
    const Member& m = *a.member;
    if (m.kind == Kind::Text) {
        info.*m.text = TextOf(a.value);
        return {};
    }
    const bool isNumber =
        std::holds_alternative<Whole>(a.value) || std::holds_alternative<Fraction>(a.value);
    if (!isNumber) {
        return Failure(SettingsReadError::NotANumber, InvalidType(m, u"is not a number"));
    }
    const auto number = WholeNumberOf(a.value);
    if (!number) {
        return Failure(SettingsReadError::NotANumber, InvalidType(m, u"is not a whole number"));
    }
    numbers.push_back({m.name, WrittenNumberOf(a.value, *number)});
    switch (m.kind) {
        case Kind::Byte:
            info.*m.byte = static_cast<std::uint8_t>(*number & 0xFF);
            break;
        case Kind::Word:
            info.*m.word = static_cast<std::uint16_t>(*number & 0xFFFF);
            break;
        case Kind::Colour:
            info.*m.colour = static_cast<std::int32_t>(static_cast<std::uint32_t>(*number));
            break;
        case Kind::Text:
            break;
    }
    return {};
}

}  // namespace

SettingsReadResult ReadSettingsJson(std::u16string_view text, TDisplayInfo& info) {
    if (text.empty())
        return Failure(SettingsReadError::Empty, std::u16string(kGetSettingsError));
    if (text.size() > kMaxSettingsJsonLength) {
        return Failure(SettingsReadError::TooLarge, std::u16string(kLoadSettingsError));
    }
    std::size_t linesBefore = 0;  // the line breaks trimmed off the front
    while (!text.empty() && IsBlankOrControl(text.front())) {
        linesBefore += text.front() == u'\n' ? 1 : 0;
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);

    MemberCollector collector;
    const std::string utf8 = Utf16ToUtf8(text);
    if (!nlohmann::json::sax_parse(utf8, &collector)) {
        SettingsReadResult failed =
            Failure(SettingsReadError::NotJson, std::u16string(kParsingFailed));
        if (collector.errorPosition) {
            // The position counts the byte that broke the text; the line is the one holding it.
            const std::size_t end = std::min(utf8.size(), *collector.errorPosition);
            const std::size_t breaks = static_cast<std::size_t>(std::count(
                utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(end) - (end > 0 ? 1 : 0),
                '\n'));
            failed.errorLine = linesBefore + breaks + 1;
        }
        return failed;
    }
    if (!collector.topIsObject) {
        return Failure(SettingsReadError::NotAnObject,
                       u"Invalid type: the settings text is not a JSON object");
    }
    SettingsReadResult read;
    for (const auto& assignment : collector.assignments) {
        auto result = Apply(assignment, info, read.numbersRead);
        if (!result.ok())
            return result;
        read.membersRead.push_back(assignment.member->name);
    }
    return read;
}

}  // namespace zoptra
