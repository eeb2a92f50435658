// The string library's pattern functions (find, match, gmatch, gsub) under a step budget.
// Lua's own matcher runs in C where no hook fires, and a pattern that backtracks can keep it
// busy for ever. A call whose worst case on its subject is small still takes Lua's own
// function (upvalue 1); any other goes through the matcher below, which gives the same
// results but counts its steps and fails with "pattern too complex" past its budget or past
// the entry's time limit.
#include <string.h>  // memmem

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "loaders.h"
#include "state_core.h"

namespace orvlua::detail {

namespace {

constexpr int kMaxCaptures = 32;  // as Lua's LUA_MAXCAPTURES
constexpr int kMaxDepth = 200;    // nested matches, as Lua's own matcher allows
// Worst case up to which Lua's own function runs: a few milliseconds.
constexpr std::uint64_t kLuaRouteSteps = std::uint64_t{1} << 22;
// The matcher's budget: far above what a pattern that does not backtrack badly needs.
constexpr std::uint64_t kBaseSteps = std::uint64_t{1} << 20;
// The budget grows with the input: a 1000-byte subject and a 10-byte pattern get 1048576 + 64 *
// 1010 = 1113216 steps.
constexpr std::uint64_t kStepsPerByte = 64;
constexpr std::uint64_t kStepsPerClock = std::uint64_t{1} << 14;  // steps between looks at the clock
// Stands for "too large to count". It exceeds kLuaRouteSteps, so a call with this bound goes to
// the matcher below.
constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// Both markers are negative so that they cannot be mistaken for the length of a closed capture,
// which is zero or more.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;

int Byte(char c) {
    // The ctype functions need a value from 0 to 255, while a plain char may be negative.
    return static_cast<unsigned char>(c);
}

std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > kSaturated / b ? kSaturated : a * b;
}

// The end of a set whose '[' is just before q, or null when it has no ']'.
const char* SetEnd(const char* q, const char* end) {
    if (q < end && *q == '^') ++q;
    // The body runs before the test for ']', so a ']' in first place belongs to the set: in "[]a]"
    // the second one closes it.
    do {
        if (q >= end) return nullptr;
        // The character after '%' is skipped unseen, so "%]" does not close the set.
        if (*q++ == '%' && q < end) ++q;
    } while (q >= end || *q != ']');
    return q + 1;
}

// An upper bound of the steps Lua's own matcher can take over a subject of n bytes: every
// start, times the choices of each quantifier, times the pattern's items, times a scan when
// any item scans. Malformed patterns saturate: Lua finds out only when it gets there.
std::uint64_t LuaWorstCase(const char* p, std::size_t lp, std::size_t n, bool anchorCounts) {
    const char* end = p + lp;
    const bool anchored = anchorCounts && lp > 0 && *p == '^';
    // For "a*b" the bound is (n + 1) * 4 here, times n + 1 for the star and times n + 1 again for
    // the scan. At n = 100 that is 4121204, within kLuaRouteSteps (4194304); at n = 101 it is
    // 4244832, so the matcher below takes over.
    std::uint64_t bound = Times(anchored ? 1 : n + 1, lp + 1);
    bool scans = false;
    for (const char* q = p + (anchored ? 1 : 0); q < end;) {
        if (*q == '(' || *q == ')') {
            ++q;
            continue;
        }
        if (*q == '%') {
            if (q + 1 >= end) return kSaturated;
            const char c = q[1];
            // A balance or a back reference is one item but may read a long stretch of the
            // subject, so it counts as a scan.
            if (c == 'b' || std::isdigit(Byte(c))) {
                scans = true;
                q += c == 'b' ? 4 : 2;
                continue;
            }
            if (c == 'f') {
                if (q + 2 >= end || q[2] != '[' || !(q = SetEnd(q + 3, end))) return kSaturated;
                continue;
            }
            q += 2;
        } else if (*q == '[') {
            if (!(q = SetEnd(q + 1, end))) return kSaturated;
        } else {
            ++q;
        }
        if (q < end && (*q == '*' || *q == '+' || *q == '-')) {
            // A repeated item can stop after 0 to n characters, which makes n + 1 choices; '?'
            // below has two.
            bound = Times(bound, n + 1);
            scans = true;
            ++q;
        } else if (q < end && *q == '?') {
            bound = Times(bound, 2);
            ++q;
        }
    }
    return scans ? Times(bound, n + 1) : bound;
}

bool NoSpecials(const char* p, std::size_t lp) {
    // The zero byte is tested first because strchr would find it as the terminator of the list and
    // report it as special.
    for (std::size_t i = 0; i < lp; ++i)
        if (p[i] != '\0' && std::strchr("^$*+?.([%-", p[i])) return false;
    return true;
}

// Lua's start position rule: 1-based, negative from the end, clamped below at the start.
std::size_t StartOffset(lua_Integer position, std::size_t length) {
    // With length 5, position 1 gives 0, -1 gives 4, and both 0 and -9 give 0. A position of 7
    // gives 6, past the end: callers must compare the result with the length.
    if (position > 0) return std::size_t(position) - 1;
    if (position == 0 || position < -lua_Integer(length)) return 0;
    return length - std::size_t(-position);
}

bool ClassMatches(int c, int cl) {
    // Class letters are ASCII, so their case needs no locale (and no call per character).
    const bool upper = cl >= 'A' && cl <= 'Z';
    bool in;
    switch (upper ? cl + ('a' - 'A') : cl) {
        case 'a':
            in = std::isalpha(c);
            break;
        case 'c':
            in = std::iscntrl(c);
            break;
        case 'd':
            in = std::isdigit(c);
            break;
        case 'g':
            in = std::isgraph(c);
            break;
        case 'l':
            in = std::islower(c);
            break;
        case 'p':
            in = std::ispunct(c);
            break;
        case 's':
            in = std::isspace(c);
            break;
        case 'u':
            in = std::isupper(c);
            break;
        case 'w':
            in = std::isalnum(c);
            break;
        case 'x':
            in = std::isxdigit(c);
            break;
        default:
            // After '%', a character that is no class letter stands for itself, so "%." matches
            // only a dot. Returning here also skips the negation, so "%Z" matches just 'Z'.
            return cl == c;
    }
    return upper ? !in : in;
}

// c against the set from '[' at p to its ']' at close.
bool SetMatches(int c, const char* p, const char* close) {
    // Holds the answer for a character found in the set. A leading '^' flips it, and falling out
    // of the loop returns the opposite.
    bool in = true;
    if (p[1] == '^') {
        in = false;
        ++p;
    }
    // The increment first steps over '[' or '^'. The loop is bounded by close rather than by the
    // first ']', so a ']' that SetEnd counted as a member is compared like other characters.
    while (++p < close) {
        if (*p == '%') {
            ++p;
            if (ClassMatches(c, Byte(*p))) return in;
        } else if (p[1] == '-' && p + 2 < close) {
            // A range needs an upper end before close; in "[a-]" there is none, so '-' is an
            // ordinary member. For "[a-z]" p now stands on 'z' and p[-2] on 'a'.
            p += 2;
            if (Byte(p[-2]) <= c && c <= Byte(*p)) return in;
        } else if (Byte(*p) == c) {
            return in;
        }
    }
    return !in;
}

// Backtracking matcher for one library call. Match and the private methods call each other: a null
// result means "try the next choice", while a malformed pattern or a spent budget raises a Lua
// error. It keeps raw pointers into subject and pattern, so both strings must stay reachable by
// Lua while it is in use.
class Matcher {
public:
    Matcher(lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp)
        : L_(L),
          core_(CoreOf(L)),
          init_(s),
          end_(s + ls),
          patternEnd_(p + lp),
          budget_(kBaseSteps + kStepsPerByte * (ls + lp)) {}

    const char* SubjectEnd() const { return end_; }
    // Before each attempt at a new start.
    void Reset() {
        // Captures survive a successful match so that they can be pushed, and are dropped here.
        // Entries from level_ upwards are never read, so the array needs no clearing. The step
        // count is kept on purpose: the budget covers all starts of a call together.
        level_ = 0;
        depth_ = kMaxDepth;
    }

    // The end of the match of the pattern from p at s, or null.
    const char* Match(const char* s, const char* p) {
        Step(1);
        // With kMaxDepth at 200, the 201st nested call finds zero and fails, which bounds the use
        // of the C stack.
        if (depth_-- == 0) TooComplex();
        const char* result = MatchItems(s, p);
        ++depth_;
        return result;
    }

    // Pushes capture i of the match s..e (the whole match when there are none and i is 0).
    void PushCapture(int i, const char* s, const char* e) {
        // Index 0 without captures means the whole match, so "%1" in a gsub replacement works for
        // a pattern that has no parentheses.
        if (i >= level_) {
            if (i != 0) luaL_error(L_, "invalid capture index %%%d", i + 1);
            lua_pushlstring(L_, s, std::size_t(e - s));
            return;
        }
        const Capture& capture = captures_[i];
        // Reached when the pattern ended with a '(' still open, as in "(a": the match itself
        // succeeds and the error comes only here.
        if (capture.len == kUnfinished) luaL_error(L_, "unfinished capture");
        if (capture.len == kPosition)
            lua_pushinteger(L_, capture.init - init_ + 1);
        else
            lua_pushlstring(L_, capture.init, std::size_t(capture.len));
    }

    // Pushes every capture; with s null only real ones, else the whole match when none.
    int PushCaptures(const char* s, const char* e) {
        const int count = level_ == 0 && s ? 1 : level_;
        luaL_checkstack(L_, count, "too many captures");
        for (int i = 0; i < count; ++i) PushCapture(i, s, e);
        return count;
    }

private:
    struct Capture {
        const char* init;
        std::ptrdiff_t len;
    };

    [[noreturn]] void TooComplex() {
        luaL_error(L_, "pattern too complex");
        // luaL_error does not return; the call to abort keeps the [[noreturn]] promise visible to
        // the compiler.
        std::abort();
    }

    void Step(std::uint64_t count) {
        // The usual path is one comparison and one subtraction; the clock is read only when the
        // interval is used up.
        if (count < untilCheck_) {
            untilCheck_ -= count;
            return;
        }
        Check(count);
    }

    // Every kStepsPerClock steps: the budget and the entry's deadline.
    void Check(std::uint64_t count) {
        // Adds the part of the interval already used as well as the new steps: with 100 left and a
        // count of 500, that is 500 + 16384 - 100 = 16784.
        steps_ += count + kStepsPerClock - untilCheck_;
        untilCheck_ = kStepsPerClock;
        // Without a core there is no deadline to look at and only the budget limits the match.
        if (steps_ > budget_ || (core_ && PastDeadline(core_->entry))) TooComplex();
    }

    // Returns the place just after one single-character item, which is where a quantifier would
    // stand. Patterns are checked only as matching reaches them, so a malformed tail may go
    // unnoticed if an earlier item fails.
    const char* ItemEnd(const char* p) {
        if (*p == '%') {
            if (p + 1 >= patternEnd_) luaL_error(L_, "malformed pattern (ends with '%%')");
            return p + 2;
        }
        if (*p != '[') return p + 1;
        const char* end = SetEnd(p + 1, patternEnd_);
        if (!end) luaL_error(L_, "malformed pattern (missing ']')");
        return end;
    }

    bool SingleMatches(const char* s, const char* p, const char* ep) const {
        // Being false at the end of the subject keeps the read below in bounds and also ends the
        // loops of MaxExpand and MinExpand.
        if (s >= end_) return false;
        const int c = Byte(*s);
        switch (*p) {
            case '.':
                return true;
            case '%':
                return ClassMatches(c, Byte(p[1]));
            case '[':
                return SetMatches(c, p, ep - 1);
            default:
                return Byte(*p) == c;
        }
    }

    // Items that leave no choice are handled in this loop; Match recurses only for captures and
    // quantifiers, where a failure must return to an earlier state. Long literal patterns
    // therefore use no depth.
    const char* MatchItems(const char* s, const char* p) {
        while (p != patternEnd_) {
            switch (*p) {
                case '(':
                    if (p + 1 < patternEnd_ && p[1] == ')') return StartCapture(s, p + 2, kPosition);
                    return StartCapture(s, p + 1, kUnfinished);
                case ')':
                    return EndCapture(s, p + 1);
                case '$':
                    // '$' is an anchor only as the last character of the pattern; elsewhere it
                    // drops out of the switch and is compared as a literal.
                    if (p + 1 == patternEnd_) return s == end_ ? s : nullptr;
                    break;
                case '%': {
                    // A '%' at the end of the pattern yields a zero byte, matches no case below
                    // and reaches ItemEnd, which raises the error.
                    const char next = p + 1 < patternEnd_ ? p[1] : '\0';
                    if (next == 'b') {
                        if (!(s = MatchBalance(s, p + 2))) return nullptr;
                        p += 4;
                        continue;
                    }
                    if (next == 'f') {
                        p += 2;
                        if (p >= patternEnd_ || *p != '[')
                            luaL_error(L_, "missing '[' after '%%f' in pattern");
                        const char* ep = ItemEnd(p);
                        // Both edges of the subject count as a zero byte. "%f[%w]" matches in "hi
                        // there" before the 't', since the space is outside the set and 't' is
                        // inside; it consumes nothing.
                        const int before = s == init_ ? 0 : Byte(s[-1]);
                        const int at = s < end_ ? Byte(*s) : 0;
                        if (SetMatches(before, p, ep - 1) || !SetMatches(at, p, ep - 1)) return nullptr;
                        p = ep;
                        continue;
                    }
                    if (std::isdigit(Byte(next))) {
                        if (!(s = MatchBackReference(s, Byte(next)))) return nullptr;
                        p += 2;
                        continue;
                    }
                    break;
                }
                default:
                    break;
            }
            const char* ep = ItemEnd(p);
            const char quantifier = ep < patternEnd_ ? *ep : '\0';
            if (!SingleMatches(s, p, ep)) {
                if (quantifier != '*' && quantifier != '?' && quantifier != '-') return nullptr;
                // ep stands on the quantifier, so the rest of the pattern starts one further on. A
                // '+' or a bare item has already failed above.
                p = ep + 1;  // the item may match nothing
                continue;
            }
            switch (quantifier) {
                case '?':
                    // Taking the character is tried first; if the rest then fails, the loop goes
                    // on from the same s without it.
                    if (const char* r = Match(s + 1, ep + 1)) return r;
                    p = ep + 1;
                    continue;
                case '+':
                    // The first character has already matched, so only the further ones are
                    // optional.
                    return MaxExpand(s + 1, p, ep);
                case '*':
                    return MaxExpand(s, p, ep);
                case '-':
                    return MinExpand(s, p, ep);
                default:
                    ++s;
                    p = ep;
            }
        }
        return s;
    }

    const char* MaxExpand(const char* s, const char* p, const char* ep) {
        // Takes the longest run, then gives back one character at a time. For "a*ab" on "aaab" the
        // run is 3; the rest "ab" fails after 3 characters and matches after 2.
        std::ptrdiff_t count = 0;
        while (SingleMatches(s + count, p, ep)) ++count;
        // The scan is charged in one go; the attempts in the loop below charge themselves through
        // Match.
        Step(std::uint64_t(count));
        for (; count >= 0; --count)
            if (const char* r = Match(s + count, ep + 1)) return r;
        return nullptr;
    }

    const char* MinExpand(const char* s, const char* p, const char* ep) {
        // The shortest run comes first: the rest of the pattern is tried before one more character
        // is taken. Each round calls Match, which charges the step.
        for (;; ++s) {
            if (const char* r = Match(s, ep + 1)) return r;
            if (!SingleMatches(s, p, ep)) return nullptr;
        }
    }

    const char* StartCapture(const char* s, const char* p, std::ptrdiff_t what) {
        if (level_ >= kMaxCaptures) luaL_error(L_, "too many captures");
        captures_[level_] = {s, what};
        ++level_;
        const char* r = Match(s, p);
        // On failure the capture is withdrawn, so another branch of the search numbers its
        // captures from the same level.
        if (!r) --level_;
        return r;
    }

    const char* EndCapture(const char* s, const char* p) {
        // Finds the innermost capture still open: in "((a)b)" the first ')' closes capture 2 and
        // the second closes capture 1.
        int open = level_ - 1;
        while (open >= 0 && captures_[open].len != kUnfinished) --open;
        if (open < 0) luaL_error(L_, "invalid pattern capture");
        captures_[open].len = s - captures_[open].init;
        const char* r = Match(s, p);
        // Reopened on failure, because a different choice earlier in the pattern may close it at
        // another place.
        if (!r) captures_[open].len = kUnfinished;
        return r;
    }

    // p points at the two delimiters. For "%b()" on "(a(b)c)" the open count runs 1, 2, 1, 0 and
    // the match ends after the seventh byte.
    const char* MatchBalance(const char* s, const char* p) {
        if (p + 1 >= patternEnd_) luaL_error(L_, "malformed pattern (missing arguments to '%%b')");
        if (s >= end_ || *s != p[0]) return nullptr;
        int open = 1;
        for (const char* q = s + 1; q < end_; ++q) {
            // The closing delimiter is tested first, so when both are the same, as in "%b||", the
            // next occurrence ends the match.
            if (*q == p[1]) {
                if (--open == 0) {
                    Step(std::uint64_t(q - s));
                    return q + 1;
                }
            } else if (*q == p[0]) {
                ++open;
            }
        }
        // A failed scan is charged too, otherwise repeated attempts from many starts would read
        // the subject without using up the budget.
        Step(std::uint64_t(end_ - s));
        return nullptr;
    }

    const char* MatchBackReference(const char* s, int digit) {
        // digit is a character code: '1' becomes index 0, while '0' becomes -1 and is rejected as
        // an invalid index.
        const int i = digit - '1';
        if (i < 0 || i >= level_ || captures_[i].len == kUnfinished)
            luaL_error(L_, "invalid capture index %%%d", i + 1);
        const std::ptrdiff_t len = captures_[i].len;
        // A position capture has a negative length and so never matches here. The remaining length
        // is compared before memcmp reads from s.
        if (len < 0 || end_ - s < len || std::memcmp(captures_[i].init, s, std::size_t(len)) != 0)
            return nullptr;
        Step(std::uint64_t(len));
        return s + len;
    }

    lua_State* L_;
    StateCore* core_;
    const char* init_;
    const char* end_;
    const char* patternEnd_;
    std::uint64_t steps_ = 0;  // counted up to the last check
    std::uint64_t budget_;
    std::uint64_t untilCheck_ = kStepsPerClock;
    int level_ = 0;
    int depth_ = kMaxDepth;
    Capture captures_[kMaxCaptures];
};

// string.find without specials: memmem, which stays linear whatever the text.
int FindPlain(lua_State* L, const char* s, std::size_t ls, std::size_t init, const char* p, std::size_t lp) {
    const void* hit = memmem(s + init, ls - init, p, lp);
    if (!hit) {
        luaL_pushfail(L);
        return 1;
    }
    const std::ptrdiff_t at = static_cast<const char*>(hit) - s;
    lua_pushinteger(L, at + 1);
    // The end is 1-based and inclusive, which equals the 0-based offset just past the hit: "cd" in
    // "abcde" gives 3 and 4.
    lua_pushinteger(L, lua_Integer(at) + lua_Integer(lp));
    return 2;
}

// string.find (find) or string.match with the budgeted matcher.
int FindOwn(lua_State* L, bool find) {
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const std::size_t init = StartOffset(luaL_optinteger(L, 3, 1), ls);
    if (init > ls) {
        luaL_pushfail(L);
        return 1;
    }
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) return FindPlain(L, s, ls, init, p, lp);
    const bool anchored = lp > 0 && *p == '^';
    const char* pattern = p + (anchored ? 1 : 0);
    Matcher matcher(L, s, ls, p, lp);
    // The end of the subject is a valid start as well, so that "$" or an empty pattern can match
    // there.
    for (std::size_t at = init; at <= ls; ++at) {
        matcher.Reset();
        if (const char* e = matcher.Match(s + at, pattern)) {
            if (!find) return matcher.PushCaptures(s + at, e);
            lua_pushinteger(L, lua_Integer(at) + 1);
            lua_pushinteger(L, e - s);
            // The null arguments make PushCaptures add only real captures, so a pattern without
            // any returns just the two positions.
            return matcher.PushCaptures(nullptr, nullptr) + 2;
        }
        if (anchored) break;
    }
    luaL_pushfail(L);
    return 1;
}

// Carries the search from one iterator call to the next, as offsets into the subject. lastMatch is
// the end of the previous match, not its start.
struct GmatchState {
    std::size_t next;
    std::ptrdiff_t lastMatch;  // -1: none yet
};

// The iterator of string.gmatch; upvalues: subject, pattern, GmatchState.
int GmatchNext(lua_State* L) {
    std::size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    auto* state = static_cast<GmatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // A new matcher is built on each call, so the step budget applies to one iteration and not to
    // the whole loop.
    Matcher matcher(L, s, ls, p, lp);
    for (std::size_t at = state->next; at <= ls; ++at) {
        matcher.Reset();
        // The pattern is passed whole: in gmatch a leading '^' is not an anchor but a literal
        // character.
        const char* e = matcher.Match(s + at, p);
        // Rejects an empty match right where the last one ended. For "%a*" on "abc" the first
        // match ends at 3; the empty one at 3 is then skipped and the iteration stops.
        if (e && e - s != state->lastMatch) {
            state->next = std::size_t(e - s);
            state->lastMatch = e - s;
            return matcher.PushCaptures(s + at, e);
        }
    }
    return 0;
}

int GmatchOwn(lua_State* L) {
    std::size_t ls = 0;
    luaL_checklstring(L, 1, &ls);
    luaL_checkstring(L, 2);
    std::size_t init = StartOffset(luaL_optinteger(L, 3, 1), ls);
    if (init > ls) init = ls + 1;  // past the end: no match
    // Drops the start position so that subject, pattern and the new userdata are the top three
    // values, in the order of the upvalues.
    lua_settop(L, 2);
    new (lua_newuserdatauv(L, sizeof(GmatchState), 0)) GmatchState{init, -1};
    lua_pushcclosure(L, GmatchNext, 3);
    return 1;
}

// Appends the replacement string (argument 3) for the match s..e, expanding %0-%9 and %%.
void AddReplacementText(lua_State* L, Matcher& matcher, luaL_Buffer& out, const char* s, const char* e) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 3, &length);
    const char* end = text + length;
    // memchr with an explicit length is used because the replacement may contain zero bytes.
    while (const char* escape = static_cast<const char*>(std::memchr(text, '%', std::size_t(end - text)))) {
        luaL_addlstring(&out, text, std::size_t(escape - text));
        // A '%' at the very end yields a zero byte, which falls through to the error below.
        const char c = escape + 1 < end ? escape[1] : '\0';
        if (c == '%') {
            luaL_addchar(&out, '%');
        } else if (c == '0') {
            luaL_addlstring(&out, s, std::size_t(e - s));
        } else if (std::isdigit(Byte(c))) {
            matcher.PushCapture(c - '1', s, e);
            luaL_addvalue(&out);
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", '%');
        }
        text = escape + 2;
    }
    luaL_addlstring(&out, text, std::size_t(end - text));
}

// Appends what replaces the match s..e: the text, or what the table or function gives
// (false or nil keep the match).
void AddReplacement(lua_State* L, Matcher& matcher, luaL_Buffer& out, const char* s, const char* e,
                    int type) {
    if (type == LUA_TSTRING || type == LUA_TNUMBER) return AddReplacementText(L, matcher, out, s, e);
    if (type == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        // PushCaptures pushes the arguments and returns their number; without captures the
        // function receives the whole match.
        lua_call(L, matcher.PushCaptures(s, e), 1);
    } else {
        // The key is the first capture, or the whole match if there is none. lua_gettable honours
        // an __index metamethod.
        matcher.PushCapture(0, s, e);
        lua_gettable(L, 3);
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        luaL_addlstring(&out, s, std::size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    } else {
        luaL_addvalue(&out);
    }
}

int GsubOwn(lua_State* L) {
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int type = lua_type(L, 3);
    // The default allows one match per start, the end included: an empty pattern on "hello"
    // matches 6 times.
    const lua_Integer most = luaL_optinteger(L, 4, lua_Integer(ls) + 1);
    luaL_argexpected(
        L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
        "string/function/table");
    const bool anchored = lp > 0 && *p == '^';
    const char* pattern = p + (anchored ? 1 : 0);
    Matcher matcher(L, s, ls, p, lp);
    luaL_Buffer out;
    luaL_buffinit(L, &out);
    const char* at = s;
    const char* lastMatch = nullptr;
    lua_Integer count = 0;
    while (count < most) {
        matcher.Reset();
        const char* e = matcher.Match(at, pattern);
        // A match that ends where the last one did is not replaced again. After an empty match, at
        // has not moved, so this test sends the next round to the branch that copies one
        // character.
        if (e && e != lastMatch) {
            ++count;
            AddReplacement(L, matcher, out, at, e, type);
            at = lastMatch = e;
        } else if (at < matcher.SubjectEnd()) {
            luaL_addchar(&out, *at++);
        } else {
            break;
        }
        if (anchored) break;
    }
    // Copies what is left after the limit, an anchored attempt or the last match.
    luaL_addlstring(&out, at, std::size_t(matcher.SubjectEnd() - at));
    luaL_pushresult(&out);
    lua_pushinteger(L, count);
    return 2;
}

enum class Op { Find, Match, Gmatch, Gsub };

// Lua's own function (upvalue 1) with the same arguments.
int CallLuaOwn(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    // The function must lie below its arguments. After the call only its results remain on the
    // stack, so the new top is their number.
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

template <Op op>
int Guarded(lua_State* L) {
    std::size_t ls = 0, lp = 0;
    luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    if constexpr (op == Op::Find) {
        // A plain search needs no estimate: FindOwn passes it to memmem, whatever the size of the
        // subject.
        if (lua_toboolean(L, 4) || NoSpecials(p, lp)) return FindOwn(L, true);
    }
    // For gmatch a leading '^' does not limit the starts, so it must not lower the bound.
    if (LuaWorstCase(p, lp, ls, op != Op::Gmatch) <= kLuaRouteSteps) return CallLuaOwn(L);
    switch (op) {
        case Op::Find:
            return FindOwn(L, true);
        case Op::Match:
            return FindOwn(L, false);
        case Op::Gmatch:
            return GmatchOwn(L);
        case Op::Gsub:
            return GsubOwn(L);
    }
    return 0;
}

}  // namespace

// idx must be an absolute index: it is used again for lua_setfield after the closure is pushed,
// when an index counted from the top would mean another slot.
void InstallPatternGuards(lua_State* L, int idx) {
    const struct {
        const char* name;
        lua_CFunction guarded;
    } kGuarded[] = {
        {"find", Guarded<Op::Find>},
        {"match", Guarded<Op::Match>},
        {"gmatch", Guarded<Op::Gmatch>},
        {"gsub", Guarded<Op::Gsub>},
    };
    for (const auto& function : kGuarded) {
        lua_getfield(L, idx, function.name);
        // The library's function becomes upvalue 1 of its replacement, where CallLuaOwn looks for
        // it.
        lua_pushcclosure(L, function.guarded, 1);
        lua_setfield(L, idx, function.name);
    }
}

}  // namespace orvlua::detail
