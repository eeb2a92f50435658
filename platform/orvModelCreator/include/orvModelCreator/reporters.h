// The model-tool library's reporter interfaces and the slots the host installs them in.
// The slot order of each interface is fixed: implementations override by position.
#pragma once

#include <string>

// Progress of a long model operation.
class IModelCreatorProgressReporter {
public:
    // Shows the bar at progress with text; a positive timeout (seconds) hides it later.
    virtual void Show(float progress, const std::string& text, float timeout) = 0;
    // Moves the bar; an empty text keeps the last one.
    virtual void Update(float progress, const std::string& text) = 0;
    virtual void Hide() = 0;
    virtual void Draw() = 0;
    virtual ~IModelCreatorProgressReporter() = default;
};

// Short messages shown one at a time.
class IModelCreatorToastReporter {
public:
    // Queues text for duration seconds.
    virtual void Push(const std::string& text, float duration) = 0;
    virtual void Draw() = 0;
    virtual ~IModelCreatorToastReporter() = default;
};

// The installed reporters; null until the host installs them, never owned here.
extern IModelCreatorProgressReporter* mc_ProgressReporter;
extern IModelCreatorToastReporter* ms_ToastReporter;
