// The graph model: property reads, id lookups and the indexes behind them.
#include "orvEditor/node_graph.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../../support/scratch_folder.h"
#include "orvCore/config.h"
#include "orvEditor/graph_files.h"

namespace {

// These tests cover how NodeGraphExecutor stores nodes and links and finds them again by id. Nodes
// and links are added, removed, cleared and copied, and after each change the lookups GetNodeById,
// LinksFrom and LinksTo must match the lists. LinkNames turns looked-up positions into readable
// pairs, so order is checked along with content. The last test drives graph growth through direct
// calls, a script and a graph file until the configured limits stop it, with ErrorOf gathering the
// error from whichever way it is reported.
Node NodeWith(std::int32_t id, const char* name) {
    Node node;
    node.id = id;
    node.name = name;
    return node;
}

std::vector<std::string> LinkNames(const NodeGraphExecutor& executor,
                                   const NodeGraphExecutor::Positions& at) {
    std::vector<std::string> names;
    // Positions index Links() as it is now, so they are only good until the next change to the
    // links. A stale one would show up here as a wrong name.
    for (std::size_t p : at) names.push_back(executor.Links()[p].fromPort + ">" + executor.Links()[p].toPort);
    return names;
}

TEST(NodeGraph, GetPropertyNeverInsertsAndEditPropertyDoes) {
    Node node;
    node.set_property("key", "A");
    EXPECT_EQ(node.get_property("missing"), "");
    EXPECT_FALSE(node.has_property("missing"));
    EXPECT_EQ(node.properties.size(), 1u);
    // Unlike get_property, this adds the missing key with empty text, which accounts for the
    // second entry counted below.
    EXPECT_EQ(node.EditProperty("kind"), "");
    EXPECT_TRUE(node.has_property("kind"));
    node.set_property("key", "B");
    EXPECT_EQ(node.get_property("key"), "B");
    EXPECT_EQ(node.properties.size(), 2u);
}

TEST(NodeGraph, LookupsGiveTheFirstMatchInListOrderThroughChanges) {
    NodeGraphExecutor executor;
    EXPECT_EQ(executor.GetNodeById(0), nullptr);
    EXPECT_EQ(executor.nextId, 1);
    executor.AddNode(NodeWith(4, "first"));
    executor.AddNode(NodeWith(7, "other"));
    executor.AddNode(NodeWith(4, "second"));  // loaded files may repeat an id
    ASSERT_NE(executor.GetNodeById(4), nullptr);
    // With a repeated id the node added first wins, while NodesWithId gives both.
    EXPECT_EQ(executor.GetNodeById(4)->name, "first");
    EXPECT_EQ(executor.NodesWithId(4).size(), 2u);

    executor.CreateLink(4, "then0", 7, "exec");
    executor.CreateLink(7, "out", 4, "A");
    executor.CreateLink(4, "exec", 7, "exec");
    EXPECT_EQ(LinkNames(executor, executor.LinksFrom(4)),
              (std::vector<std::string>{"then0>exec", "exec>exec"}));
    EXPECT_EQ(LinkNames(executor, executor.LinksTo(7)),
              (std::vector<std::string>{"then0>exec", "exec>exec"}));

    // The two links left move down one position, from 1 and 2 to 0 and 1, so the lookups by node
    // must be brought up to date with the list.
    executor.RemoveLinkAt(0);
    EXPECT_EQ(LinkNames(executor, executor.LinksFrom(4)), (std::vector<std::string>{"exec>exec"}));
    EXPECT_EQ(LinkNames(executor, executor.LinksTo(4)), (std::vector<std::string>{"out>A"}));

    // Removing a node takes every node of that id and the links naming it.
    executor.RemoveNode(4);
    EXPECT_EQ(executor.GetNodeById(4), nullptr);
    ASSERT_NE(executor.GetNodeById(7), nullptr);
    EXPECT_EQ(executor.GetNodeById(7)->name, "other");
    // Both remaining links had node 4 at one end, so removing it empties the list.
    EXPECT_TRUE(executor.Links().empty());
    EXPECT_TRUE(executor.LinksTo(7).empty());

    // Node 9 does not exist; a link can be made without its target being present.
    executor.CreateLink(7, "then0", 9, "exec");
    executor.ClearNodes();
    EXPECT_EQ(executor.GetNodeById(7), nullptr);
    EXPECT_EQ(executor.Links().size(), 1u);  // links stay until replaced
    executor.ClearLinks();
    EXPECT_TRUE(executor.LinksFrom(7).empty());
}

TEST(NodeGraph, NodesWithOneNameStayApartByIdAndCopiesAreDeep) {
    NodeGraphExecutor executor;
    executor.AddNode(NodeWith(1, "same")).set_property("value", "1");
    executor.AddNode(NodeWith(2, "same")).set_property("value", "2");
    EXPECT_EQ(executor.GetNodeById(2)->get_property("value"), "2");

    // The copy must look up its own nodes. If it still reached the original's, the edit below
    // would change both graphs.
    NodeGraphExecutor copy = executor;
    copy.GetNodeById(1)->set_property("value", "changed");
    copy.AddNode(NodeWith(3, "new"));
    EXPECT_EQ(executor.GetNodeById(1)->get_property("value"), "1");
    EXPECT_EQ(executor.GetNodeById(3), nullptr);
    EXPECT_EQ(copy.GetNodeById(3)->name, "new");
}

// What a step threw as std::length_error, or reported on standard output or error.
template <typename Step>
std::string ErrorOf(Step step) {
    // Some ways of growing a graph throw and others print their error, so both streams are
    // captured and joined with the exception's text. An exception of another type passes through.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string thrown;
    try {
        step();
    } catch (const std::length_error& e) {
        thrown = e.what();
    }
    thrown += testing::internal::GetCapturedStdout();
    return thrown + testing::internal::GetCapturedStderr();
}

// With graph_max_nodes = 3 and graph_max_links = 2 each way of growing a graph stops at
// the bound with an error naming it; a refused graph file changes nothing.
TEST(NodeGraph, NodesAndLinksPerGraphAreBounded) {
    orv::test::ScratchFolder folder;
    ConfigSystem::Get().loadConfig(
        "settings", folder.Write("settings.cfg", "graph_max_nodes = 3\ngraph_max_links = 2\n"));
    // The script adds a third node, which the limit allows, then links without end. Only the error
    // from the link limit can stop it.
    const std::string loop = folder.Write("loop.lua",
                                          "function BuildGraph(ctx)\n"
                                          "  local a = ctx:CreateTickNode(ImVec2())\n"
                                          "  while true do ctx:CreateLink(a, 'exec', a, 'exec') end\n"
                                          "end\n");
    const std::string fourNodes =
        "graph = { nodes = { {id = 1}, {id = 2}, {id = 3}, {id = 4} }, links = {} }";
    // Each case starts with two nodes and one link. Adding nodes directly fits one more and fails
    // on the fourth, leaving 3 and 1; adding links fits one more and fails on the third, leaving 2
    // and 2. The script keeps what it built before the error, 3 and 2, while the refused file
    // leaves 2 and 1.
    const struct {
        const char* what;
        std::function<void(NodeGraphExecutor&)> grow;
        const char* error;
        std::size_t nodes, links;  // afterwards, from two nodes and one link
    } cases[] = {
        {"nodes",
         [](NodeGraphExecutor& e) {
             // Ends only by the exception thrown at the limit.
             for (;;) e.CreateEntryNode(ImVec2());
         },
         "node exceeds the limit of 3 nodes per graph", 3, 1},
        {"links",
         [](NodeGraphExecutor& e) {
             for (;;) e.CreateLink(1, "exec", 2, "exec");
         },
         "link exceeds the limit of 2 links per graph", 2, 2},
        {"a script that links forever", [&](NodeGraphExecutor& e) { LoadScript(e, loop); },
         "link exceeds the limit of 2 links per graph", 3, 2},
        {"a graph file of four nodes", [&](NodeGraphExecutor& e) { ReadGraphData(e, fourNodes, "four"); },
         "node exceeds the limit of 3 nodes per graph", 2, 1},
    };
    for (const auto& c : cases) {
        NodeGraphExecutor executor;
        // The two tick nodes get ids 1 and 2, which the link below and the link case rely on.
        executor.CreateTickNode(ImVec2());
        executor.CreateTickNode(ImVec2());
        executor.CreateLink(1, "exec", 2, "exec");
        const std::string error = ErrorOf([&] { c.grow(executor); });
        // Searched for as a part of the text, since the error may come with more around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(executor.Nodes().size(), c.nodes) << c.what;
        EXPECT_EQ(executor.Links().size(), c.links) << c.what;
    }
    // The settings belong to a shared instance, so limits of 3 and 2 left in place would also bind
    // graphs built by later tests.
    ConfigSystem::Get().loadConfig("settings", folder / "absent.cfg");
}

}  // namespace
