// The undo/redo manager: two stacks of shared commands, no size limit.
#include "orvCore/undo_redo.h"

#include <utility>

void CommandUndoRedoManager::execute(std::shared_ptr<IUndoableCommand> cmd) {
    if (!cmd) return;
    cmd->execute();
    undoStack.push_back(std::move(cmd));
    redoStack.clear();
}

void CommandUndoRedoManager::undo() {
    if (undoStack.empty()) return;
    std::shared_ptr<IUndoableCommand> cmd = std::move(undoStack.back());
    undoStack.pop_back();
    cmd->undo();
    redoStack.push_back(std::move(cmd));
}

void CommandUndoRedoManager::redo() {
    if (redoStack.empty()) return;
    std::shared_ptr<IUndoableCommand> cmd = std::move(redoStack.back());
    redoStack.pop_back();
    cmd->execute();
    undoStack.push_back(std::move(cmd));
}

bool CommandUndoRedoManager::canUndo() const {
    return !undoStack.empty();
}

bool CommandUndoRedoManager::canRedo() const {
    return !redoStack.empty();
}
