// Undo/redo manager: stack moves, the null command, and commands that throw.
#include "orvCore/undo_redo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Appends its letter to a shared journal on execute, removes it on undo.
class JournalCommand : public IUndoableCommand {
public:
    // The command keeps a reference to the journal, not a copy, so the string must outlive every
    // command made from it.
    JournalCommand(std::string& journal, char letter) : journal(journal), letter(letter) {}
    void execute() override {
        // The throw comes before the journal is touched, so a failed execute leaves no letter
        // behind.
        if (failExecute) throw std::runtime_error("execute failed");
        journal.push_back(letter);
    }
    void undo() override {
        if (failUndo) throw std::runtime_error("undo failed");
        ASSERT_FALSE(journal.empty());
        // The last letter must be this command's own, so undoing in any order but the reverse of
        // execution fails here.
        EXPECT_EQ(journal.back(), letter);
        journal.pop_back();
    }
    bool failExecute = false;
    bool failUndo = false;

private:
    std::string& journal;
    char letter;
};

class UndoRedo : public ::testing::Test {
protected:
    std::shared_ptr<JournalCommand> Make(char letter) {
        return std::make_shared<JournalCommand>(journal, letter);
    }
    // Declared before manager and therefore destroyed after it, so commands the manager still
    // holds never refer to a dead string.
    std::string journal;
    CommandUndoRedoManager manager;
};

TEST_F(UndoRedo, UndoAndRedoWalkTheHistory) {
    manager.execute(Make('A'));
    manager.execute(Make('B'));
    EXPECT_EQ(journal, "AB");
    manager.undo();
    manager.undo();
    EXPECT_EQ(journal, "");
    EXPECT_FALSE(manager.canUndo());
    EXPECT_TRUE(manager.canRedo());
    manager.redo();
    EXPECT_EQ(journal, "A");
    manager.redo();
    EXPECT_EQ(journal, "AB");
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoRedo, NewCommandAfterUndoClearsRedo) {
    manager.execute(Make('A'));
    manager.execute(Make('B'));
    manager.undo();
    // B is undone when C arrives, so the redo stack holds B until this call clears it and the
    // journal goes from "A" to "AC".
    manager.execute(Make('C'));
    EXPECT_FALSE(manager.canRedo());
    manager.redo();  // nothing left to redo
    EXPECT_EQ(journal, "AC");
    manager.undo();
    manager.undo();
    EXPECT_EQ(journal, "");
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoRedo, EmptyStacksAndNullCommandChangeNothing) {
    manager.undo();
    manager.redo();
    manager.execute(Make('A'));
    manager.undo();
    manager.execute(nullptr);  // must neither crash nor clear the redo stack
    EXPECT_FALSE(manager.canUndo());
    EXPECT_TRUE(manager.canRedo());
    manager.redo();
    EXPECT_EQ(journal, "A");
}

TEST_F(UndoRedo, ThrowingExecuteLeavesBothStacksAlone) {
    manager.execute(Make('A'));
    manager.undo();
    // Kept as a pointer to the concrete class so the test can set its failure flag.
    auto failing = Make('X');
    failing->failExecute = true;
    EXPECT_THROW(manager.execute(failing), std::runtime_error);
    EXPECT_FALSE(manager.canUndo());
    // A was undone earlier and must still be waiting for redo, so the redo stack may be cleared
    // only after execute has succeeded.
    EXPECT_TRUE(manager.canRedo());
}

TEST_F(UndoRedo, ThrowingUndoOrRedoDropsTheCommand) {
    auto first = Make('A');
    manager.execute(first);
    // Set after a successful execute, so only the undo throws. The command then ends up on neither
    // stack, although its letter is still in the journal.
    first->failUndo = true;
    EXPECT_THROW(manager.undo(), std::runtime_error);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());

    auto second = Make('B');
    manager.execute(second);
    manager.undo();
    // B has been undone once without trouble and sits on the redo stack. The redo calls execute
    // again, which now throws, and B is lost from both stacks.
    second->failExecute = true;
    EXPECT_THROW(manager.redo(), std::runtime_error);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

}  // namespace
