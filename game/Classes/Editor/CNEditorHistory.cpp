/*
 * Holds whole copies of the level on two stacks. An undo or redo moves the current level to the
 * other stack, and record() drops the oldest copy once there are more than kDepth.
 */
#include "CNEditorHistory.h"

void CNEditorHistory::record(const CNEditorLevel& current) {
    undoStack.push_back(current);
    if (undoStack.size() > kDepth) undoStack.erase(undoStack.begin());
    redoStack.clear();
}

bool CNEditorHistory::undo(CNEditorLevel& current) {
    if (undoStack.empty()) return false;
    redoStack.push_back(current);
    current = undoStack.back();
    undoStack.pop_back();
    return true;
}

bool CNEditorHistory::redo(CNEditorLevel& current) {
    if (redoStack.empty()) return false;
    undoStack.push_back(current);
    current = redoStack.back();
    redoStack.pop_back();
    return true;
}

void CNEditorHistory::clear() {
    undoStack.clear();
    redoStack.clear();
}
