// Usertype metatables: member lookup for methods and properties, and __gc.
#include "orvLua/usertype.h"

namespace orvlua::detail {

namespace {

constexpr const char* kMembersField = "__members";

// Upvalues of __index and __newindex: 1 the metatable, 2 the members table.
int IndexMember(lua_State* L) {
    return Guarded(L, 2, [L] {
        lua_pushvalue(L, 2);
        if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TUSERDATA) return 1;  // a method, or nil
        void* object = SelfObject(L, 1, lua_upvalueindex(1));
        return CallableAt<PropertyHolder>(L, -1)->Get(L, object);
    });
}

int NewIndexMember(lua_State* L) {
    return Guarded(L, 2, [L] {
        lua_pushvalue(L, 2);
        const bool property = lua_rawget(L, lua_upvalueindex(2)) == LUA_TUSERDATA;
        void* object = SelfObject(L, 1, lua_upvalueindex(1));
        if (!property || !CallableAt<PropertyHolder>(L, -1)->Set(L, object, 3)) {
            lua_getfield(L, lua_upvalueindex(1), "__name");
            const char* key = lua_tostring(L, 2);
            throw std::runtime_error(std::string("no writable field '") + (key ? key : "?") + "' in " +
                                     lua_tostring(L, -1));
        }
        return 0;
    });
}

int CollectBox(lua_State* L) {
    auto* box = static_cast<BoxHeader*>(lua_touserdata(L, 1));
    if (!box || !box->destroy) return 0;
    auto destroy = std::exchange(box->destroy, nullptr);
    destroy(box);
    box->object = nullptr;
    return 0;
}

void PushAccessor(lua_State* L, int metatable, int members, lua_CFunction fn, const char* field) {
    lua_pushvalue(L, metatable);
    lua_pushvalue(L, members);
    lua_pushcclosure(L, fn, 2);
    lua_setfield(L, metatable, field);
}

}  // namespace

void PushUsertypeMetatable(lua_State* L, const char* typeKey, const char* luaName, bool collect) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, typeKey) == LUA_TTABLE) return;
    lua_pop(L, 1);
    if (luaL_newmetatable(L, luaName) == 0) {
        lua_pop(L, 1);
        throw std::runtime_error(std::string("usertype name already taken: ") + luaName);
    }
    const int metatable = lua_gettop(L);
    lua_newtable(L);
    const int members = lua_gettop(L);
    lua_pushvalue(L, members);
    lua_setfield(L, metatable, kMembersField);
    PushAccessor(L, metatable, members, IndexMember, "__index");
    PushAccessor(L, metatable, members, NewIndexMember, "__newindex");
    lua_pop(L, 1);
    if (collect) {
        lua_pushcfunction(L, CollectBox);
        lua_setfield(L, metatable, "__gc");
    }
    lua_pushvalue(L, metatable);
    lua_setfield(L, LUA_REGISTRYINDEX, typeKey);
}

void PushMembers(lua_State* L) {
    lua_getfield(L, -1, kMembersField);
}

}  // namespace orvlua::detail
