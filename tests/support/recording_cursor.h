// Test support: a cursor controller that records what it was asked, installed as
// g_CursorController for the life of the object.
#pragma once

#include <string>
#include <vector>

#include "orvRender/cursor_controller.h"

namespace orv::test {

class RecordingCursor final : public ICursorController {
public:
    RecordingCursor() : previous(g_CursorController) { g_CursorController = this; }
    ~RecordingCursor() override { g_CursorController = previous; }
    RecordingCursor(const RecordingCursor&) = delete;
    RecordingCursor& operator=(const RecordingCursor&) = delete;

    void Hide() override { Record("Hide", true); }
    void Show() override { Record("Show", false); }
    bool IsHidden() const override { return hidden; }
    void GetPosition(double& x, double& y) override {
        x = posX;
        y = posY;
    }
    void SetPosition(double x, double y) override {
        posX = x;
        posY = y;
        calls.push_back("SetPosition");
    }

    // Every call in order; consecutive Hides are recorded once.
    std::vector<std::string> calls;
    double posX = 0.0, posY = 0.0;

private:
    void Record(const char* call, bool hide) {
        if (!(hide && hidden)) calls.push_back(call);
        hidden = hide;
    }
    ICursorController* previous;
    bool hidden = false;
};

}  // namespace orv::test
