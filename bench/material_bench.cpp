// Material service against plain Lua: 1,000 small material files loaded through the
// service versus the same chunks run by hand, each in a fresh base-only state, with every
// key of the format read on both sides.
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <utility>
#include <vector>

#include "orvResources/resource_factories.h"
#include "resource_bench_ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

struct Fixture {
    fs::path dir = fs::temp_directory_path() / "orv_material_bench";
    std::vector<std::string> paths;
    std::vector<std::string> stems;
    std::string list;
};

const Fixture& Files() {
    static const Fixture fixture = [] {
        Fixture f;
        fs::create_directories(f.dir);
        std::string list = "return {\n";
        for (int i = 0; i < kFiles; ++i) {
            f.stems.push_back(std::string("m").append(std::to_string(i)));
            f.paths.push_back((f.dir / (f.stems.back() + ".mat")).string());
            std::ofstream(f.paths.back()) << "return { name = 'mat" << i << "', transparency = 0.5, "
                                          << "Color = {0.1, 0.2, 0.3}, useEmission = true, "
                                          << "specularIntensity = 0.4 }\n";
            list += "  '" + f.paths.back() + "',\n";
        }
        f.list = (f.dir / "list.lua").string();
        std::ofstream(f.list) << list << "}\n";
        return f;
    }();
    return fixture;
}

// The keys a material file may set, each read as the service reads it: one lua_getfield,
// kept when its Lua type is the member's (so the two sides do the same work).
const std::pair<const char*, std::string M_Material::*> kTexts[] = {
    {"name", &M_Material::name},
    {"albedoTexturePath", &M_Material::albedoTexturePath},
    {"normalTexturePath", &M_Material::normalTexturePath},
    {"metallicTexturePath", &M_Material::metallicTexturePath},
    {"roughnessTexturePath", &M_Material::roughnessTexturePath},
    {"aoTexturePath", &M_Material::aoTexturePath},
    {"emissionTexturePath", &M_Material::emissionTexturePath},
};
const std::pair<const char*, float M_Material::*> kNumbers[] = {
    {"emissionAmplitude", &M_Material::emissionAmplitude},
    {"emissionStrength", &M_Material::emissionStrength},
    {"emissionFrequency", &M_Material::emissionFrequency},
    {"specularIntensity", &M_Material::specularIntensity},
    {"metallicSaturation", &M_Material::metallicSaturation},
    {"roughnessSaturation", &M_Material::roughnessSaturation},
    {"aoSaturation", &M_Material::aoSaturation},
    {"normalSaturation", &M_Material::normalSaturation},
    {"transparency", &M_Material::transparency},
};
const std::pair<const char*, glm::vec3 M_Material::*> kColours[] = {
    {"emissionColor", &M_Material::emissionColor},
    {"Color", &M_Material::Color},
};

void ReadPlain(lua_State* L, M_Material& material) {
    for (const auto& [key, member] : kTexts) {
        if (lua_getfield(L, -1, key) == LUA_TSTRING) material.*member = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    for (const auto& [key, member] : kNumbers) {
        if (lua_getfield(L, -1, key) == LUA_TNUMBER) material.*member = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    if (lua_getfield(L, -1, "useEmission") == LUA_TBOOLEAN) material.useEmission = lua_toboolean(L, -1);
    lua_pop(L, 1);
    for (const auto& [key, member] : kColours) {
        if (lua_getfield(L, -1, key) == LUA_TTABLE) {
            for (int i = 0; i < 3; ++i) {
                if (lua_geti(L, -1, i + 1) == LUA_TNUMBER)
                    (material.*member)[i] = static_cast<float>(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
}

void PlainLuaStates(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<M_Material> materials;
        for (const std::string& path : Files().paths) {
            lua_State* L = luaL_newstate();
            luaL_requiref(L, "_G", luaopen_base, 1);
            lua_pop(L, 1);
            M_Material material;
            if (luaL_loadfilex(L, path.c_str(), "t") == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK &&
                lua_istable(L, -1))
                ReadPlain(L, material);
            lua_close(L);
            materials.push_back(std::move(material));
        }
        benchmark::DoNotOptimize(materials.data());
    }
}

// Only the loading is timed: the baseline too starts from the list of paths.
void ServiceLoadAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        IMaterialService* service = CreateMaterialService(GetGlobalTextureService());
        service->InitFromFiles(Files().list, "");
        service->SetPriorityList(Files().stems);  // every file on this thread
        state.ResumeTiming();
        service->LoadAll();
        benchmark::DoNotOptimize(service->GetByIndex(kFiles - 1));
        DestroyMaterialService(service);
    }
}

BENCHMARK(PlainLuaStates)->Unit(benchmark::kMillisecond);
BENCHMARK(ServiceLoadAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Files();
    const int result = orv::bench::RunWithRatios(argc, argv, {{"ServiceLoadAll", "PlainLuaStates", 1.5}});
    std::error_code ignored;
    fs::remove_all(Files().dir, ignored);
    return result;
}
