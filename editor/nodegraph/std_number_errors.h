// Number reading for graphs: the core's readers, failing with the standard library's
// own messages ("invalid stoi argument", "stof argument out of range"), which graph
// scripts and run reports show.
#pragma once

#include <stdexcept>
#include <string>

#include "orvCore/number_text.h"

namespace orv::nodegraph {

// Runs read; a failure named "stoi" or "stof" by the core is rethrown under the
// standard message of the same kind.
template <typename Read>
auto WithStdNumberErrors(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("invalid ") + e.what() + " argument");
    } catch (const std::out_of_range& e) {
        throw std::out_of_range(std::string(e.what()) + " argument out of range");
    }
}

inline int Stoi(const std::string& text) {
    return WithStdNumberErrors([&] { return orv::ParseInt(text); });
}

inline float Stof(const std::string& text) {
    return WithStdNumberErrors([&] { return orv::ParseFloat(text); });
}

}  // namespace orv::nodegraph
