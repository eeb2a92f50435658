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
    const Type type = ref_.Push(L);
    if (type != Type::Table && type != Type::Userdata) return 0;
    return detail::ProtectedLength(L, -1);  // honours __len like Lua's # operator
}

}  // namespace orvlua
