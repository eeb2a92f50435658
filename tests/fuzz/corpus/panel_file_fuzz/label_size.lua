panels = { { elements = { { type = "label", id = "l", size = { 0/0, 1e30 } } } } }
