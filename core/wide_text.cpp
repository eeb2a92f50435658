// The platform helpers' own names for the wide <-> UTF-8 conversions; the text
// helpers hold the one implementation (stops at the first NUL, U+FFFD for bad input).
#include "orvCore/platform_helpers.h"
#include "orvCore/text_encoding.h"

std::string wstring_to_utf8(const std::wstring& wide) {
    return WideToUtf8(wide);
}

std::wstring utf8_to_wstring(const std::string& utf8) {
    return Utf8ToWString(utf8);
}
