// The function list, its first-match index and the variable-storage accessor.
#include "orvEditor/function_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "orvCore/variable_registry.h"

std::vector<FunctionDescriptor>& GetFunctionRegistry() {
    static std::vector<FunctionDescriptor> registry;
    return registry;
}

namespace {

// Name -> position of its first descriptor. Extended when the list has grown, which
// only happens while the library loads; rebuilt when it shrank or its last indexed entry
// changed (or a lookup finds it out of date), so it never points past the end.
struct FirstMatchIndex {
    std::size_t indexedCount = 0;
    std::string lastIndexedName;
    std::unordered_map<std::string, std::size_t> firstByName;

    void CatchUp(const std::vector<FunctionDescriptor>& list) {
        if (list.size() < indexedCount ||
            (indexedCount > 0 && list[indexedCount - 1].name != lastIndexedName))
            Rebuild();
        if (indexedCount == list.size()) return;
        for (; indexedCount < list.size(); ++indexedCount)
            firstByName.try_emplace(list[indexedCount].name, indexedCount);
        lastIndexedName = list.back().name;
    }
    void Rebuild() {
        indexedCount = 0;
        firstByName.clear();
    }
};

FirstMatchIndex& Index() {
    static FirstMatchIndex index;
    return index;
}

}  // namespace

const FunctionDescriptor* FindFunction(const std::string& name) {
    std::vector<FunctionDescriptor>& list = GetFunctionRegistry();
    FirstMatchIndex& index = Index();
    index.CatchUp(list);
    auto it = index.firstByName.find(name);
    // A list changed in place can still match the index at its last entry (names repeat), so
    // a wrong hit and every miss are checked against the list itself.
    const auto named = [&name](const FunctionDescriptor& d) { return d.name == name; };
    const bool stale = it == index.firstByName.end() ? std::any_of(list.begin(), list.end(), named)
                                                     : !named(list[it->second]);
    if (stale) {
        index.Rebuild();
        index.CatchUp(list);
        it = index.firstByName.find(name);
    }
    return it == index.firstByName.end() ? nullptr : &list[it->second];
}

const FunctionDescriptor* FindCallableFunction(const std::string& name) {
    const FunctionDescriptor* first = FindFunction(name);
    if (!first || first->invoker) return first;
    const std::vector<FunctionDescriptor>& list = GetFunctionRegistry();
    for (auto it = list.begin() + (first - list.data()) + 1; it != list.end(); ++it)
        if (it->name == name && it->invoker) return &*it;
    return nullptr;
}

void* GetFloatVar(const std::string& name) {
    const auto& registry = GetVarRegistry();
    const auto it = registry.find(name);
    if (it == registry.end() || it->second.ptr == nullptr)
        throw std::runtime_error("Variable not found: " + name);
    return it->second.ptr;
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}
