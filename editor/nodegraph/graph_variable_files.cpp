// Variable nodes and the variables files beside graph scripts (see graph_variable_files.h).
// Every file is read as data: text only, in a fresh state with the base library alone,
// under the Lua layer's instruction budget and memory cap.
#include "orvEditor/graph_variable_files.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <variant>

#include "folder_walk.h"
#include "orvCore/file_io.h"
#include "orvCore/graph_variable_registry.h"
#include "orvCore/number_text.h"
#include "orvCore/variable_registry.h"
#include "orvCore/vec_types.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/internal_id.h"
#include "orvEditor/lua_text.h"
#include "orvEditor/node_graph.h"
#include "orvLua/orvlua.h"
#include "variables_file.h"

namespace orv::nodegraph {
namespace {

namespace fs = std::filesystem;

// Ties writing and loading together: VarsFilePath ends the file names it builds with this suffix,
// and LoadLocalVarsFromFile reads only files whose names end with it.
constexpr std::string_view kVarsSuffix = "_vars.lua";

// Storage of the registered variables: one slot per registry, name and type, reused when
// the same name and type is registered again. Slots live as long as the library, since
// registries and the code reading them hold their pointers.
class VariableStorage {
public:
    // T has to be the C++ type that goes with type, since the pair picks one slot: Store passes
    // bool with VarType::Bool, Vec3 with VarType::Vec3 and so on. For another T, get_if would give
    // null, which Store dereferences.
    template <class T>
    T* Slot(const void* registry, const std::string& name, VarType type) {
        // T{} is placed only for a new key; an existing slot is returned as it is, so pointers
        // handed out earlier stay good and see the next value stored.
        auto [it, added] = slots_.try_emplace(Key{registry, name, type}, T{});
        return std::get_if<T>(&it->second);
    }

private:
    using Key = std::tuple<const void*, std::string, VarType>;
    // A std::map because its nodes do not move when others are inserted; a container that
    // relocates its elements would leave the registries with dangling pointers.
    std::map<Key, std::variant<bool, int, float, std::string, Vec3, Vec2>> slots_;
};

VariableStorage g_variableStorage;
std::set<std::string> g_loggedVariableNames;

// The core's global registry through the same interface as a graph registry.
struct GlobalRegistry {
    // The leading :: in the body is needed: without it the name would find this method again, not
    // the core's free function.
    void RegisterVariable(const std::string& name, void* storage, VarType type) const {
        ::RegisterVariable(name, storage, type);
    }
};
const GlobalRegistry g_globalRegistry;

// Writes the value before registering the pointer, so the registry is never handed a slot that
// still holds a default. The registry's address is part of the slot's key, so the same name in a
// graph registry and in the global one has separate storage. Registering "hp" as an int and later
// as a float uses two slots, and the int slot stays valid for code still holding it.
template <class T, class Registry>
void Store(Registry& registry, const std::string& name, VarType type, T value) {
    T* slot = g_variableStorage.Slot<T>(&registry, name, type);
    *slot = std::move(value);
    registry.RegisterVariable(name, slot, type);
}

// Case matters: "True" and "yes" read as false.
bool IsTrueText(const std::string& text) {
    return text == "true" || text == "1";
}

template <class V>
V ScanVector(const std::string& text) {
    V vector;
    // The count comes from the size of V, three floats for Vec3 and two for Vec2, and the scan
    // writes them one after another from x. V must therefore hold nothing but its floats, with x
    // first.
    ScanCommaFloats(text, sizeof(V) / sizeof(float), &vector.x);
    return vector;
}

// Registers the value text by type name, as a variable node declares it.
void RegisterFromText(GraphVariableRegistry& registry, const std::string& name, const std::string& type,
                      const std::string& text) {
    // The number parsers report bad text by exceptions derived from std::logic_error. An "int"
    // with the text "fast" is then registered under the same name as a String holding "fast", so
    // the variable still exists.
    try {
        if (type == "bool") return Store(registry, name, VarType::Bool, IsTrueText(text));
        if (type == "int") return Store(registry, name, VarType::Int, ParseInt(text));
        if (type == "float") return Store(registry, name, VarType::Float, ParseFloat(text));
    } catch (const std::logic_error&) {  // no number, or out of range
        return Store(registry, name, VarType::String, text);
    }
    // A type name that matches none of the cases falls off the end and registers nothing.
    if (type == "string") return Store(registry, name, VarType::String, text);
    if (type == "vec3") return Store(registry, name, VarType::Vec3, ScanVector<Vec3>(text));
    if (type == "vec2") return Store(registry, name, VarType::Vec2, ScanVector<Vec2>(text));
}

// The vector defaults use the comma form that ScanCommaFloats reads, so the same text serves the
// node's properties, the registry and the variables file.
std::string DefaultValueText(const std::string& type) {
    if (type == "bool") return "false";
    if (type == "int" || type == "float") return "0";
    if (type == "vec3") return "0.0,0.0,0.0";
    if (type == "vec2") return "0.0,0.0";
    return {};
}

std::string NumberOrZero(double value) {
    return LuaNumber(value).value_or("0");
}

// The rewriters' value text of an element read from a file.
std::string ValueText(const FileVariable& variable) {
    const FileValue& value = variable.value;
    const std::string type = variable.type.value_or("");
    // Zero for any type that is not a vector, which sends those to the switch below; so does a
    // vector type whose value is not a table.
    const int components = type == "vec3" ? 3 : type == "vec2" ? 2 : 0;
    if (components && value.type == orvlua::Type::Table) {
        std::string text;
        for (int i = 0; i < components; ++i) {
            if (i) text += ',';
            // Narrowed to float first, since the vector types hold floats; a component the table
            // lacks is written as 0.
            text += LuaNumber(static_cast<float>(value.components[i].value_or(0.0))).value_or("0");
        }
        return text;
    }
    switch (value.type) {
        case orvlua::Type::String:
            return value.text;
        case orvlua::Type::Number:
            return NumberOrZero(value.number);
        case orvlua::Type::Boolean:
            return value.boolean ? "true" : "false";
        // Nil, or a table under a type that is not a vector, has no text form here.
        default:
            return "0";
    }
}

// The value literal of one entry.
std::string ValueLiteral(const VarsEntry& entry) {
    // Quoted whatever the text looks like, so a string "12" reads back as a string and not as a
    // number.
    if (entry.type == "string" || entry.type == "char") return LuaQuote(entry.value);
    if (entry.type == "bool") return IsTrueText(entry.value) ? "true" : "false";
    if (entry.type == "vec3" || entry.type == "vec2") {
        // Starts at zero so that components the scan does not write come out as 0 in the literal.
        float parts[3] = {0.0f, 0.0f, 0.0f};
        const int count = entry.type == "vec3" ? 3 : 2;
        ScanCommaFloats(entry.value, count, parts);
        std::string literal = "{";
        for (int i = 0; i < count; ++i) {
            if (i) literal += ", ";
            literal += LuaNumber(parts[i]).value_or("0");
        }
        return literal + "}";
    }
    // A number only when the text is one; anything else stays a text, never code.
    if (const std::optional<double> number = ParseWholeNumber(entry.value)) return *LuaNumber(*number);
    // Such text under "int" or "float" reads back as a string value, which RegisterFileVariable
    // does not accept for those types, so it stays in the file but registers nothing.
    return LuaQuote(entry.value);
}

// Takes the Lua type first and then reads only that kind, so the type recorded is the one the file
// used. RegisterFileVariable compares it with the declared type, and ValueText picks the text form
// by it.
FileValue ReadValue(const orvlua::Table& element) {
    FileValue value;
    value.type = element.TypeOf("value");
    switch (value.type) {
        case orvlua::Type::Boolean:
            value.boolean = element.GetOr<bool>("value", false);
            break;
        case orvlua::Type::Number:
            value.number = element.GetOr<double>("value", 0.0);
            break;
        case orvlua::Type::String:
            value.text = element.GetOr<std::string>("value", "");
            break;
        case orvlua::Type::Table: {
            // The dereference relies on TypeOf having just reported a table.
            const orvlua::Table table = *element.Get<orvlua::Table>("value");
            // Lua counts from 1. A component that does not read as a number stays empty, which
            // registration treats as a vector with a part missing and a rewrite treats as 0.
            for (int i = 0; i < 3; ++i) value.components[i] = table.Get<double>(i + 1);
            break;
        }
        default:
            break;
    }
    return value;
}

// The elements of variables up to the first nil.
std::vector<FileVariable> ReadElements(const orvlua::Table& variables) {
    std::vector<FileVariable> out;
    // Elements that are not tables are skipped. A table without a name or type is kept with that
    // field empty: registration passes over it, while a rewrite keeps it in the file.
    variables.ForEachIndex([&](lua_Integer, const orvlua::Slot& value) {
        if (const std::optional<orvlua::Table> element = value.Get<orvlua::Table>())
            out.push_back({element->GetText("name"), element->Get<std::string>("type"), ReadValue(*element)});
    });
    return out;
}

// The file's bytes: the archives first, then the disk.
std::optional<std::string> ReadAnywhere(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(path, bytes)) return std::string(bytes.begin(), bytes.end());
    std::string text;
    if (ReadRegularFile(path, text)) return text;
    return std::nullopt;
}

// Reads the disk variables file at path; a missing file is reported by the caller.
VariablesRead ReadDiskVars(const std::string& path) {
    std::string text;
    if (!ReadRegularFile(path, text)) return {false, "cannot read " + path, {}};
    return ReadVariablesChunk(text, "@" + path);
}

bool WriteVarsFile(const std::string& path, const std::vector<VarsEntry>& entries) {
    // The whole text is formatted before the write begins. The failure is reported here, so
    // callers need only the result.
    if (WriteFileAtomically(path, FormatVarsFile(entries))) return true;
    std::cerr << "[Lua] Failed to write vars file: " << path << "\n";
    return false;
}

// Keeps the file's order, and turns a missing name or type into an empty text so that changing one
// variable does not drop the other elements.
std::vector<VarsEntry> ToEntries(const std::vector<FileVariable>& variables) {
    std::vector<VarsEntry> entries;
    entries.reserve(variables.size());
    for (const FileVariable& variable : variables)
        entries.push_back({variable.name.value_or(""), variable.type.value_or(""), ValueText(variable)});
    return entries;
}

// The entries of one variables file between its read and its write; Reindex after removals.
struct HeldFile {
    std::vector<VarsEntry> entries;
    // Holds positions in entries, so it is wrong after any removal until Reindex has run.
    std::unordered_map<std::string, std::size_t> index;  // the first entry of each name
    bool changed = false;

    // The pointer is good only until entries grows or shrinks; change the entry before calling
    // Add.
    VarsEntry* Find(const std::string& name) {
        const auto it = index.find(name);
        return it == index.end() ? nullptr : &entries[it->second];
    }
    void Add(VarsEntry entry) {
        // Runs before the push_back for two reasons: size() is still the position the entry will
        // take, and the name has not been moved away yet. emplace leaves an existing name alone,
        // which keeps the index on the first of several duplicates.
        index.emplace(entry.name, entries.size());
        entries.push_back(std::move(entry));
    }
    void Reindex() {
        // Needed because emplace does not overwrite: after removing "a" from a, b, c, the old b =
        // 1 would stay although b is now at 0.
        index.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].name, i);
    }
};

// The variables files read and not yet written. Outside a batch a file is read and written
// by each change; inside one it is read once and written once, when the outermost ends.
class HeldFiles {
public:
    // The file's entries (none for a file that does not exist); null, reported after
    // failure, when it does not read, and for the rest of the batch.
    HeldFile* Open(const std::string& path, const char* failure) {
        // An empty optional goes in first and is replaced by the read. A failed read leaves it
        // empty, so later calls in the same batch return null without reading or reporting again.
        auto [it, added] = files_.try_emplace(path);
        if (added) it->second = ReadHeld(path, failure);
        return it->second ? &*it->second : nullptr;
    }
    // Also true for a file that so far exists only as held entries in a batch, which a check of
    // the disk would miss, and for one whose read failed.
    bool Holds(const std::string& path) const { return files_.count(path) != 0; }
    // Writes the changed file now, or marks it for the batch's end; false when a write failed.
    bool Commit(const std::string& path) {
        const auto it = files_.find(path);
        if (it == files_.end() || !it->second) return false;
        it->second->changed = true;
        // Inside a batch, true means only that the write is due; a failure then shows up when the
        // batch ends.
        if (depth_ > 0) return true;
        const bool written = WriteVarsFile(path, it->second->entries);
        // Dropped whether or not the write succeeded, so the next change starts again from what is
        // on disk.
        files_.erase(it);
        return written;
    }
    // Forgets a file that was opened and not changed, outside a batch.
    void Release(const std::string& path) {
        // In a batch the file stays held, changed or not, which is what limits it to one read and
        // one error message.
        if (depth_ == 0) files_.erase(path);
    }
    void BeginBatch() { ++depth_; }
    void EndBatch() {
        // Batches nest: with two open, the inner end takes the depth from 2 to 1 and returns, and
        // the outer one reaches 0 and writes.
        if (--depth_ > 0) return;
        // One file that fails to write is reported by WriteVarsFile and does not keep the others
        // from being tried.
        for (const auto& [path, file] : files_)
            if (file && file->changed) WriteVarsFile(path, file->entries);
        files_.clear();
    }

private:
    static std::optional<HeldFile> ReadHeld(const std::string& path, const char* failure) {
        HeldFile held;
        std::error_code error;
        // A file that does not exist gives empty entries, so the first change creates it. A file
        // that exists but does not read gives no entries at all, which keeps a rewrite from
        // replacing contents that were never understood.
        if (!fs::exists(path, error)) return held;
        const VariablesRead read = ReadDiskVars(path);
        if (!read.ok) {
            std::cerr << failure << read.error << "\n";
            return std::nullopt;
        }
        held.entries = ToEntries(read.variables);
        held.Reindex();
        return held;
    }

    int depth_ = 0;
    // By path; an empty optional marks a file whose read failed.
    std::map<std::string, std::optional<HeldFile>> files_;
};

// The single instance behind WriteVarToVarsFile, RemoveVarFromVarsFile and VarsFileBatch, so a
// batch opened by a caller gathers the changes made by any code it calls.
HeldFiles g_heldFiles;

template <class Registry>
void RegisterFileVariable(Registry& registry, const FileVariable& variable) {
    // Name and type must be set; both callers check this first. The value's Lua type must also
    // match the declared one, since nothing is converted: a "float" given as the string "1.5"
    // registers nothing.
    const std::string& name = *variable.name;
    const std::string& type = *variable.type;
    const FileValue& value = variable.value;
    const auto components = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!value.components[i]) return false;
        return value.type == orvlua::Type::Table;
    };
    // Call only after components(count) has returned true for a count above i, as the optional is
    // dereferenced unchecked.
    const auto part = [&](int i) { return static_cast<float>(*value.components[i]); };
    if (type == "bool" && value.type == orvlua::Type::Boolean) {
        Store(registry, name, VarType::Bool, value.boolean);
    } else if (type == "int" && value.type == orvlua::Type::Number) {
        // Cuts toward zero, so 3.9 becomes 3 and -3.9 becomes -3. The range is tested before the
        // cast because converting a double that does not fit an int is undefined; NaN fails both
        // comparisons and is skipped too.
        const double whole = std::trunc(value.number);
        if (whole >= INT_MIN && whole <= INT_MAX)
            Store(registry, name, VarType::Int, static_cast<int>(whole));
    } else if (type == "float" && value.type == orvlua::Type::Number) {
        Store(registry, name, VarType::Float, static_cast<float>(value.number));
    } else if (type == "string" && value.type == orvlua::Type::String) {
        Store(registry, name, VarType::String, value.text);
    } else if (type == "vec3" && components(3)) {
        Store(registry, name, VarType::Vec3, Vec3{part(0), part(1), part(2)});
    } else if (type == "vec2" && components(2)) {
        Store(registry, name, VarType::Vec2, Vec2{part(0), part(1)});
    }
}

// The disk folder and the archive prefix of a variables folder given as "scripts".
struct VarsFolder {
    fs::path disk;
    std::string archivePrefix;
};

VarsFolder LocateVarsFolder(const std::string& folder) {
    const std::string key = VirtualFileSystem::NormalizePath(folder);
    // A relative folder is taken from the parent of the working directory: "scripts" becomes
    // "../scripts" on disk and "scripts/" in the archives. An absolute one is used on disk
    // unchanged.
    const fs::path disk = fs::path(folder).is_absolute() ? fs::path(folder) : fs::path("..") / key;
    // The closing slash stops "scripts" from also being a prefix of names such as
    // "scripts_old/a_vars.lua".
    return {disk, key.empty() || key.back() == '/' ? key : key + "/"};
}

}  // namespace

// Runs the chunk in a state of its own and copies the results out before that state is destroyed.
// Failures come back in error, whether the run reports them or they arrive as exceptions.
VariablesRead ReadVariablesChunk(std::string_view bytes, const std::string& chunkName) {
    VariablesRead read;
    try {
        // Messages name the file, not Lua's "@" mark of a chunk read from disk.
        orvlua::State state(orvlua::Libs::Base, chunkName.starts_with('@') ? chunkName.substr(1) : chunkName);
        const orvlua::RunResult run = orvlua::RunChunk(state, bytes, chunkName);
        if (!run.Ok()) {
            read.error = run.ErrorText();
            return read;
        }
        // A chunk that runs but sets no variables table is a success with no elements.
        if (const std::optional<orvlua::Table> variables =
                orvlua::Table::Globals(state.Raw()).Get<orvlua::Table>("variables"))
            read.variables = ReadElements(*variables);
        // Set last, so an exception while the elements are being read cannot leave a result marked
        // as good.
        read.ok = true;
    } catch (const std::exception& e) {  // over a limit, or no memory
        read.variables.clear();
        read.error = e.what();
    }
    return read;
}

bool RegisterVariablesChunk(std::string_view bytes, const std::string& chunkName,
                            GraphVariableRegistry& registry, std::string& error) {
    // The chunk is read to its end before anything is registered, so one that fails leaves the
    // registry as it was. Within a good chunk, elements that cannot be registered are passed over
    // and the result is still true.
    const VariablesRead read = ReadVariablesChunk(bytes, chunkName);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    for (const FileVariable& variable : read.variables)
        if (variable.name && variable.type) RegisterFileVariable(registry, variable);
    return true;
}

// Writes the form ReadVariablesChunk reads: a Lua chunk assigning the global variables. Names and
// types go through LuaQuote, so quotes or line breaks in them cannot end the literal early.
std::string FormatVarsFile(const std::vector<VarsEntry>& entries) {
    std::string text = "variables = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const VarsEntry& entry = entries[i];
        text += "    { name = " + LuaQuote(entry.name) + ", type = " + LuaQuote(entry.type) +
                ", value = " + ValueLiteral(entry) + " }";
        // A comma follows each entry but the last; with no entries the file is an empty table,
        // which still reads as valid.
        text += i + 1 < entries.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

}  // namespace orv::nodegraph

using orv::nodegraph::VariablesRead;
using orv::nodegraph::VarsEntry;

std::string VarsFilePath(const std::string& scriptPath) {
    const std::filesystem::path script(scriptPath);
    // "scripts/door.lua" gives "scripts/door_vars.lua". Only the last extension is dropped, so
    // "door.v2.lua" gives "door.v2_vars.lua".
    return (script.parent_path() / (script.stem().string() + std::string(orv::nodegraph::kVarsSuffix)))
        .generic_string();
}

// Puts one value text in three places: the node's properties, the graph registry and, when the
// graph has a script path, its variables file. An empty value is replaced by the type's default
// before any of them sees it.
std::int32_t CreateVariableNode(NodeGraphExecutor& executor, const std::string& name, const std::string& type,
                                const std::string& value, ImVec2 position) {
    const std::string text = value.empty() ? orv::nodegraph::DefaultValueText(type) : value;
    Node node;
    node.id = executor.NextNodeId();
    node.name = name;
    node.position = position;
    node.type = Variable;
    // "initial" and "value" start out equal. "output_type_value" is "output_type_" plus the name
    // of the output pin added below, so the key has to change if the pin is renamed.
    node.properties = {{"kind", "variable"},
                       {"type", type},
                       {"initial", text},
                       {"value", text},
                       {"_internal_id", MakeInternalId()},
                       {"output_type_value", type}};
    NodePort pin;
    pin.name = "value";
    pin.direction = 1;
    pin.offset = ImVec2(250, 40);
    pin.description = type;
    node.outputs.push_back(std::move(pin));
    orv::nodegraph::RegisterFromText(g_GraphVariables, name, type, text);
    const std::int32_t id = executor.AddNode(std::move(node)).id;
    // Must come before WriteVarToVarsFile, which ignores names that are not in this set.
    g_LocalVarNames.insert(name);
    WriteVarToVarsFile(executor, name, type, text, executor.scriptPath);
    return id;
}

void WriteVarToVarsFile(NodeGraphExecutor& /*executor*/, const std::string& name, const std::string& type,
                        const std::string& value, const std::string& scriptPath) {
    // Without a script path there is no file of this graph; every such graph would share one.
    if (scriptPath.empty() || !g_LocalVarNames.count(name)) return;
    const std::string path = VarsFilePath(scriptPath);
    auto& files = orv::nodegraph::g_heldFiles;
    orv::nodegraph::HeldFile* file = files.Open(path, "[Lua] Failed to load existing vars: ");
    // The file exists but did not read, so it is left untouched and the change is not saved; Open
    // has already reported why.
    if (!file) return files.Release(path);
    // With duplicate names only the first entry is updated, as Find goes by the index.
    if (VarsEntry* entry = file->Find(name)) {
        entry->type = type;
        entry->value = value;
    } else {
        file->Add({name, type, value});
    }
    files.Commit(path);
}

void RemoveVarFromVarsFile(const std::string& name, const std::string& scriptPath) {
    if (scriptPath.empty()) return;
    const std::string path = VarsFilePath(scriptPath);
    auto& files = orv::nodegraph::g_heldFiles;
    std::error_code error;
    // Without a file there is nothing to remove, and opening one would only hold empty entries.
    // Holds is asked first because a file begun in the current batch may not be on disk yet.
    if (!files.Holds(path) && !std::filesystem::exists(path, error)) return;
    orv::nodegraph::HeldFile* file = files.Open(path, "[Lua] Failed to parse vars while removing: ");
    // Removes all entries of that name, duplicates included. When none matched, the file is
    // released without being rewritten.
    if (!file || std::erase_if(file->entries, [&](const VarsEntry& e) { return e.name == name; }) == 0)
        return files.Release(path);
    // In a batch these same entries serve later changes, so the index must match the shifted
    // positions.
    file->Reindex();
    if (!files.Commit(path)) return;
    std::cout << "[Lua] Removed variable from file: " << name << "\n";
}

VarsFileBatch::VarsFileBatch() {
    orv::nodegraph::g_heldFiles.BeginBatch();
}

VarsFileBatch::~VarsFileBatch() {
    try {
        orv::nodegraph::g_heldFiles.EndBatch();
    } catch (const std::exception& e) {  // no exception may leave a destructor
        std::cerr << "[Lua] Failed to write vars files: " << e.what() << "\n";
    }
}

// Disk files are loaded before archive files, and Store reuses the slot of the same name and type,
// so where both define a variable the archive's value is the one that remains.
void LoadLocalVarsFromFile(const std::string& folder, GraphVariableRegistry& registry) {
    const auto located = orv::nodegraph::LocateVarsFolder(folder);
    orv::nodegraph::WalkFilesSorted(located.disk, [&](const std::filesystem::path& file) {
        if (!file.filename().string().ends_with(orv::nodegraph::kVarsSuffix)) return false;
        const std::string path = file.generic_string();
        std::string text;
        // Set beforehand for the case where the read itself fails; RegisterVariablesChunk replaces
        // it only when the chunk fails.
        std::string error = "cannot read " + path;
        if (!orv::ReadRegularFile(path, text) ||
            !orv::nodegraph::RegisterVariablesChunk(text, "@" + path, registry, error))
            std::cerr << "[LuaInit] Error loading " << path << ": " << error << "\n";
        return false;
    });
    for (const std::string& path : g_VFS.ListFiles(located.archivePrefix)) {
        if (!path.ends_with(orv::nodegraph::kVarsSuffix)) continue;
        std::vector<std::uint8_t> bytes;
        std::string error = "cannot read " + path;
        // The chunk is viewed in place rather than copied, so bytes has to outlive the call.
        if (!g_VFS.ReadFile(path, bytes) ||
            !orv::nodegraph::RegisterVariablesChunk(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, registry,
                error))
            std::cerr << "[LuaInit] Error loading VFS file " << path << ": " << error << "\n";
    }
}

void ReloadGlobalVars(const std::string& path) {
    const std::optional<std::string> text = orv::nodegraph::ReadAnywhere(path);
    const VariablesRead read = text ? orv::nodegraph::ReadVariablesChunk(*text, path)
                                    : VariablesRead{false, "cannot open " + path, {}};
    // Returns before anything is registered, so a file that cannot be read or run leaves the
    // global variables as they were.
    if (!read.ok) {
        std::cerr << "[LuaInit] Error loading Lua (" << path << "): " << read.error << "\n";
        return;
    }
    std::vector<std::string> bools;
    for (const auto& variable : read.variables) {
        if (!variable.name || !variable.type) continue;
        const std::string& type = *variable.type;
        // Narrower than RegisterFileVariable, which also takes "vec3" and "vec2": in the globals
        // file those are reported and skipped.
        if (type != "string" && type != "float" && type != "int" && type != "bool") {
            std::cerr << "[LuaInit] Unknown type: " << type << "\n";
            continue;
        }
        orv::nodegraph::RegisterFileVariable(orv::nodegraph::g_globalRegistry, variable);
        // Bool names are gathered and handed over together after the loop, while the others are
        // recorded one by one.
        if (type == "bool")
            bools.push_back(*variable.name);
        else
            LogVariableName(*variable.name);
    }
    LogRegisteredVariables(bools);
}

void LogVariableName(const std::string& name) {
    std::set<std::string>& names = orv::nodegraph::g_loggedVariableNames;
    if (names.count(name)) return;
    // The first name seeds the set from RegistryLogNames. The assignment replaces the whole set,
    // so it has to come before the insert.
    if (names.empty()) names = RegistryLogNames();
    names.insert(name);
}
