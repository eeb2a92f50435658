// Usertype metatables: member lookup for methods and properties, and __gc. A metatable is
// protected (getmetatable answers the type's name) and its members table is only an
// upvalue of the accessors, so scripts reach neither the property holders nor __gc; each
// accessor checks that its userdata carries its metatable before touching the object.
#include "orvLua/usertype.h"

namespace orvlua::detail {

namespace {

// Upvalues of __index and __newindex: 1 the metatable, 2 the members table.
int IndexMember(lua_State* L) {
    return Guarded(L, 2, [L] {
        lua_pushvalue(L, 2);
        // A method is handed out untouched: it checks its own self when called.
        if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TUSERDATA) return 1;  // a method, or nil
        void* object = SelfObject(L, 1, lua_upvalueindex(1));
        return CallableAt<PropertyHolder>(L, -1)->Get(L, object, 1);
    });
}

int NewIndexMember(lua_State* L) {
    return Guarded(L, 2, [L] {
        void* object = SelfObject(L, 1, lua_upvalueindex(1));
        lua_pushvalue(L, 2);
        const bool property = lua_rawget(L, lua_upvalueindex(2)) == LUA_TUSERDATA;
        if (!property || !CallableAt<PropertyHolder>(L, -1)->Set(L, object, 3)) {
            lua_getfield(L, lua_upvalueindex(1), "__name");
            const char* key = lua_tostring(L, 2);
            throw std::runtime_error(std::string("no writable field '") + (key ? key : "?") + "' in " +
                                     lua_tostring(L, -1));
        }
        return 0;
    });
}

// Upvalue 1 is the metatable: a userdata of another type is left alone.
int CollectBox(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1)) return 0;
    const bool own = lua_rawequal(L, -1, lua_upvalueindex(1)) != 0;
    lua_pop(L, 1);
    if (!own) return 0;
    auto* box = static_cast<BoxHeader*>(lua_touserdata(L, 1));
    if (!box->destroy) return 0;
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
    PushAccessor(L, metatable, members, IndexMember, "__index");
    PushAccessor(L, metatable, members, NewIndexMember, "__newindex");
    lua_pop(L, 1);
    if (collect) {
        lua_pushvalue(L, metatable);
        lua_pushcclosure(L, CollectBox, 1);
        lua_setfield(L, metatable, "__gc");
    }
    lua_pushstring(L, luaName);
    lua_setfield(L, metatable, "__metatable");
    lua_pushvalue(L, metatable);
    lua_setfield(L, LUA_REGISTRYINDEX, typeKey);
}

void PushMembers(lua_State* L) {
    lua_getfield(L, -1, "__index");
    lua_getupvalue(L, -1, 2);
    lua_remove(L, -2);
}

}  // namespace orvlua::detail
