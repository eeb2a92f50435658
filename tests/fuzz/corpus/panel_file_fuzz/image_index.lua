panels = { { elements = { { type = "Image", autoplay = true, loop = true, switchInterval = 0, currentIndex = 2147483647, imagePaths = { "a", "b" } } } } }
