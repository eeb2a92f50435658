// The process-wide list of functions that the console, node graphs and graph scripts
// call by name with text arguments. Filled while orvEditor loads; read-only after.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "orvCore/variant_value.h"

using FunctionInvoker = std::function<VariantValue(const std::vector<std::string>&)>;
// The same call with values: each converts to its parameter as its text would, so the
// answer is the text invoker's for those values' texts.
using ValueInvoker = std::function<VariantValue(std::span<const VariantValue>)>;

struct FunctionDescriptor {
    std::string name;
    std::uint64_t paramCount = 0;
    FunctionInvoker invoker;                 // never empty for a registered function
    std::string returnType;                  // type-name text, "void" without result
    std::vector<std::string> paramNames;     // one per parameter
    std::vector<std::string> paramTypes;     // type-name text per parameter
    std::vector<std::string> paramDefaults;  // no registration fills it
    ValueInvoker valueInvoker;               // set by the registration objects; may be empty
};

// Every registration in registration order, duplicates included.
std::vector<FunctionDescriptor>& GetFunctionRegistry();

// The first descriptor registered under exactly this name, or null. Indexed: the
// same answer as a scan from the front, without scanning.
const FunctionDescriptor* FindFunction(const std::string& name);
// The first descriptor of that name whose invoker is set, or null.
const FunctionDescriptor* FindCallableFunction(const std::string& name);

// The storage of the named global variable; throws std::runtime_error
// "Variable not found: <name>" when there is none or it has no storage.
void* GetFloatVar(const std::string& name);

// Type-name text of a type as the registry records it (readable demangled name,
// const and reference removed). NormalizeTypeName's table uses the same texts.
std::string DemangledTypeName(const std::type_info& type);
template <typename T>
const std::string& TypeNameText() {
    static const std::string text = DemangledTypeName(typeid(std::remove_cvref_t<T>));
    return text;
}
