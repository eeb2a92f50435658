// The frame time that timers and the event runtime advance by.
#pragma once

// The UI context's delta time of this frame when it has a positive one, else 0.016 s.
float GetFrameDeltaTime();
