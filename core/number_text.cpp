// Number parsing and printing pinned to the C locale (see number_text.h).
#include "orvCore/number_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace orv {
namespace {

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

template <typename T, typename Convert>
T ParseWith(const std::string& text, std::size_t* consumed, const char* name, Convert convert) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T value = convert(begin, &end);
    if (end == begin) throw std::invalid_argument(name);
    if (errno == ERANGE) throw std::out_of_range(name);
    if (consumed) *consumed = static_cast<std::size_t>(end - begin);
    return value;
}

}  // namespace

float ParseFloat(const std::string& text, std::size_t* consumed) {
    return ParseWith<float>(text, consumed, "stof",
                            [](const char* s, char** e) { return strtof_l(s, e, CLocale()); });
}

int ParseInt(const std::string& text, std::size_t* consumed) {
    const long value = ParseWith<long>(text, consumed, "stoi",
                                       [](const char* s, char** e) { return std::strtol(s, e, 10); });
    if (value < INT_MIN || value > INT_MAX) throw std::out_of_range("stoi");
    return static_cast<int>(value);
}

int ScanCommaFloats(const std::string& text, int count, float* out) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',') return i;
            ++pos;
        }
        const char* begin = text.c_str() + pos;
        char* end = nullptr;
        const float value = strtof_l(begin, &end, CLocale());
        if (end == begin) return i;
        out[i] = value;
        pos += static_cast<std::size_t>(end - begin);
    }
    return count;
}

std::string FormatFixed(double value, int decimals) {
    // DBL_MAX in fixed notation needs 309 digits plus the decimals.
    std::vector<char> buffer(static_cast<std::size_t>(330 + decimals));
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) return {};
    return std::string(buffer.data(), end);
}

std::string FormatGeneral(double value, int precision) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace orv
