// Model file dialogs through zenity, with kdialog as the fall-back; the dialog program
// runs from an argument vector and its answer is read from its standard output.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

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

enum class Outcome { Chosen, Cancelled, Failed, Unavailable };

struct DialogAnswer {
    Outcome outcome = Outcome::Unavailable;
    std::vector<std::string> paths;
};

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
        args.push_back(std::string("--file-filter=") + filter.label + " | " + filter.patterns);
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
        filters += std::string(filter.patterns) + '|' + filter.label;
    }
    args.push_back(filters);
    return args;
}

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

// Both programs answer 0 with the paths, 1 when the user cancelled, anything else on error.
DialogAnswer Interpret(const orv::CapturedRun& run, DialogKind kind) {
    if (run.exitCode == 1) return {Outcome::Cancelled, {}};
    if (run.exitCode != 0) return {Outcome::Failed, {}};
    std::vector<std::string> paths = SplitLines(run.output);
    if (paths.empty()) return {Outcome::Cancelled, {}};
    if (kind != DialogKind::OpenMany) paths.resize(1);
    return {Outcome::Chosen, std::move(paths)};
}

DialogAnswer RunDialog(const DialogRequest& request) {
    for (auto makeArgs : {ZenityArgs, KdialogArgs}) {
        if (auto run = orv::RunCaptured(makeArgs(request))) return Interpret(*run, request.kind);
    }
    return {};
}

// Cancelling is silent; a dialog that failed asks for the owner's attention, as a
// flashing taskbar entry would.
std::vector<std::string> ShowDialog(const DialogRequest& request, GLFWwindow* owner) {
    DialogAnswer answer = RunDialog(request);
    if (answer.outcome == Outcome::Failed && owner) glfwRequestWindowAttention(owner);
    if (answer.outcome == Outcome::Unavailable) {
        LOG.Warning("[FileDialog] no dialog program could be started (zenity, kdialog)", 0, __FILE__,
                    __LINE__);
    }
    return std::move(answer.paths);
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
    return FirstOrEmpty(ShowDialog({DialogKind::Open, "Choose a model", kOpenFilters, ""}, owner));
}

std::vector<std::string> OpenFileDialogMulti(const std::string&, GLFWwindow* owner) {
    return ShowDialog({DialogKind::OpenMany, "Choose models", kOpenFilters, ""}, owner);
}

std::string SaveFileDialog(const std::string& defaultExtension, const std::string& defaultFileName,
                           GLFWwindow* owner) {
    std::string path =
        FirstOrEmpty(ShowDialog({DialogKind::Save, "Save Model", kSaveFilters, defaultFileName}, owner));
    return WithDefaultExtension(std::move(path), defaultExtension);
}
