// History of undoable operations kept as shared command objects. UI-thread only:
// the manager takes no lock.
#pragma once

#include <deque>
#include <memory>

// One undoable operation; execute() must be repeatable after undo() for redo.
class IUndoableCommand {
public:
    virtual ~IUndoableCommand() = default;
    virtual void undo() = 0;
    virtual void execute() = 0;
};

class CommandUndoRedoManager {
public:
    // Runs cmd, pushes it on the undo stack and empties the redo stack. A null
    // command changes nothing; if cmd's execute throws, both stacks stay as they were.
    void execute(std::shared_ptr<IUndoableCommand> cmd);
    // Moves the top undo command to the redo stack after undoing it; no-op when empty.
    // If its undo throws, the exception propagates and the command is dropped.
    void undo();
    // Moves the top redo command to the undo stack after executing it; no-op when
    // empty. If its execute throws, the exception propagates and the command is dropped.
    void redo();
    // True when there is something to undo.
    bool canUndo() const;
    // True when there is something to redo.
    bool canRedo() const;

private:
    std::deque<std::shared_ptr<IUndoableCommand>> undoStack;  // back is the top
    std::deque<std::shared_ptr<IUndoableCommand>> redoStack;
};

// The core library's one manager, offered to the host and the engine libraries.
extern CommandUndoRedoManager g_undoManager;
