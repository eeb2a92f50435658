// The process-wide registry of global variables and the text rules that set them.
// UI-thread only: no lock guards it.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvCore/registered_var.h"

using VarRegistry = std::unordered_map<std::string, RegisteredVar>;

// Defined with the core's other globals; reach it through GetVarRegistry.
extern VarRegistry g_VarRegistry;

// The global map, for direct find and iteration.
VarRegistry& GetVarRegistry();

// Inserts name, or repoints an existing entry (the last registration wins).
void RegisterVariable(const std::string& name, void* storage, VarType type);

// Parses value into the named global's storage by its type; unknown names are
// ignored. Int and float text that does not convert throws std::invalid_argument
// or std::out_of_range (storage unchanged); vec3/vec2 text that does not scan
// leaves the storage unchanged and prints
// "[SetRegisteredFromString] vec3 parse failed for '<name>' = \"<value>\"" to stderr.
void SetRegisteredFromString(const std::string& name, const std::string& value);

// Both setters' rule for one entry, with who ("[SetRegisteredFromString]" or
// "[SetLocalFromString]") opening the vec3/vec2 failure line.
void SetVariableFromString(const RegisteredVar& var, const std::string& name, const std::string& value,
                           const char* who);

// The rule without the message: true when text was stored, false when a
// vec3/vec2 text did not scan or the type has no text form (nothing changed, nothing
// printed). Int and float conversion failures throw as above.
bool StoreVariableFromText(const RegisteredVar& var, const std::string& text);

// A bool, int, float or string value as the console shows it ("true", "3", "2.5", the
// text); "" for the other types and for an entry without storage.
std::string VariableValueText(const RegisteredVar& var);

// The registration log in the working folder: lines "[VAR] <name> = <value>".
inline constexpr const char* kRegistryLogFile = "auto_registry_log.txt";

// The names the registration log holds; empty when it cannot be read.
std::set<std::string> RegistryLogNames();

// Adds a "[VAR] name = value" line to the registration log for each registered name it
// does not hold yet (line breaks in a value become blanks). The file is written whole, or
// left as it was when that fails; nothing is written when no name is new.
void LogRegisteredVariables(const std::vector<std::string>& names);
// LogRegisteredVariables of the one name.
void LogRegisteredVariable(const std::string& name);
