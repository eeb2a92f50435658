// Number parsing and printing pinned to the C locale (see number_text.h).
#include "orvCore/number_text.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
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
    // The C library's own scan, in the C locale for this thread only: its rules for what
    // ends a number ("1e,", "nan(x)") are not strtof's, and the stored files follow them.
    static constexpr const char* kFormats[] = {"%f", "%f,%f", "%f,%f,%f"};
    if (count < 1 || count > 3) return 0;
    float read[3];
    const locale_t previous = uselocale(CLocale());
    const int scanned = std::sscanf(text.c_str(), kFormats[count - 1], &read[0], &read[1], &read[2]);
    uselocale(previous);
    for (int i = 0; i < scanned; ++i) out[i] = read[i];
    return std::max(scanned, 0);
}

std::string FormatFixed(double value, int decimals) {
    // DBL_MAX in fixed notation needs 309 digits plus the decimals; the usual few decimals
    // fit on the stack, as every logged value does.
    constexpr int kStackDecimals = 32;
    char stack[330 + kStackDecimals];
    std::vector<char> heap;
    char* buffer = stack;
    std::size_t size = sizeof stack;
    if (decimals > kStackDecimals) {
        heap.resize(static_cast<std::size_t>(330 + decimals));
        buffer = heap.data();
        size = heap.size();
    }
    auto [end, ec] = std::to_chars(buffer, buffer + size, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

std::string FormatGeneral(double value, int precision) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace orv
