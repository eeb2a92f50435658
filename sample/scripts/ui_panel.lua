panels = {
    {
        id = "MainMenu",
        name = "MainMenu",
        position = { 20, 20 },
        size = { 240, 140 },
        minSize = { 0, 0 },
        maxSize = { 0, 0 },
        isStatic = false,
        hasInitialPosition = true,
        gridScale = 1,
        visible = true,
        style = {
            bgColor = { 0.121569, 0.360784, 0.619608, 1 },
            alpha = 1,
            rounding = 4,
            padding = 4
        },
        borderless = false,
        noTitleBar = true,
        noResize = true,
        noMove = false,
        noScrollbar = false,
        noCollapse = false,
        noBackground = false,
        HorisontalScrollbar = false,
        elements = {
            {
                id = "main_title",
                position = { 12, 12 },
                size = { 200, 24 },
                type = "label",
                text = "Orvane Editor",
                script = "",
                name = "main_title",
                label = "Orvane Editor",
                style = {
                    bgColor = { 0, 0, 0, 0 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    alpha = 1,
                    cornerRounding = 4,
                }
            },
            {
                id = "settings_button",
                position = { 12, 48 },
                size = { 200, 36 },
                type = "button",
                label = "Settings",
                script = "show_settings.lua",
                tooltip = "Show the settings panel",
                safeMode = false,
                name = "settings_button",
                style = {
                    bgColor = { 0.478431, 0.478431, 0.501961, 1 },
                    hoverColor = { 0.478431, 0.478431, 0.501961, 1 },
                    activeColor = { 0.478431, 0.478431, 0.501961, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 1, 1, 1, 1 },
                    cornerRounding = 6,
                    hoverScale = 0.1,
                    animSpeed = 6,
                    borderThickness = 1.8,
                    borderFlags = 240,
                    padding = { 8, 6 },
                    useTexture = false,
                    texture = ""
                }
            }
        }
    },
    {
        id = "Settings",
        name = "Settings",
        position = { 280, 20 },
        size = { 320, 160 },
        minSize = { 0, 0 },
        maxSize = { 0, 0 },
        isStatic = false,
        hasInitialPosition = true,
        gridScale = 1,
        visible = false,
        style = {
            bgColor = { 0.2, 0.2, 0.2, 1 },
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
            {
                id = "settings_text",
                position = { 12, 32 },
                size = { 280, 24 },
                type = "label",
                text = "Settings",
                script = "",
                name = "settings_text",
                label = "Settings",
                style = {
                    bgColor = { 0, 0, 0, 0 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    alpha = 1,
                    cornerRounding = 4,
                }
            }
        }
    },
    {
        id = "UpdateToast",
        name = "UpdateToast",
        position = { 900, 620 },
        size = { 360, 80 },
        minSize = { 0, 0 },
        maxSize = { 0, 0 },
        isStatic = false,
        hasInitialPosition = true,
        gridScale = 1,
        visible = false,
        style = {
            bgColor = { 0.14902, 0.14902, 0.14902, 1 },
            alpha = 1,
            rounding = 4,
            padding = 4
        },
        borderless = false,
        noTitleBar = true,
        noResize = false,
        noMove = false,
        noScrollbar = false,
        noCollapse = false,
        noBackground = false,
        HorisontalScrollbar = false,
        elements = {
            {
                id = "update_description",
                position = { 12, 12 },
                size = { 330, 56 },
                type = "label",
                text = "",
                script = "",
                name = "update_description",
                label = "",
                style = {
                    bgColor = { 0, 0, 0, 0 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    alpha = 1,
                    cornerRounding = 4,
                }
            }
        }
    }
}
