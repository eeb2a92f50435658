// Platform helpers of the core library on Linux: model file dialogs, the external text
// editor, a write probe, wide/UTF-8 text, process statistics, the executable's folder
// and the embedded UI font. Dialogs and statistics are for the UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

// --- File dialogs (zenity, else kdialog) ---

// The chosen model file, or "" when cancelled or failed; the string is not read. Filters
// match extensions in any case. A program that cannot reach a display gives way to the
// next; a failed dialog requests the owner window's attention (owner may be null).
std::string OpenFileDialog(const std::string& unused, GLFWwindow* owner);
// The chosen model files in dialog order, or empty when cancelled or failed.
std::vector<std::string> OpenFileDialogMulti(const std::string& unused, GLFWwindow* owner);
// The path to save to, or "" when cancelled or failed. A typed name without an extension
// gets defaultExtension ("stl" or ".stl"); when that names an existing file the user is
// asked again, and "" is returned unless they agree. defaultFileName pre-fills the name.
std::string SaveFileDialog(const std::string& defaultExtension, const std::string& defaultFileName,
                           GLFWwindow* owner);

// --- External editor ---

// The editor program: $ORV_EXTERNAL_EDITOR when set and not empty, else "xdg-open".
std::string GetExternalEditor();
// Starts the external editor with the absolute form of path as its one argument and
// returns at once; a launch failure is logged as a warning.
void OpenInNotepadPlusPlus(const std::string& path);

// --- Files and text ---

// True when path could be written. An existing file is only checked for write permission,
// never opened; a missing one is created exclusively and removed again.
bool CanWriteFile(const std::string& path);
// Wide text (UTF-32) to UTF-8; stops at the first NUL, invalid code points become U+FFFD.
std::string wstring_to_utf8(const std::wstring& wide);
// UTF-8 to wide text; stops at the first NUL, malformed sequences become U+FFFD.
std::wstring utf8_to_wstring(const std::string& utf8);
// The folder of the running executable without a trailing '/', or "" when unknown.
std::string getExecutableDir();

// --- Statistics ---

// Resident memory of the process in whole MiB; 0 when unknown.
std::uint64_t GetRAM_MB();
// The process's share of the whole machine's CPU time (all cores) in percent, averaged over
// the last 30 calls; 0 when no system time passed since the previous call, -1 on failure.
double GetCPU_UsagePercent();
// Video memory the process holds on its first DRM client with memory figures, in whole MiB;
// 0 when the kernel reports none.
std::uint64_t GetUsedVRAM_MB();

// --- Embedded UI font ---

struct EmbeddedFont {
    const unsigned char* data = nullptr;  // read-only, not owned, valid while the library is loaded
    std::uint64_t size = 0;
};
// Fills out with the font compiled into the core library (DejaVu Sans).
void ReturnTypeFont(EmbeddedFont& out);
