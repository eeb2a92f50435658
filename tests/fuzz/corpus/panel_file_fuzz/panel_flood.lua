panels = {} for i = 1, 30000 do panels[i] = {} end
