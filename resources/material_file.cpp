// Material files: each chunk runs in a fresh base-only data state; the returned table's
// keys are read in a protected call, so a metamethod that raises cannot escape, and in the
// same state, so one that loops runs out of the same budget.
#include "material_file.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <variant>
#include <vector>

#include "orvCore/file_io.h"
#include "orvCore/virtual_file_system.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"
#include "resource_paths.h"

namespace orv::res {
namespace {

using Member =
    std::variant<std::string M_Material::*, bool M_Material::*, float M_Material::*, glm::vec3 M_Material::*>;

struct Field {
    const char* key;
    Member member;
};

// The keys in the order they are read.
const Field kFields[] = {
    {"name", &M_Material::name},
    {"albedoTexturePath", &M_Material::albedoTexturePath},
    {"normalTexturePath", &M_Material::normalTexturePath},
    {"metallicTexturePath", &M_Material::metallicTexturePath},
    {"roughnessTexturePath", &M_Material::roughnessTexturePath},
    {"aoTexturePath", &M_Material::aoTexturePath},
    {"useEmission", &M_Material::useEmission},
    {"emissionAmplitude", &M_Material::emissionAmplitude},
    {"emissionStrength", &M_Material::emissionStrength},
    {"emissionFrequency", &M_Material::emissionFrequency},
    {"emissionTexturePath", &M_Material::emissionTexturePath},
    {"emissionColor", &M_Material::emissionColor},
    {"specularIntensity", &M_Material::specularIntensity},
    {"metallicSaturation", &M_Material::metallicSaturation},
    {"roughnessSaturation", &M_Material::roughnessSaturation},
    {"aoSaturation", &M_Material::aoSaturation},
    {"normalSaturation", &M_Material::normalSaturation},
    {"transparency", &M_Material::transparency},
    {"Color", &M_Material::Color},
};

void Report(const std::string& line) {
    std::cerr << line + "\n" << std::flush;
}

// Elements 1 to 3 of the table on top that are numbers; the others keep their value.
void ReadColour(lua_State* L, glm::vec3& colour) {
    for (int i = 0; i < 3; ++i) {
        lua_geti(L, -1, i + 1);
        if (std::optional<float> v = orvlua::Read<float>(L, -1)) colour[i] = *v;
        lua_pop(L, 1);
    }
}

// Stores the value on top into the member when its Lua type matches; otherwise nothing.
void ReadInto(lua_State* L, M_Material& material, const Member& member) {
    std::visit(
        [&](auto pointer) {
            using T = std::remove_reference_t<decltype(material.*pointer)>;
            if constexpr (std::is_same_v<T, glm::vec3>) {
                if (lua_type(L, -1) == LUA_TTABLE) ReadColour(L, material.*pointer);
            } else if (std::optional<T> value = orvlua::Read<T>(L, -1)) {
                material.*pointer = std::move(*value);
            }
        },
        member);
}

// Protected reader: argument 1 the record (light userdata), argument 2 the table.
// Plain pops, no guards: a raising metamethod unwinds through here with its error on top.
int ReadFields(lua_State* L) {
    M_Material& material = *static_cast<M_Material*>(lua_touserdata(L, 1));
    for (const Field& field : kFields) {
        lua_getfield(L, 2, field.key);
        ReadInto(L, material, field.member);
        lua_pop(L, 1);
    }
    return 0;
}

bool IsLoadError(const orvlua::RunStatus& status) {
    return status.status == LUA_ERRSYNTAX || status.status == LUA_ERRFILE;
}

// Turns a chunk's outcome into a record named fallbackName by default; reports failures.
std::optional<M_Material> ToMaterial(orvlua::State& state, const orvlua::RunResult& result,
                                     const std::string& path, const std::string& fallbackName) {
    if (!result.Ok()) {
        Report((IsLoadError(result) ? "[Lua] Failed to load " : "[Lua] Failed to run ") + path + ": " +
               result.ErrorText());
        return std::nullopt;
    }
    if (result.results.empty() || result.results.front().GetType() != orvlua::Type::Table) {
        Report("[Lua] Expected table in " + path);
        return std::nullopt;
    }
    M_Material material;
    material.name = fallbackName;
    lua_State* L = state.Raw();
    orvlua::StackGuard guard(L);
    lua_pushcfunction(L, ReadFields);
    lua_pushlightuserdata(L, &material);
    result.results.front().Push(L);
    orvlua::RunStatus status;
    const int code = orvlua::ProtectedCall(L, 2, 0, path.c_str());
    if (code != LUA_OK) {
        orvlua::TakeError(L, code, status);
        Report("[Lua] Failed to run " + path + ": " + status.ErrorText());
        return std::nullopt;
    }
    return material;
}

}  // namespace

// Read whole in one go rather than through Lua's buffered file loader, whose stream costs
// more than a small material's chunk; skips what that loader skips (a UTF-8 byte-order mark
// and a first line starting with '#', keeping its line end so line numbers hold).
// The open doubles as the existence check: a missing file costs the one stat it always cost.
std::optional<M_Material> ReadMaterialFromDiskOrArchive(const std::string& path,
                                                        const orvlua::DataLimits& limits) {
    std::string bytes;
    const orv::FileRead read = orv::ReadRegularFileIfPresent(path, bytes);
    if (read == orv::FileRead::Missing) return ReadMaterialFromArchive(path, limits);
    if (read == orv::FileRead::Failed) {
        Report("[Lua] Failed to load " + path + ": cannot open " + path);
        return std::nullopt;
    }
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with('#')) text.remove_prefix(std::min(text.find('\n'), text.size()));
    orvlua::State state(orvlua::Libs::Base, path, limits);
    const orvlua::RunResult result = orvlua::RunChunk(state, text, "@" + path);
    return ToMaterial(state, result, path, StemOf(path));
}

std::optional<M_Material> ReadMaterialFromArchive(const std::string& path, const orvlua::DataLimits& limits) {
    std::vector<std::uint8_t> bytes;
    if (!g_VFS.ReadFile(path, bytes)) {
        Report("[Lua] Failed to read (VFS) " + path);
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadMaterialFromBytes(text, path, limits);
}

std::optional<M_Material> ReadMaterialFromBytes(std::string_view bytes, const std::string& path,
                                                const orvlua::DataLimits& limits) {
    orvlua::State state(orvlua::Libs::Base, path, limits);
    const orvlua::RunResult result = orvlua::RunChunk(state, bytes, path);
    return ToMaterial(state, result, path, path);
}

std::vector<std::string> ReadMaterialList(const std::string& listPath) {
    std::vector<std::string> paths;
    std::string text;
    if (!orv::ReadRegularFile(listPath, text)) return paths;  // a file too large is refused unread
    std::istringstream in(std::move(text));
    std::string line;
    while (std::getline(in, line)) {
        constexpr const char* kBlanks = " \t\r\n";
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '"' || c == ','; }),
                   line.end());
        if (!line.empty() && ExtensionOf(line) == ".mat") paths.push_back(line);
    }
    return paths;
}

}  // namespace orv::res
