// Fuzzes the graph data reader: the input bytes are a data-form file. Nothing may crash or
// hang (the data budget stops runaway files), and a file the reader refuses must leave the
// edited graph exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orvEditor/graph_files.h"
#include "quick_data.h"

namespace {

// The graph every input starts from.
void Fill(NodeGraphExecutor& executor) {
    executor.ClearNodes();
    executor.ClearLinks();
    executor.nextId = 1;
    executor.CreateTimerNode(ImVec2(1, 2));
    executor.CreateLink(1, "then", 1, "exec");
}

bool SameAsFilled(NodeGraphExecutor& executor) {
    const Node* node = executor.GetNodeById(1);
    return executor.Nodes().size() == 1 && node && node->type == Timer && node->position.x == 1 &&
           node->position.y == 2 && executor.Links().size() == 1 && executor.Links()[0].fromPort == "then" &&
           executor.nextId == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = orv::fuzz::QuietAndQuick();
    (void)ready;
    static NodeGraphExecutor executor;
    Fill(executor);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ReadGraphData(executor, bytes, "fuzz.graph.lua") && !SameAsFilled(executor)) std::abort();
    return 0;
}
