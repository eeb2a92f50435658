panels = { { elements = { { type = "ProgressBar", value = 0/0, size = { 100, 20 } }, { type = "checkbox", elementStyle = { rounding = 0/0, borderWidth = 1e30 } } } } }
