// The console's command table: names of one or more words bound to handlers that
// receive the rest of the typed line. UI-thread only: the table takes no lock.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class ConsoleCommands {
public:
    using Handler = std::function<void(const std::vector<std::string>&)>;
    using CommandMap = std::unordered_map<std::string, Handler>;

    // Binds a non-empty handler to name (words joined by single spaces), replacing any.
    static void RegisterCommand(const std::string& name, Handler handler);
    // Runs the command named by the longest leading run of the line's words with the
    // remaining words; warns "Unknown command: <first word>" when none matches. A
    // blank line does nothing. Exceptions from handlers reach the caller.
    static void ExecuteCommand(const std::string& line);
    // Whether ExecuteCommand would run a command for line (a blank line runs none).
    static bool HasCommand(const std::string& line);
    // (Re)registers "get", "set" and "listvars" over the global variable registry.
    static void InitBuiltInCommands();
    // The table, for suggestions.
    static const CommandMap& GetRegisteredCommands();
    // Kept for callers; writes nothing.
    static void ExportCommandListToFile(const std::string& path);

private:
    static CommandMap commands;  // defined with the core's other globals
};
