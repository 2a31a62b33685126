// Undo and redo for the editor: every change stores the level as it was before, so undoing puts
// back exactly that level (element order included) whatever the change did.
#pragma once

#include <cstddef>
#include <vector>

#include "CNEditorLevel.h"

class CNEditorHistory {
public:
    // Levels are small; a long session of edits still fits many times over.
    static constexpr std::size_t kDepth = 200;

    // Call before changing `current`; a new change forgets what could be redone.
    void record(const CNEditorLevel& current);
    bool canUndo() const { return !undoStack.empty(); }
    bool canRedo() const { return !redoStack.empty(); }
    // Swap `current` for the level before (after) it; false when there is none.
    bool undo(CNEditorLevel& current);
    bool redo(CNEditorLevel& current);
    void clear();

private:
    std::vector<CNEditorLevel> undoStack;
    std::vector<CNEditorLevel> redoStack;
};
