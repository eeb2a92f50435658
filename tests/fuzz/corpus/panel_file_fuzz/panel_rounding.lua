panels = { { name = "P", style = { rounding = 1e30 } } }
