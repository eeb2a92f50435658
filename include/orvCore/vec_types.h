// Plain float vectors passed by value between scripts, graphs and engine functions.
#pragma once

// Two floats x, y; zero unless given.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Three floats x, y, z; zero unless given.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
