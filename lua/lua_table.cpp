// Non-template parts of table access.
#include "orvLua/table.h"

namespace orvlua {

Table Table::New(lua_State* L) {
    lua_newtable(L);
    return Table(Ref::FromTop(L));
}

lua_Integer Table::Length() const {
    if (!Valid()) return 0;
    lua_State* L = ref_.L();
    StackGuard guard(L);
    ref_.Push(L);
    const int type = lua_type(L, -1);
    if (type == LUA_TTABLE && !lua_getmetatable(L, -1)) return lua_Integer(lua_rawlen(L, -1));
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) return 0;
    lua_settop(L, guard.Top() + 1);
    return luaL_len(L, -1);  // honours __len like Lua's # operator
}

}  // namespace orvlua
