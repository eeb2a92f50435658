// Texts written into Lua files: string and number literals that read back exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A double-quoted Lua string literal that reads back as exactly these bytes: quote,
// backslash and control bytes escaped, every other byte kept.
std::string LuaQuote(std::string_view text);
// A Lua number literal for a finite value that reads back as the same double: integral
// values within 2^53 as integers ("5"), others in the shortest form ("0.1", "1e+30");
// nullopt for infinities and NaN.
std::optional<std::string> LuaNumber(double value);
// The same for a float, shortest for the float ("0.1" for 0.1f).
std::optional<std::string> LuaNumber(float value);
// The number a whole text spells (surrounding blanks allowed, C locale), or nullopt when
// the text is not one complete finite number.
std::optional<double> ParseWholeNumber(std::string_view text);
