// Wide (UTF-32) <-> UTF-8 conversions over utfcpp. Like the terminated-string system
// calls they replace, both stop at the first NUL; bad input becomes U+FFFD, never a throw.
#include <utf8cpp/utf8.h>

#include <iterator>

#include "orvCore/platform_helpers.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) {
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

}  // namespace

std::string wstring_to_utf8(const std::wstring& wide) {
    std::string utf8;
    for (wchar_t w : wide) {
        if (w == L'\0') break;
        char32_t c = static_cast<char32_t>(w);
        utf8::unchecked::append(IsScalarValue(c) ? c : kReplacement, std::back_inserter(utf8));
    }
    return utf8;
}

std::wstring utf8_to_wstring(const std::string& utf8) {
    std::string text(utf8.c_str());
    if (text.empty()) return {};
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), kReplacement);
    std::wstring wide;
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(wide));
    return wide;
}
