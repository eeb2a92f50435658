// The editor's registered variables and typed access to any registered variable.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "orvCore/registered_var.h"
#include "orvCore/vec_types.h"

// A registered variable read as a type other than the one it was registered with.
class VariableTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registers each editor variable with its type and default unless the name is already
// registered with storage; runs once while the library loads.
void RegisterEditorVariables();

// The storage of the registered variable name; throws std::runtime_error "Variable not found: "
// + name when it is missing or has no storage, VariableTypeError when its type is not expected.
void* GetRegisteredStorage(const std::string& name, VarType expected);

// The type code registered storage of C++ type T carries.
template <class T>
constexpr VarType VarTypeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return VarType::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return VarType::Int;
    else if constexpr (std::is_same_v<T, float>)
        return VarType::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return VarType::String;
    else if constexpr (std::is_same_v<T, Vec3>)
        return VarType::Vec3;
    else if constexpr (std::is_same_v<T, Vec2>)
        return VarType::Vec2;
    else
        static_assert(sizeof(T) == 0, "no registered-variable type for T");
}

// The registered variable name as a T (bool, int, float, std::string, Vec3, Vec2), for reading
// and writing; throws as GetRegisteredStorage does.
template <class T>
T& GetRegisteredVar(const std::string& name) {
    return *static_cast<T*>(GetRegisteredStorage(name, VarTypeOf<T>()));
}
