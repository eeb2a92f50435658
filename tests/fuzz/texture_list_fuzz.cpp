// Fuzzes the list loaders of the Lua-loader library (UI textures, materials, tutorial steps):
// the input bytes are one list file on disk. Nothing may crash or hang, whatever length the
// table reports or however often one string is listed, and no list outgrows the entry cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "orvLua/ref.h"
#include "orvLuaBuilder/lua_builder.h"
#include "quick_data.h"

namespace {

// In the working folder, where each input replaces the one before.
constexpr const char* kListPath = "texture_list_fuzz.lua";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = orv::fuzz::QuietAndQuick();
    (void)ready;
    std::ofstream(kListPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (orvlb::LoadTextureListFromLua(kListPath).size() > 100'000) std::abort();  // more than the walk's cap
    orvlb::LoadTutorialStepLua(kListPath);
    if (orvlb::tutorialStep.Valid() && orvlb::tutorialStep.GetType() != orvlua::Type::Table) std::abort();
    return 0;
}
