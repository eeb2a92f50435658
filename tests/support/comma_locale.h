// Test support: the process runs under a comma-decimal locale (C and C++ globals) while
// the guard lives. setup.sh makes the locale; a machine without it fails the test, since
// a skipped check would let locale-dependent number text through unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace orv::test {

class ScopedCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    ScopedCommaLocale() {
        active_ = std::setlocale(LC_ALL, kName) != nullptr;
        if (active_) std::locale::global(std::locale(kName));
    }
    ~ScopedCommaLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // Whether the locale is in force; tests ASSERT on it with Missing() as the message.
    bool Active() const { return active_; }
    static const char* Missing() { return "locale de_DE.UTF-8 is missing: run setup.sh"; }

private:
    bool active_ = false;
};

}  // namespace orv::test
