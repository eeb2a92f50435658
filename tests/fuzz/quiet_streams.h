// Mutes std::cout and std::cerr for the rest of the fuzzing process: the lines the code
// under test prints would flood the output. libFuzzer and the sanitizers write to the
// descriptor itself, so their reports still arrive.
#pragma once

#include <iostream>
#include <streambuf>

namespace orv::fuzz {

// Swallows everything written to it.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

inline void MuteStandardStreams() {
    static NullBuffer* const sink = new NullBuffer;  // never destroyed: the streams flush at exit
    std::cout.rdbuf(sink);
    std::cerr.rdbuf(sink);
}

}  // namespace orv::fuzz
