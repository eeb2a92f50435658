// The graph-local variable registry (see graph_variable_registry.h).
#include "orvCore/graph_variable_registry.h"

#include "orvCore/variable_registry.h"

// Registering a name again overwrites its storage and type in place, so a pointer obtained earlier
// from GetLocalVariable sees the new pair.
void GraphVariableRegistry::RegisterVariable(const std::string& name, void* storage, VarType type) {
    variables_[name] = RegisteredVar{storage, type};
}

RegisteredVar* GraphVariableRegistry::GetLocalVariable(const std::string& name) {
    const auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : &it->second;
}

const RegisteredVar* GraphVariableRegistry::GetLocalVariable(const std::string& name) const {
    const auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : &it->second;
}

void GraphVariableRegistry::SetLocalFromString(const std::string& name, const std::string& value) {
    const RegisteredVar* var = GetLocalVariable(name);
    // An unregistered name is ignored without a message.
    if (var) SetVariableFromString(*var, name, value, "[SetLocalFromString]");
}

// Erasing an unknown name does nothing; a pointer GetLocalVariable gave out for an erased one
// dangles.
void GraphVariableRegistry::UnregisterVariable(const std::string& name) {
    variables_.erase(name);
}
