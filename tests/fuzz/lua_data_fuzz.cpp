// Fuzzes the Lua layer's data reads: the input bytes are a data chunk run in a data state;
// every value it returns goes through each table read, traversal and integer rounding,
// one nested level deep. Reads are raw, so no metamethod runs; a file past its entry or
// text limit arrives as orvlua::Error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvLua/orvlua.h"

namespace {

void ReadAll(const orvlua::Table& t, int depth);

void ReadSlot(const orvlua::Slot& slot) {
    (void)slot.GetType();
    (void)slot.Text();
    (void)slot.Numeric();
    (void)slot.Get<bool>();
    (void)slot.Get<std::string>();
    (void)slot.Get<double>();
    for (orvlua::Rounding r : {orvlua::Rounding::Exact, orvlua::Rounding::Nearest, orvlua::Rounding::TowardZero}) {
        (void)slot.Integer<int>(r);
        (void)slot.Integer<unsigned char>(r);
        (void)slot.Integer<long long>(r);
    }
}

template <class K>
void ReadKey(const orvlua::Table& t, const K& key, int depth) {
    (void)t.TypeOf(key);
    (void)t.template Get<std::string>(key);
    (void)t.template Get<int>(key);
    (void)t.template Get<float>(key);
    (void)t.template Get<bool>(key);
    (void)t.GetText(key);
    (void)t.GetNumeric(key);
    (void)t.template GetInteger<int>(key, orvlua::Rounding::TowardZero);
    (void)t.template GetInteger<std::uint32_t>(key, orvlua::Rounding::Nearest);
    float numbers[4] = {};
    (void)t.ReadNumbers(key, numbers, 4);
    if (std::optional<orvlua::Table> inner = t.template Get<orvlua::Table>(key)) ReadAll(*inner, depth + 1);
}

void ReadAll(const orvlua::Table& t, int depth) {
    if (depth > 1) return;
    for (const char* key : {"name", "x", "position", "nodes"}) ReadKey(t, key, depth);
    for (int index : {1, 2, 3}) ReadKey(t, index, depth);
    (void)t.Length();
    t.ForEachIndex([](lua_Integer, const orvlua::Slot& value) { ReadSlot(value); });
    t.ForEachPair([](const orvlua::Slot& key, const orvlua::Slot& value) {
        ReadSlot(key);
        ReadSlot(value);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool capped = (orvlua::SetDataEntryLimit(100'000), true);  // keeps each input quick
    (void)capped;
    orvlua::State state(orvlua::Libs::Base, "fuzz.lua", orvlua::DataLimits{2'000'000, std::size_t(32) << 20});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const orvlua::RunResult result = orvlua::RunChunk(state, bytes, "@fuzz.lua");
    for (const orvlua::Ref& value : result.results) {
        try {
            ReadAll(orvlua::Table(value), 0);
        } catch (const orvlua::Error&) {
            // past the file's limits: a clean failure
        }
    }
    return 0;
}
