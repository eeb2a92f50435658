// The test for Lua's own error unwinding, header-only so that libraries which catch
// everything but link no Lua (the core) can use it too.
//
// The rule for catch-alls: Lua is the C++ build, so a Lua error raised inside a protected
// call travels to that call as a C++ exception. A `catch (...)` that swallowed it would
// leave Lua believing the protected call failed, with whatever is on top as the error.
// Every `catch (...)` of the project therefore starts with
//     if (orvlua::IsLuaUnwind()) throw;
#pragma once

#include <cxxabi.h>

#include <cstring>
#include <typeinfo>

namespace orvlua {

// True inside a catch block handling Lua's own unwinding (a 'lua_longjmp*' thrown by Lua).
inline bool IsLuaUnwind() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return false;
    const char* name = type->name();
    if (*name == '*') ++name;
    return std::strcmp(name, "P11lua_longjmp") == 0;
}

}  // namespace orvlua
