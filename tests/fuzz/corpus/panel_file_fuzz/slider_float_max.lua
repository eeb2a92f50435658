panels = { { elements = { { type = "SliderFloat", size = { 100, 20 }, max = "3e38", value = "0/0" } } } }
