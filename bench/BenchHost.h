#pragma once

#include "EditorHost.h"

// The game window's part in the editor benchmarks: it takes every call and does nothing, so
// only the editor's own work is timed.
class BenchHost : public EditorHost {
public:
    QRect hostFrameGeometry() const override { return {100, 80, 600, 500}; }
    QMargins hostFrameMargins() const override { return {}; }
    void hideHost() override {}
    void setHostCaption(const QString&) override {}
    void setDefaultVocabularyItem(bool, bool) override {}
    void resetScoreAndNewWord() override {}
    void showHostWithFocus() override {}
};
