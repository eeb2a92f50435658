// Locale-independent number parsing and printing: every number the system reads
// from or writes to text goes through here, so the process locale never matters.
#pragma once

#include <cstddef>
#include <string>

namespace orv {

// Like std::stof/std::stoi in the C locale: leading white space skipped, the longest
// numeric prefix used, its length stored in *consumed when given. Throws
// std::invalid_argument("stof"/"stoi") when no number starts the text and
// std::out_of_range(same names) when it does not fit the type.
float ParseFloat(const std::string& text, std::size_t* consumed = nullptr);
int ParseInt(const std::string& text, std::size_t* consumed = nullptr);

// Reads up to count (1 to 3) floats separated by single commas exactly as sscanf with
// "%f,%f,..." does in the C locale, whatever the process locale: white space may precede
// each number, not a comma. Returns how many were read into out (0 for another count);
// the rest of out is left alone.
int ScanCommaFloats(const std::string& text, int count, float* out);

// printf "%.Nf" in the C locale (FormatFixed(2.5) == "2.500000"); any magnitude.
std::string FormatFixed(double value, int decimals = 6);
// What an output stream prints by default: printf "%g", six significant digits.
std::string FormatGeneral(double value, int precision = 6);

}  // namespace orv
