// Lua state owner (placeholder until the binding layer lands).
