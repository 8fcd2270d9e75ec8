#pragma once

// Told before and after each change of the editor's list, so that a view of the list (an item
// model) can follow it: one item inserted or removed at row, or the whole list replaced.
class VocabularyWatcher {
public:
    virtual ~VocabularyWatcher() = default;
    virtual void beginInsert(int row) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
};
