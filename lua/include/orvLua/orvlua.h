// The project's Lua binding layer in one include: states and chunk runs, typed stack
// moves, tables, bound functions, globals, usertypes, and the rule for catch-alls (unwind.h).
#pragma once

#include "orvLua/function.h"
#include "orvLua/ref.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"
#include "orvLua/table.h"
#include "orvLua/unwind.h"
#include "orvLua/usertype.h"
