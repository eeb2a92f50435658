// A named variable's binding: storage owned by the registrant plus its type code.
#pragma once

#include <cstdint>

// Type codes of registered storage; the numbers are part of the variables' contract.
enum class VarType : std::int32_t {
    Bool = 0,          // bool
    Int = 1,           // 32-bit int
    Float = 2,         // float
    String = 3,        // std::string
    VectorInt = 4,     // std::vector<int>
    VectorFloat = 5,   // std::vector<float>
    VectorString = 6,  // std::vector<std::string>
    Vec3 = 7,          // three consecutive floats
    Vec2 = 8,          // two consecutive floats
    Float4 = 9,        // four consecutive floats (editor only; the text setters ignore it)
};

// Registries never allocate, copy or free `ptr`.
struct RegisteredVar {
    void* ptr = nullptr;
    VarType type = VarType::Bool;
};

// "bool", "int", "float", "string", "vector<int>", "vector<float>",
// "vector<string>", "vec3", "vec2"; the empty text for any other code.
const char* VarTypeText(VarType type);
