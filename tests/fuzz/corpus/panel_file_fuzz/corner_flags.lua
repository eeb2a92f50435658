panels = { { elements = { { type = "button", size = { 40, 20 }, style = { borderFlags = 17, cornerRounding = 1e30, hoverScale = 1e30 } } } } }
