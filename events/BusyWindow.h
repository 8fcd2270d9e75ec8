#pragma once

// A window kept busy during a long loop: disabled under the hourglass, then restored.
class BusyWindow {
public:
    virtual ~BusyWindow() = default;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
};
