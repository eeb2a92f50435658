panels = { { elements = { { type = "SliderInt", size = { 100, 20 }, min = "-2000000000", max = 2147483647 } } } }
