local n = 0
panels = setmetatable({}, { __index = function(t, i) n = n + 1; if n < 4 then return { name = "p" .. n } end end })
