panels = { { position = { 0/0, 0/0 }, size = { 0/0, 1e30 }, gridScale = 1e-30, style = { alpha = 0/0, rounding = 0/0, padding = 1e30 } } }
