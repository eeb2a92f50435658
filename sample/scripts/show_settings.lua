-- Run by the "Settings" button of the main menu: shows the "Settings" panel.
function BuildGraph(ctx)
    local entry = ctx:CreateEntryNode(ImVec2(100, 100))
    local show = ctx:CreateNodeFromAutoFunction("SetPanelVisibleByName", ImVec2(350, 100))
    local node = ctx:GetNodeById(show)
    node:set_property("input_prop_name", "panel")
    node:set_property("panel", "Settings")
    node:set_property("input_prop_visible", "shown")
    node:set_property("shown", "true")
    ctx:CreateLink(entry, "exec", show, "exec")
end
