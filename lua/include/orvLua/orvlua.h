// The project's Lua binding layer in one include: states and chunk runs, typed stack
// moves, tables, bound functions, globals and usertypes.
#pragma once

#include "orvLua/function.h"
#include "orvLua/ref.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"
#include "orvLua/table.h"
#include "orvLua/usertype.h"
