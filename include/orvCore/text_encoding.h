// Text conversions between UTF-8, wide strings (UTF-32 on Linux) and the process's
// narrow code page, plus the whole-file reader the model service uses.
// On Linux the process code page ("ANSI") is UTF-8. No function throws on bad input:
// malformed sequences become U+FFFD. Every conversion stops at the first NUL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// UTF-8 to wide text.
std::wstring Utf8ToWString(const std::string& utf8);
// Wide text to UTF-8.
std::string WideToUtf8(const std::wstring& wide);
// Narrow code-page text to wide text; null gives "".
std::wstring AnsiToWString(const char* ansi);
// Narrow code-page text to UTF-8 through a wide intermediate; null gives "".
std::string AnsiToUtf8(const char* ansi);
// The same bytes as AnsiToUtf8.
std::string FixEncoding(const char* ansi);
// The path's short form; Linux has none, so the path itself when it exists, else ""
// after a message on standard error.
std::string ConvertUtf8ToShortPath(const std::string& utf8Path);
// A copy of the bytes up to the terminating NUL; text must not be null.
std::string BufferToString(const char* text);
// The whole regular file, or empty (with a message on standard error) on failure.
// On success extension receives the path from its last '.' on ("" without one);
// on failure it is left as it was.
std::vector<std::uint8_t> ReadFileToMemory(const std::string& utf8Path, std::string& extension);
