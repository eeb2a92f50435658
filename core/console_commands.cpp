// The console command table and the built-in get/set/listvars commands over the
// global variable registry.
#include "orvCore/console_commands.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"

namespace {

// Console messages name this unit and fixed lines; scripts and tests match them.
constexpr const char* kUnit = "orvConsoleCommands";
constexpr int kLineUnknownCommand = 41;
constexpr int kLineGetUsage = 59;
constexpr int kLineGetNotFound = 67;
constexpr int kLineSetUsage = 87;
constexpr int kLineSetNotFound = 97;
constexpr int kLineSetFailed = 117;

void Warn(const std::string& message, int line) {
    LOG.Log(LogLevel::WARNING, message, 0, "", kUnit, line);
}
void Fail(const std::string& message, int line) {
    LOG.Log(LogLevel::ERROR, message, 0, "", kUnit, line);
}
void Inform(const std::string& message) {
    LOG.Info(message, 0);
}

// The words between runs of white space, as stream extraction in the C locale splits them.
std::vector<std::string> SplitWords(const std::string& line) {
    constexpr const char* kWhiteSpace = " \t\n\v\f\r";
    std::vector<std::string> words;
    std::size_t start = line.find_first_not_of(kWhiteSpace);
    while (start != std::string::npos) {
        const std::size_t end = line.find_first_of(kWhiteSpace, start);
        words.push_back(line.substr(start, end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(kWhiteSpace, end);
    }
    return words;
}

// The most words any registered name can match: a name of w words holds w - 1 spaces.
std::size_t LongestNameInWords(const ConsoleCommands::CommandMap& commands) {
    std::size_t longest = 1;
    for (const auto& [name, handler] : commands)
        longest = std::max(longest, static_cast<std::size_t>(std::count(name.begin(), name.end(), ' ')) + 1);
    return longest;
}

struct CommandMatch {
    const ConsoleCommands::Handler* handler = nullptr;
    std::size_t words = 0;  // how many leading words name it
};

// The command named by the longest leading run of words; no handler when none is.
CommandMatch FindCommand(const ConsoleCommands::CommandMap& commands, const std::vector<std::string>& words) {
    // Only as many leading words as the longest name holds are joined, once, so a long
    // line costs its length rather than the square of its word count.
    const std::size_t most = std::min(words.size(), LongestNameInWords(commands));
    std::string joined;
    std::vector<std::size_t> ends;  // joined.size() after each word
    for (std::size_t i = 0; i < most; ++i) {
        if (i > 0) joined.push_back(' ');
        joined += words[i];
        ends.push_back(joined.size());
    }
    // Longest prefix first, so "show grid" wins over "show" for "show grid on".
    for (std::size_t k = most; k >= 1; --k) {
        const auto found = commands.find(joined.substr(0, ends[k - 1]));
        if (found != commands.end()) return {&found->second, k};
    }
    return {};
}

// listvars names only the scalar types.
std::string ListedTypeText(VarType type) {
    switch (type) {
        case VarType::Bool:
        case VarType::Int:
        case VarType::Float:
        case VarType::String:
            return VarTypeText(type);
        default:
            return "";
    }
}

const RegisteredVar* FindGlobal(const std::string& name) {
    const VarRegistry& registry = GetVarRegistry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : &found->second;
}

void GetCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Warn("Usage: get <varName>", kLineGetUsage);
    const std::string& name = args[0];
    const RegisteredVar* var = FindGlobal(name);
    if (!var) return Fail("Variable not found: " + name, kLineGetNotFound);
    Inform(name + " = " + VariableValueText(*var));
}

// True when the text was stored by the registry's rules; conversion errors are false.
bool TryStore(const RegisteredVar& var, const std::string& value) {
    try {
        return StoreVariableFromText(var, value);
    } catch (const std::exception&) {
        return false;
    }
}

void SetCommand(const std::vector<std::string>& args) {
    if (args.size() < 2) return Warn("Usage: set <varName> <value>", kLineSetUsage);
    const std::string& name = args[0];
    const std::string& value = args[1];
    const RegisteredVar* var = FindGlobal(name);
    if (!var) return Fail("Variable not found: " + name, kLineSetNotFound);
    if (!TryStore(*var, value)) return Fail("Failed to convert value for: " + name, kLineSetFailed);
    Inform("Set " + name + " = " + value);
}

void ListVarsCommand(const std::vector<std::string>&) {
    const VarRegistry& registry = GetVarRegistry();
    if (registry.empty()) return Inform("No registered variables.");
    Inform("Registered Variables:");
    for (const auto& [name, var] : registry) Inform("  " + name + " (" + ListedTypeText(var.type) + ")");
}

}  // namespace

void ConsoleCommands::RegisterCommand(const std::string& name, Handler handler) {
    commands[name] = std::move(handler);
}

void ConsoleCommands::ExecuteCommand(const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return;
    const CommandMatch match = FindCommand(commands, words);
    if (!match.handler) return Warn("Unknown command: " + words[0], kLineUnknownCommand);
    (*match.handler)(std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(match.words), words.end()));
}

bool ConsoleCommands::HasCommand(const std::string& line) {
    return FindCommand(commands, SplitWords(line)).handler != nullptr;
}

void ConsoleCommands::InitBuiltInCommands() {
    RegisterCommand("get", GetCommand);
    RegisterCommand("set", SetCommand);
    RegisterCommand("listvars", ListVarsCommand);
}

const ConsoleCommands::CommandMap& ConsoleCommands::GetRegisteredCommands() {
    return commands;
}

void ConsoleCommands::ExportCommandListToFile(const std::string&) {}
