-- Runs once the editor has started: a graph of one Entry node.
function BuildGraph(ctx)
    ctx:CreateEntryNode(ImVec2(100, 100))
end
