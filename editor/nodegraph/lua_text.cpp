// Lua literals for the files the editor writes (see lua_text.h).
#include "orvEditor/lua_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// Plain to_chars yields the fewest digits that read back to the same T, so 0.1f prints as 0.1,
// while the same value widened to double would print 0.10000000149011612.
template <class T>
std::optional<std::string> Shortest(T value) {
    // NaN and infinity have no Lua literal, so the caller gets nullopt instead of text.
    if (!std::isfinite(value)) return std::nullopt;
    // Integral values print as Lua integers; beyond 2^53 a double is no longer exact.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0) {
        // Going through an integer also drops the sign of negative zero: -0.0 prints as 0.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
        return std::string(digits, end);
    }
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string LuaQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a UTF-8 byte from 0x80 up would be negative and
        // pass the c < 0x20 test.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    // Three digits, so a digit that follows is not read into the escape.
                    out += '\\';
                    // Byte 27 gives the digits 0, 2, 7, so it is written \027.
                    out += static_cast<char>('0' + c / 100);
                    out += static_cast<char>('0' + c / 10 % 10);
                    out += static_cast<char>('0' + c % 10);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> LuaNumber(double value) {
    return Shortest(value);
}

std::optional<std::string> LuaNumber(float value) {
    return Shortest(value);
}

std::optional<double> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes no leading plus but does take a minus, so without this check "+-5"
        // would read as -5.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text and out-of-range values such as 1e999 set error; "inf" and "nan" parse without
    // one, hence the isfinite test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
