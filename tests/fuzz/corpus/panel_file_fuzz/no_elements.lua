panels = {
    {
        id = "P",
        name = "P",
        position = { 0, 0 },
        size = { 0, 0 },
        minSize = { 0, 0 },
        maxSize = { 0, 0 },
        isStatic = false,
        hasInitialPosition = false,
        gridScale = 1,
        visible = true,
        style = {
            bgColor = { 0.235294, 0.235294, 0.235294, 1 },
            alpha = 1,
            rounding = 4,
            padding = 4
        },
        borderless = false,
        noTitleBar = false,
        noResize = false,
        noMove = false,
        noScrollbar = false,
        noCollapse = false,
        noBackground = false,
        HorisontalScrollbar = false,
        elements = {
        }
    }
}
