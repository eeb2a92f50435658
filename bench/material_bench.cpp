// Material service against plain Lua: 1,000 small material files loaded through the
// service versus the same chunks run by hand, each in a fresh base-only state.
#include <filesystem>
#include <fstream>
#include <lua.hpp>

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

float Number(lua_State* L, const char* key, float fallback) {
    lua_getfield(L, -1, key);
    const float value = lua_type(L, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(L, -1)) : fallback;
    lua_pop(L, 1);
    return value;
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
                lua_istable(L, -1)) {
                lua_getfield(L, -1, "name");
                if (lua_type(L, -1) == LUA_TSTRING) material.name = lua_tostring(L, -1);
                lua_pop(L, 1);
                material.transparency = Number(L, "transparency", 1.0f);
                material.specularIntensity = Number(L, "specularIntensity", 0.2f);
                lua_getfield(L, -1, "Color");
                for (int i = 0; i < 3 && lua_istable(L, -1); ++i) {
                    lua_geti(L, -1, i + 1);
                    material.Color[i] = static_cast<float>(lua_tonumber(L, -1));
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            lua_close(L);
            materials.push_back(std::move(material));
        }
        benchmark::DoNotOptimize(materials.data());
    }
}

void ServiceLoadAll(benchmark::State& state) {
    for (auto _ : state) {
        IMaterialService* service = CreateMaterialService(GetGlobalTextureService());
        service->InitFromFiles(Files().list, "");
        service->SetPriorityList(Files().stems);  // every file on this thread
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
