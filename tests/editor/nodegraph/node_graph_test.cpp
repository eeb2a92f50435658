// The graph model: property reads, id lookups and the indexes behind them.
#include "orvEditor/node_graph.h"

#include <gtest/gtest.h>

namespace {

Node NodeWith(std::int32_t id, const char* name) {
    Node node;
    node.id = id;
    node.name = name;
    return node;
}

std::vector<std::string> LinkNames(const NodeGraphExecutor& executor,
                                   const NodeGraphExecutor::Positions& at) {
    std::vector<std::string> names;
    for (std::size_t p : at) names.push_back(executor.Links()[p].fromPort + ">" + executor.Links()[p].toPort);
    return names;
}

TEST(NodeGraph, GetPropertyNeverInsertsAndEditPropertyDoes) {
    Node node;
    node.set_property("key", "A");
    EXPECT_EQ(node.get_property("missing"), "");
    EXPECT_FALSE(node.has_property("missing"));
    EXPECT_EQ(node.properties.size(), 1u);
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
    EXPECT_EQ(executor.GetNodeById(4)->name, "first");
    EXPECT_EQ(executor.NodesWithId(4).size(), 2u);

    executor.CreateLink(4, "then0", 7, "exec");
    executor.CreateLink(7, "out", 4, "A");
    executor.CreateLink(4, "exec", 7, "exec");
    EXPECT_EQ(LinkNames(executor, executor.LinksFrom(4)),
              (std::vector<std::string>{"then0>exec", "exec>exec"}));
    EXPECT_EQ(LinkNames(executor, executor.LinksTo(7)),
              (std::vector<std::string>{"then0>exec", "exec>exec"}));

    executor.RemoveLinkAt(0);
    EXPECT_EQ(LinkNames(executor, executor.LinksFrom(4)), (std::vector<std::string>{"exec>exec"}));
    EXPECT_EQ(LinkNames(executor, executor.LinksTo(4)), (std::vector<std::string>{"out>A"}));

    // Removing a node takes every node of that id and the links naming it.
    executor.RemoveNode(4);
    EXPECT_EQ(executor.GetNodeById(4), nullptr);
    ASSERT_NE(executor.GetNodeById(7), nullptr);
    EXPECT_EQ(executor.GetNodeById(7)->name, "other");
    EXPECT_TRUE(executor.Links().empty());
    EXPECT_TRUE(executor.LinksTo(7).empty());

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

    NodeGraphExecutor copy = executor;
    copy.GetNodeById(1)->set_property("value", "changed");
    copy.AddNode(NodeWith(3, "new"));
    EXPECT_EQ(executor.GetNodeById(1)->get_property("value"), "1");
    EXPECT_EQ(executor.GetNodeById(3), nullptr);
    EXPECT_EQ(copy.GetNodeById(3)->name, "new");
}

}  // namespace
