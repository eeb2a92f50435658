panels = {
    { elements = { { type = "button", style = { texture = "save" } }, { type = "SliderInt", value = 7, max = "9" },
                   { type = "DragFloat3", value = "1, 2.5, -3" }, { type = "ComboBox", items = { {}, { label = "b" } } },
                   { type = "mystery" }, { id = "Element", type = "label" }, 42 } },
    { id = 5, name = 6 },
}
