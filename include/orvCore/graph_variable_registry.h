// A graph-local variable registry; callers look names up here before the global one.
// UI-thread only: no lock guards it.
#pragma once

#include <string>
#include <unordered_map>

#include "orvCore/registered_var.h"

class GraphVariableRegistry {
public:
    using Map = std::unordered_map<std::string, RegisteredVar>;

    // Inserts name, or repoints an existing entry (the last registration wins).
    void RegisterVariable(const std::string& name, void* storage, VarType type);
    // The entry inside the registry, or null; stays valid until that entry is removed,
    // however many others are added.
    RegisteredVar* GetLocalVariable(const std::string& name);
    const RegisteredVar* GetLocalVariable(const std::string& name) const;
    // Same rules as SetRegisteredFromString, messages tagged "[SetLocalFromString]".
    void SetLocalFromString(const std::string& name, const std::string& value);
    // Removes the entry if present; its storage is the registrant's to free.
    void UnregisterVariable(const std::string& name);
    // Every entry, for iteration.
    const Map& GetVariables() const { return variables_; }

private:
    Map variables_;
};
