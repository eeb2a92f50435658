// Model file dialogs through zenity, with kdialog as the fall-back; the dialog program
// runs from an argument vector and its answer is read from its standard output.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>

#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"
#include "process_spawn.h"

namespace {

enum class DialogKind { Open, OpenMany, Save };

struct FileFilter {
    const char* label;
    const char* patterns;  // space separated
};

constexpr FileFilter kOpenFilters[] = {
    {"All Supported Models", "*.stl *.obj *.ply *.fbx"},
    {"All Files", "*"},
};
constexpr FileFilter kSaveFilters[] = {
    {"STL Files (*.stl)", "*.stl"},
    {"OBJ Files (*.obj)", "*.obj"},
    {"PLY Files (*.ply)", "*.ply"},
    {"FBX Files (*.fbx)", "*.fbx"},
    {"All Files", "*"},
};

struct DialogRequest {
    DialogKind kind;
    std::string title;
    std::span<const FileFilter> filters;
    std::string fileName;  // save only
};

// NoDisplay: the program started but could not show anything; the next one may.
enum class Outcome { Chosen, Cancelled, Failed, NoDisplay, Unavailable };

struct DialogAnswer {
    Outcome outcome = Outcome::Unavailable;
    std::vector<std::string> paths;
};

// "*.stl" as "*.[sS][tT][lL]": both programs match patterns by case, users' files do not.
std::string AnyCase(const std::string& patterns) {
    std::string out;
    for (const char c : patterns) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> ZenityArgs(const DialogRequest& request) {
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + request.title};
    if (request.kind == DialogKind::OpenMany) {
        args.insert(args.end(), {"--multiple", "--separator=\n"});
    }
    if (request.kind == DialogKind::Save) {
        args.insert(args.end(), {"--save", "--confirm-overwrite"});
        if (!request.fileName.empty()) args.push_back("--filename=" + request.fileName);
    }
    for (const FileFilter& filter : request.filters) {
        args.push_back(std::string("--file-filter=") + filter.label + " | " + AnyCase(filter.patterns));
    }
    return args;
}

std::vector<std::string> KdialogArgs(const DialogRequest& request) {
    std::vector<std::string> args{"kdialog", "--title", request.title};
    if (request.kind == DialogKind::OpenMany) args.insert(args.end(), {"--multiple", "--separate-output"});
    if (request.kind == DialogKind::Save) {
        args.insert(args.end(), {"--getsavefilename", request.fileName.empty() ? "." : request.fileName});
    } else {
        args.insert(args.end(), {"--getopenfilename", "."});
    }
    std::string filters;
    for (const FileFilter& filter : request.filters) {
        if (!filters.empty()) filters += '\n';
        filters += AnyCase(filter.patterns) + '|' + filter.label;
    }
    args.push_back(filters);
    return args;
}

// Yes/no questions; markup is off, so a file name shows as typed.
std::vector<std::string> ZenityQuestion(const std::string& title, const std::string& text) {
    return {"zenity", "--question", "--title=" + title, "--no-markup", "--text=" + text};
}

std::vector<std::string> KdialogQuestion(const std::string& title, const std::string& text) {
    return {"kdialog", "--title", title, "--warningyesno", text};
}

struct DialogProgram {
    std::vector<std::string> (*dialog)(const DialogRequest&);
    std::vector<std::string> (*question)(const std::string& title, const std::string& text);
};

constexpr DialogProgram kPrograms[] = {{ZenityArgs, ZenityQuestion}, {KdialogArgs, KdialogQuestion}};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// GTK says "cannot open display", Qt "could not connect to display"; GTK then exits
// as a cancel would.
bool SaysNoDisplay(std::string errors) {
    std::transform(errors.begin(), errors.end(), errors.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return errors.find("open display") != std::string::npos ||
           errors.find("connect to display") != std::string::npos;
}

// Both programs answer 0 with the paths, 1 when the user cancelled, anything else on error.
DialogAnswer Interpret(const orv::CapturedRun& run, DialogKind kind) {
    if (run.exitCode != 0 && SaysNoDisplay(run.errors)) return {Outcome::NoDisplay, {}};
    if (run.exitCode == 1) return {Outcome::Cancelled, {}};
    if (run.exitCode != 0) return {Outcome::Failed, {}};
    std::vector<std::string> paths = SplitLines(run.output);
    if (paths.empty()) return {Outcome::Cancelled, {}};
    if (kind != DialogKind::OpenMany) paths.resize(1);
    return {Outcome::Chosen, std::move(paths)};
}

struct ShownDialog {
    DialogAnswer answer;
    const DialogProgram* program = nullptr;  // the one that answered
};

// Tries the programs in order until one shows the dialog; one that could not reach a
// display leaves the answer a failure unless a later program shows it.
ShownDialog RunDialog(const DialogRequest& request) {
    ShownDialog shown;
    for (const DialogProgram& program : kPrograms) {
        const auto run = orv::RunCaptured(program.dialog(request));
        if (!run) continue;
        shown = {Interpret(*run, request.kind), &program};
        if (shown.answer.outcome != Outcome::NoDisplay) return shown;
        shown.answer.outcome = Outcome::Failed;
    }
    return shown;
}

// Cancelling is silent; a dialog that failed asks for the owner's attention, as a
// flashing taskbar entry would.
ShownDialog ShowDialog(const DialogRequest& request, GLFWwindow* owner) {
    ShownDialog shown = RunDialog(request);
    if (shown.answer.outcome == Outcome::Failed && owner) glfwRequestWindowAttention(owner);
    if (shown.answer.outcome == Outcome::Unavailable) {
        LOG.Warning("[FileDialog] no dialog program could be started (zenity, kdialog)", 0, __FILE__,
                    __LINE__);
    }
    return shown;
}

// Only a clear yes counts: a question that cannot be shown declines.
bool Confirm(const DialogProgram& program, const std::string& title, const std::string& text) {
    const auto run = orv::RunCaptured(program.question(title, text));
    return run && run->exitCode == 0;
}

std::string FirstOrEmpty(std::vector<std::string> paths) {
    return paths.empty() ? "" : std::move(paths[0]);
}

// A typed name without any '.' gets the default extension appended.
std::string WithDefaultExtension(std::string path, const std::string& extension) {
    std::string suffix = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
    if (path.empty() || suffix.empty()) return path;
    std::size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    if (path.find('.', nameStart) != std::string::npos) return path;
    return path + '.' + suffix;
}

}  // namespace

std::string OpenFileDialog(const std::string&, GLFWwindow* owner) {
    return FirstOrEmpty(
        ShowDialog({DialogKind::Open, "Choose a model", kOpenFilters, ""}, owner).answer.paths);
}

std::vector<std::string> OpenFileDialogMulti(const std::string&, GLFWwindow* owner) {
    return ShowDialog({DialogKind::OpenMany, "Choose models", kOpenFilters, ""}, owner).answer.paths;
}

// The dialog confirmed the name as typed; an extension added afterwards can name another
// file that exists, which must not be overwritten unasked.
std::string SaveFileDialog(const std::string& defaultExtension, const std::string& defaultFileName,
                           GLFWwindow* owner) {
    const std::string title = "Save Model";
    ShownDialog shown = ShowDialog({DialogKind::Save, title, kSaveFilters, defaultFileName}, owner);
    const std::string typed = FirstOrEmpty(std::move(shown.answer.paths));
    const std::string path = WithDefaultExtension(typed, defaultExtension);
    std::error_code error;
    if (path != typed && std::filesystem::exists(path, error) &&
        !Confirm(*shown.program, title, path + " already exists. Do you want to replace it?"))
        return "";
    return path;
}
