// The console: the in-memory log coloured by level with a level filter, and an input line
// with suggestions that sets variables, calls registered functions and runs commands.
// One console per process: its state is static; g_console is taken from ObjectPool.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "orvCore/logger.h"

using LogEntry = Logger<double>::LogEntry;

class Console {
public:
    // Does nothing: the state is static.
    Console();
    // Empties the input, the suggestions and the selection, drops a focus request, closes
    // the filter window (the level filter stays), then logs "Console destroyed".
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Draws the console for one frame and handles its keys; nothing without a UI context or
    // while "EnableDebugMode" is false or not registered.
    void DrawConsole();
};

// The console's state, shared by every Console.
struct ConsoleState {
    char input[256] = "";
    std::string lastInput;                 // the input the suggestions were built for
    std::vector<std::string> suggestions;  // "[script] ", "[var] " or "[func:args] " + name
    int selected = -1;                     // index into suggestions, -1 for none
    bool filterOpen = false;
    bool refocus = false;  // give the input line the keyboard (asked for until it has it)
    ImVec2 inputMin, inputSize;
    std::map<int, bool> levelFilter;  // levels 0 to 13; other levels are never shown
};

// The one console state.
ConsoleState& GetConsoleState();

// Runs an entered line: sets or shows the variable it names, else calls the first function
// of that name taking that many arguments, else passes the line to the console commands.
// A function that fails, or has no invoker, is logged as "<name>(...) failed: <what>".
void RunConsoleLine(const std::string& line);

// The console's log view: a child window of size over logs that draws only the lines
// that are visible and shown by the level filter, and follows new lines while scrolled to
// within 10 pixels of the end. changes must differ whenever logs changed (Logger::ReadLogs
// gives it). Draws nothing that logs, so it may run under the logger's lock.
void DrawConsoleLog(const std::deque<LogEntry>& logs, std::uint64_t changes, const ImVec2& size);

// The editor's console, taken from the pool when the library loads.
extern Console* g_console;
