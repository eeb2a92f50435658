// The content browser drawer. File-system calls take error codes and skip what the system
// denies, so a folder that cannot be read never ends the frame; new items never replace
// existing ones and renames never overwrite.
#include "orvEditor/content_browser.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvResources/resources_globals.h"
#include "orvResources/texture_bridge.h"

// Draws a drawer that slides up from the screen's bottom edge, with a folder tree beside a grid of
// file tiles, and creates, renames, deletes and opens entries. Draw runs once per frame: it moves
// the drawer, lists the folders from disk again while it is in sight, then draws the delete
// question. The parts talk through one file-wide state and a few request flags, because a popup
// must be opened in the window and id scope that draws it. A change of folder waits in
// pendingFolder until the frame's end, so tree, toolbar and tiles agree on the current folder.
std::string g_CopiedScriptReference;

namespace {

namespace fs = std::filesystem;

// Relative, so it resolves against the working directory; the closing slash lets
// ContentBrowserIconPath append a file name directly.
constexpr std::string_view kIconFolder = "../content/textures/icons/";
// The step from one tile to the next, across and down. The 64-pixel icon and the 92-pixel label
// have to fit inside it, or neighbours overlap.
constexpr float kTile = 108.0f;
constexpr float kIcon = 64.0f;
constexpr float kLabelWidth = 92.0f;
constexpr float kHideDelay = 0.3f;
constexpr int kCondAlways = 1;
constexpr int kWindowFlags = 11;  // no title bar, no resize, no scrollbar
constexpr int kEnterReturnsTrue = 32;
constexpr const char* kDeleteConfirm = "Delete File?";
constexpr ImU32 kFallbackIconColour = IM_COL32(200, 200, 200, 255);

// What quick-create offers; a new file holds one comment line in its own language.
struct NewItemKind {
    const char* label;
    const char* kind;  // the extension, or "/" for a folder
    const char* text;
};
// The popup lists these in this order. The chosen kind travels as text through pendingKind and
// pendingCreate, and NewFileText finds the row again by it, so two rows must not share a kind.
const NewItemKind kNewItemKinds[] = {
    {"Script (.lua)", ".lua", "-- Created via Content Browser\n"},
    {"Shader (.glsl)", ".glsl", "// Created via Content Browser\n"},
    {"Config (.cfg)", ".cfg", "// Created via Content Browser\n"},
    {"Folder", "/", ""},
};

const char* NewFileText(const std::string& kind) {
    for (const NewItemKind& k : kNewItemKinds)
        if (kind == k.kind) return k.text;
    return "";
}

struct Suffix {
    std::string_view suffix;
    const char* icon;
};
// Tested from the top, so a longer ending must stand before a shorter one it ends with:
// "door.graph.lua" matches ".graph.lua" and gets node.png, where ".lua" first would give
// script.png.
const Suffix kSuffixes[] = {
    {".graph_vars.lua", "config.png"}, {".graph.lua", "node.png"}, {".lua", "script.png"}};

const std::unordered_map<std::string, const char*> kExtensions = {
    {".lua", "script.png"},    {".vert", "shader_v.png"}, {".glsl", "shader_v.png"}, {".vs", "shader_v.png"},
    {".frag", "shader_f.png"}, {".fs", "shader_f.png"},   {".obj", "stl.png"},       {".ply", "stl.png"},
    {".stl", "stl.png"},       {".fbx", "stl.png"},       {".gltf", "model.png"},    {".glb", "model.png"},
    {".dae", "model.png"},     {".3ds", "model.png"},     {".png", "info.png"},      {".jpg", "info.png"},
    {".jpeg", "info.png"},     {".bmp", "info.png"},      {".tga", "info.png"},      {".dds", "info.png"},
    {".hdr", "info.png"},      {".cfg", "config.png"},    {".ini", "config.png"},    {".json", "config.png"},
    {".xml", "config.png"},
};

ContentBrowserState browser;
std::string pendingFolder;  // the folder to show from the next frame on
bool reopenContextMenu = false;
// Set by the context menu and consumed by DrawDeleteConfirm, which opens the question in its own
// scope after the drawer's window has ended.
bool openDeleteConfirm = false;

// Changes ASCII letters alone; other bytes, such as those of UTF-8 sequences, pass through
// untouched.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Report(const std::string& text) {
    LOG.String(text);
}

// Listing failures would repeat every frame; each different one is logged once in a row.
void ReportOnce(const std::string& text) {
    static std::string last;
    if (text == last) return;
    last = text;
    Report(text);
}

template <class Visit>
void ForEachEntry(const fs::path& folder, Visit&& visit) {
    // The error-code forms keep a folder that vanishes or fails midway from throwing: the loop
    // stops, the entries visited so far stand, and the failure is reported below.
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) visit(*it);
    if (ec) ReportOnce("[ContentBrowser] Cannot list " + folder.string() + ": " + ec.message());
}

// An entry whose type cannot be read counts as a file, so it still gets a tile but no node in the
// tree.
bool IsFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    const bool folder = entry.is_directory(ec);
    if (ec) ReportOnce("[ContentBrowser] Cannot read " + entry.path().string() + ": " + ec.message());
    return folder;
}

// The form two spellings of one folder share ("../" and ".." alike).
fs::path Normal(const fs::path& path) {
    // lexically_normal keeps a closing slash: "content/icons/" has an empty file name, and its
    // parent path is "content/icons". The root "/" has no relative part and is left as it is.
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// A name the browser may give an item: one path component.
bool IsOneComponent(const std::string& name) {
    // A separator or ".." in a typed name would let RenameTo move the item out of the current
    // folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to nothing still occupies its name. A status
    // that cannot be read also counts as existing, which errs towards not replacing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves from to to unless to exists; the error of the move otherwise.
std::error_code RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
    // The kernel checks and moves in one step, so a file that appears under the new name meanwhile
    // is not lost. A taken name gives EEXIST, which RenameTo recognises as file_exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
    // A file system without the flag: check, then move (a name taken in between is replaced).
    if (Exists(to)) return std::make_error_code(std::errc::file_exists);
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

// A new file holding text, created only when nothing has the name; a failed write removes it.
std::error_code CreateNewFile(const fs::path& path, std::string_view text) {
    // O_EXCL makes the open fail when the name is taken, even by a dangling link, so existing
    // content is never truncated. The process's umask narrows the 0666 mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code error;
    // write may accept fewer bytes than offered, so what it took is cut from the front and the
    // rest is offered again. An interrupted call is simply repeated.
    while (!text.empty() && !error) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing without setting an error becomes EIO; otherwise the loop
        // could spin for ever.
        if (written <= 0)
            error = {written < 0 ? errno : EIO, std::generic_category()};
        else
            text.remove_prefix(static_cast<std::size_t>(written));
    }
    // Some file systems report a failed write as late as close. An earlier error is kept, since it
    // names the first cause.
    if (::close(fd) != 0 && !error) error = {errno, std::generic_category()};
    if (error) ::unlink(path.c_str());
    return error;
}

// "new_item" + kind, else "new_item_1" + kind and on: the first name nothing in folder has.
std::string FreeNewItemName(const fs::path& folder, const std::string& extension) {
    // Ends the search after new_item_9999. The result is then empty, which DrawQuickCreatePopup
    // reports instead of starting a creation.
    constexpr int kMaxTries = 10000;
    for (int n = 0; n < kMaxTries; ++n) {
        const std::string name = (n == 0 ? "new_item" : "new_item_" + std::to_string(n)) + extension;
        if (!Exists(folder / name)) return name;
    }
    return "";
}

void CopyToNameBuffer(const std::string& text) {
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
    // a longer name is cut to fit.
    std::strncpy(browser.nameBuffer, text.c_str(), sizeof(browser.nameBuffer) - 1);
    browser.nameBuffer[sizeof(browser.nameBuffer) - 1] = '\0';
}

// --- Icons ---

// The icon's texture, loaded and cached under its path on first use; null when there is none.
void* IconTexture(const std::string& icon, std::unordered_set<std::string>& missingThisFrame) {
    // Many tiles share one icon. Remembering the failures of this frame saves asking the disk
    // again for each of them.
    if (icon.empty() || missingThisFrame.count(icon)) return nullptr;
    const auto cached = SRV_TEXTURE::loadedTextures.find(icon);
    if (cached != SRV_TEXTURE::loadedTextures.end()) return cached->second;
    std::error_code ec;
    if (!fs::is_regular_file(icon, ec) || !SRV_TEXTURE::g_textureLoader) {
        missingThisFrame.insert(icon);  // looked for again next frame
        return nullptr;
    }
    TextureRawData raw = GetTextureByName(icon);
    if (!raw.data) {
        missingThisFrame.insert(icon);
        return nullptr;
    }
    // The pixels are flipped in place before the upload, and are freed only after UploadTexture
    // has read them.
    FlipTextureVertically(raw.data, raw.width, raw.height, raw.channels);
    const std::uint32_t handle =
        SRV_TEXTURE::g_textureLoader->UploadTexture(raw.data, raw.width, raw.height, raw.channels);
    FreeTextureData(raw.data);
    // The 32-bit handle is widened to pointer size first, then carried as the pointer value that
    // image buttons take; it is not an address to read from.
    void* texture = reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle));
    SRV_TEXTURE::loadedTextures[icon] = texture;
    return texture;
}

// --- Parts of the drawer ---

void DrawTree(IUIContext& ui, const fs::path& folder) {
    // Recursion enters open nodes alone, so a frame lists the unfolded folders and not the whole
    // tree below the root.
    ForEachEntry(folder, [&](const fs::directory_entry& entry) {
        if (!IsFolder(entry)) return;
        const bool open = ui.TreeNode(entry.path().filename().c_str());
        // Asks about the last item drawn, so it must stay ahead of the recursion, which draws the
        // children's nodes.
        if (ui.IsItemClicked(0)) pendingFolder = entry.path().string();
        if (open) {
            DrawTree(ui, entry.path());
            ui.TreePop();
        }
    });
}

void DrawToolbar(IUIContext& ui) {
    const fs::path current = Normal(browser.current);
    // Both sides are normalised, so a root spelled with a closing slash still matches and the Back
    // button disappears there.
    if (current != Normal(browser.root)) {
        if (ui.Button("Back")) {
            const fs::path parent = current.parent_path();
            std::error_code ec;
            if (!parent.empty() && fs::exists(parent, ec)) pendingFolder = parent.string();
        }
        ui.SameLine(0.0f, -1.0f);
    }
    ui.SetNextItemWidth(150.0f);
    ui.InputTextWithHint("##search", "Search...", browser.search, sizeof(browser.search));
    ui.Separator();
}

void DrawQuickCreatePopup(IUIContext& ui) {
    if (ui.BeginPopup("QuickCreatePopup")) {
        for (const NewItemKind& k : kNewItemKinds)
            if (ui.Selectable(k.label)) browser.pendingKind = k.kind;
        ui.EndPopup();
    }
    // The choice made in the popup is handled in the same frame; without one there is nothing to
    // prepare.
    if (browser.pendingKind.empty()) return;
    // A folder's name carries no '/', so its tile (named without one) shows the name field.
    const std::string name =
        FreeNewItemName(browser.current, browser.pendingKind == "/" ? "" : browser.pendingKind);
    if (name.empty()) {
        Report("[ContentBrowser] No free name for a new item in " + browser.current);
    } else {
        // Nothing is on disk yet. CreatePendingItem makes the item after this frame's tiles, and
        // in the next frame DrawLabel finds the tile whose name equals renameSource and shows the
        // edit field there, filled from nameBuffer.
        CopyToNameBuffer(name);
        browser.renameSource = name;
        browser.newItemRename = true;
        browser.pendingCreate = browser.pendingKind;
    }
    browser.pendingKind.clear();
}

void CreatePendingItem() {
    if (browser.pendingCreate.empty()) return;
    const fs::path path = fs::path(browser.current) / browser.nameBuffer;
    std::error_code ec;
    if (browser.pendingCreate == "/") {
        // create_directory returns false without an error when the folder is already there; that
        // case is turned into an error so it is reported too.
        if (!fs::create_directory(path, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    } else {
        ec = CreateNewFile(path, NewFileText(browser.pendingCreate));
    }
    if (ec) {
        Report("[ContentBrowser] Cannot create " + path.string() + ": " + ec.message());
        // Without the new item there is no tile to carry the name field, so the edit is called
        // off.
        browser.newItemRename = false;
    }
    browser.pendingCreate.clear();
}

// Enter in a name field: true when the field is done (renamed, unchanged or failed).
bool RenameTo(const fs::path& from, const std::string& name) {
    // An empty or unchanged name ends the edit without touching the disk.
    if (name.empty() || name == from.filename().string()) return true;
    if (!IsOneComponent(name)) {
        Report("Invalid file name: " + name);
        // False keeps the name field open, so the user can correct the name; a taken name below is
        // treated the same way.
        return false;
    }
    const std::error_code ec = RenameWithoutReplacing(from, fs::path(browser.current) / name);
    if (ec == std::errc::file_exists) {
        Report("File already exists: " + name);
        return false;
    }
    if (ec) Report("Error renaming file: " + ec.message());
    return true;
}

void DrawLabel(IUIContext& ui, const std::string& name, const ImVec2& tile, const ImVec2& windowPos) {
    if (browser.newItemRename && name == browser.renameSource) {
        // Focus goes to the item that follows, so this has to come directly before the field.
        ui.SetKeyboardFocusHere(0);
        if (ui.InputText("##rename", browser.nameBuffer, sizeof(browser.nameBuffer), kEnterReturnsTrue) &&
            RenameTo(fs::path(browser.current) / name, browser.nameBuffer))
            browser.newItemRename = false;
        return;
    }
    std::string label = name;
    if (ui.CalcTextSize(label.c_str()).x > kLabelWidth) {
        std::string base = name;
        do {
            base.pop_back();
            while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) base.pop_back();
            label = base + "...";
        } while (!base.empty() && ui.CalcTextSize(label.c_str()).x > kLabelWidth);
    }
    const float width = ui.CalcTextSize(label.c_str()).x;
    // Centres the label in a 96-pixel span: a text 60 wide starts (96 - 60) / 2 = 18 pixels in,
    // and the clamp keeps a wider one at the tile's left edge. It sits 4 pixels below the icon.
    ui.SetCursorScreenPos(ImVec2(tile.x + std::max(0.0f, (96.0f - width) * 0.5f), tile.y + kIcon + 4.0f));
    ui.PushTextWrapPos(tile.x + kLabelWidth - windowPos.x);  // the wrap position is window-local
    ui.TextWrapped("%s", label.c_str());
    ui.PopTextWrapPos();
}

void OpenEntry(const fs::directory_entry& entry, bool folder, const ContenBrowser::OpenFile& onOpen) {
    const std::string path = entry.path().string();
    if (folder) {
        // Opening is deferred here because this runs inside the listing of the current folder.
        pendingFolder = path;
    } else if (entry.path().extension() == ".lua") {
        if (browser.openGraphScript) browser.openGraphScript(path);
        // GetRegisteredVar throws when the variable is not registered. By then the script has been
        // handed to openGraphScript, so the failure costs the switch to the node editor and is
        // logged.
        try {
            GetRegisteredVar<bool>("isShowNodeEditor") = true;
        } catch (const std::runtime_error& e) {
            Report(std::string("[ContentBrowser] ") + e.what());
        }
    } else if (onOpen) {
        onOpen(path);
    }
}

// What one pass over the tiles shares. The layout is measured once, before the tiles move the
// cursor, and the last two members carry results back: a request for the context menu and the
// icons not found. It is built anew per frame.
struct TileFrame {
    ImVec2 start;      // screen position of the first tile
    ImVec2 windowPos;  // the tile view's visible rectangle
    ImVec2 windowSize;
    int columns = 1;
    bool openContextMenu = false;
    std::unordered_set<std::string> missingIcons;
};

// Without its icon image an entry still shows what it is: a folder or a page.
void DrawFallbackIcon(IUIContext& ui, bool folder) {
    // Takes the rectangle of the item drawn last, so the call must directly follow the tile's
    // button. The points below are offsets within its 64 by 64 square.
    const ImVec2 at = ui.GetItemRectMin();
    const auto point = [&](float x, float y) { return ImVec2(at.x + x, at.y + y); };
    ImDrawList* list = ui.GetWindowDrawList();
    if (folder) {
        list->AddRectFilled(point(12, 18), point(30, 26), kFallbackIconColour, 2.0f);
        list->AddRectFilled(point(12, 23), point(52, 48), kFallbackIconColour, 2.0f);
        return;
    }
    list->AddRect(point(19, 10), point(45, 54), kFallbackIconColour, 2.0f, 0, 2.0f);
    // Draws the page's three text lines, at 22, 32 and 42.
    for (float y = 22; y <= 42; y += 10) list->AddLine(point(25, y), point(39, y), kFallbackIconColour, 2.0f);
}

void DrawTile(IUIContext& ui, const fs::directory_entry& entry, const std::string& name, const ImVec2& tile,
              int index, TileFrame& frame, const ContenBrowser::OpenFile& onOpen) {
    const bool folder = IsFolder(entry);
    void* texture = IconTexture(ContentBrowserIconPath(name, folder), frame.missingIcons);
    ui.SetCursorScreenPos(tile);
    ui.PushID(index);  // image buttons of one icon would share an id otherwise
    ui.BeginGroup();
    if (texture) {
        ui.ImageButton("##tile", texture, ImVec2(kIcon, kIcon));
    } else {
        ui.Button("##tile", ImVec2(kIcon, kIcon));
        DrawFallbackIcon(ui, folder);
    }
    // Hover and clicks refer to the last item, so they are read before DrawLabel adds the text or
    // the name field.
    const bool hovered = ui.IsItemHovered();
    if (hovered) ui.SetTooltip("%s", name.c_str());
    if (ui.IsItemClicked(1)) {
        // The path is stored because the menu outlives this tile's entry and is drawn again in
        // later frames.
        browser.contextTarget = entry.path().string();
        frame.openContextMenu = true;  // opened outside this tile's id
    }
    if (hovered && ui.IsMouseDoubleClicked(0)) OpenEntry(entry, folder, onOpen);
    DrawLabel(ui, name, tile, frame.windowPos);
    ui.EndGroup();
    ui.PopID();
}

void DrawTiles(IUIContext& ui, const ContenBrowser::OpenFile& onOpen, TileFrame& frame) {
    const std::string search = browser.search;
    int shown = 0;
    ForEachEntry(browser.current, [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        // A plain substring match that respects case; an empty search lets everything through.
        if (!search.empty() && name.find(search) == std::string::npos) return;
        // Counts matching entries, including those skipped below as out of view, so scrolling does
        // not shift the tiles. With 5 columns, index 7 lands in column 2, row 1: 216 pixels right
        // and 108 down.
        const int i = shown++;
        const ImVec2 tile(frame.start.x + kTile * static_cast<float>(i % frame.columns),
                          frame.start.y + kTile * static_cast<float>(i / frame.columns));
        if (tile.y + kTile < frame.windowPos.y || tile.y > frame.windowPos.y + frame.windowSize.y)
            return;  // out of view: not drawn
        DrawTile(ui, entry, name, tile, i, frame, onOpen);
    });
    // Rounds up: 11 tiles in 5 columns give (11 + 4) / 5 = 3 rows. Moving the cursor below the
    // last row gives the view its full scroll height, although tiles out of view drew nothing.
    const int rows = (shown + frame.columns - 1) / frame.columns;
    ui.SetCursorScreenPos(ImVec2(frame.start.x, frame.start.y + kTile * static_cast<float>(rows)));
}

void DrawContextMenu(IUIContext& ui) {
    if (reopenContextMenu) ui.OpenPopup("FileContextMenu");  // choosing Rename closed it
    reopenContextMenu = false;
    if (!ui.BeginPopup("FileContextMenu")) return;
    const fs::path target = browser.contextTarget;
    if (target.extension() == ".lua" && ui.MenuItem("Copy Script Reference")) {
        std::string reference = target.filename().string();
        std::replace(reference.begin(), reference.end(), '\\', '/');
        // Holds the bare file name without its folder, and stays until the next copy replaces it.
        g_CopiedScriptReference = reference;
        Report("Copied script reference: " + reference);
    }
    if (ui.MenuItem("Open in Notepad")) OpenInNotepadPlusPlus(target.string());
    if (ui.MenuItem("Delete File")) {  // asked first
        // Kept apart from contextTarget, so a right click on another tile cannot change what the
        // open question is about.
        browser.deleteTarget = target.string();
        openDeleteConfirm = true;
    }
    if (ui.MenuItem("Rename")) {
        browser.renameMode = true;
        CopyToNameBuffer(target.filename().string());
        browser.renameSource = target.string();
        reopenContextMenu = true;
    }
    // renameSource is a full path here but a bare name for a new item. The two edits share
    // nameBuffer, and this difference keeps their fields from showing together.
    if (browser.renameMode && browser.renameSource == target.string()) {
        ui.SetKeyboardFocusHere(0);
        if (ui.InputText("##rename", browser.nameBuffer, sizeof(browser.nameBuffer), kEnterReturnsTrue) &&
            RenameTo(target, browser.nameBuffer))
            browser.renameMode = false;
    }
    ui.EndPopup();
}

void DeleteEntry(const fs::path& target) {
    std::error_code ec;  // remove never takes a folder that holds anything
    // remove returns false without an error when the path is already gone, hence the separate "not
    // found" text.
    if (!fs::remove(target, ec) || ec)
        Report("[ContentBrowser] Cannot delete " + target.string() + ": " + (ec ? ec.message() : "not found"));
}

// The question before a delete, outside the drawer, so it stays while the drawer slides away.
void DrawDeleteConfirm(IUIContext& ui) {
    // Opening and drawing happen in the same scope, since Dear ImGui derives a popup's id from
    // where it is called. The flag is cleared at once, so one request opens the question once.
    if (openDeleteConfirm) ui.OpenPopup(kDeleteConfirm);
    openDeleteConfirm = false;
    if (!ui.BeginPopupModal(kDeleteConfirm, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const fs::path target = browser.deleteTarget;
    ui.TextUnformatted(("Delete " + target.filename().string() + "?").c_str());
    bool answered = false;
    if (ui.Button("Delete")) {
        DeleteEntry(target);
        answered = true;
    }
    ui.SameLine();
    if (ui.Button("Cancel")) answered = true;
    // Either answer forgets the target and closes the question; DeleteEntry runs after the Delete
    // button alone.
    if (answered) {
        browser.deleteTarget.clear();
        ui.CloseCurrentPopup();
    }
    ui.EndPopup();
}

void DrawTileView(IUIContext& ui, const ContenBrowser::OpenFile& onOpen) {
    TileFrame frame;
    // Never below 1, so the divisions by columns in DrawTiles are defined even in a very narrow
    // view.
    frame.columns = ContentBrowserColumns(ui.GetContentRegionAvail().x);
    if (ui.IsWindowHovered() && ui.IsMouseClicked(1)) ui.OpenPopup("QuickCreatePopup");
    DrawQuickCreatePopup(ui);
    frame.start = ui.GetCursorScreenPos();
    frame.windowPos = ui.GetWindowPos();
    frame.windowSize = ui.GetWindowSize();
    DrawTiles(ui, onOpen, frame);
    ui.NewLine();
    ui.Dummy(ImVec2(1.0f, 32.0f));
    // Comes after the tiles so that the folder does not change while it is being listed; the new
    // item appears in the next frame.
    CreatePendingItem();
    // A right click on a tile also counts as one on the view and has asked for the quick-create
    // popup above. This later request replaces it, as Dear ImGui holds one open popup per level.
    if (frame.openContextMenu) ui.OpenPopup("FileContextMenu");
    DrawContextMenu(ui);
}

void DrawBody(IUIContext& ui, float drawerHeight, const ContenBrowser::OpenFile& onOpen) {
    ui.TextUnformatted(browser.current.c_str());
    ui.Separator();
    ui.Columns(2, nullptr, true);
    ui.SetColumnWidth(0, 300.0f);
    if (ui.BeginChild("DirectoryTree", ImVec2(300.0f, 0.0f), true, 0)) DrawTree(ui, browser.root);
    // Dear ImGui wants EndChild whatever BeginChild returned, so it stands outside the condition.
    ui.EndChild();
    ui.NextColumn();
    DrawToolbar(ui);
    // The height left below the toolbar: a drawer of 200 with the cursor at 60 leaves 130 after
    // the 10-pixel margin.
    const float height = drawerHeight - ui.GetCursorPos().y - 10.0f;
    if (ui.BeginChild("TileView", ImVec2(0.0f, height), true, ImGuiWindowFlags_AlwaysVerticalScrollbar))
        DrawTileView(ui, onOpen);
    ui.EndChild();
}

// Moves the drawer towards its place; false when it is out of sight this frame.
bool SlideDrawer(IUIContext& ui, const ImVec2& screen, float drawerHeight) {
    const ImGuiIO* io = ui.GetIO();
    // Without io the time step is zero: the drawer stands still and the hide timer does not
    // advance.
    const float dt = io ? io->DeltaTime : 0.0f;
    // A negative position is replaced by the bottom edge, so the drawer starts out hidden and
    // slides in from there.
    if (browser.drawerY < 0.0f) browser.drawerY = screen.y;
    const ImVec2 mouse = ui.GetMousePos();
    // The band's top never sinks below the last pixel row, so a hidden drawer can be reached.
    const float bandTop = std::min(browser.drawerY, screen.y - 1.0f);
    const bool overBand = mouse.x >= 0.0f && mouse.x < screen.x && mouse.y >= bandTop &&
                          mouse.y < browser.drawerY + drawerHeight;
    float target = screen.y;
    // The mouse over the band or a held Super key keeps the drawer up and restarts the hide delay.
    if (overBand || (io && io->KeySuper)) {
        browser.visible = true;
        browser.hideTimer = 0.0f;
        target = screen.y - drawerHeight;
    } else if (browser.visible) {
        // Once neither holds, the drawer keeps its raised target until 0.3 seconds have added up,
        // so a brief slip of the mouse does not drop it.
        browser.hideTimer += dt;
        if (browser.hideTimer >= kHideDelay)
            browser.visible = false;
        else
            target = screen.y - drawerHeight;
    }
    // Covers a share of the remaining way, so the movement slows near its end. On a 1080-pixel
    // screen with a 200-pixel drawer, a step of 0.016 s covers 16%: from 1080 towards 880 it
    // reaches 1048.
    browser.drawerY += (target - browser.drawerY) * (dt * 10.0f);
    return browser.drawerY < screen.y - 1.0f;
}

}  // namespace

ContentBrowserState& GetContentBrowserState() {
    return browser;
}

std::string ContentBrowserIconPath(const std::string& fileName, bool isFolder) {
    if (isFolder) return std::string(kIconFolder) + "path_icon.png";
    const std::string lower = Lower(fileName);
    // Compound endings come first, because extension() would see no more than ".lua" in
    // "door.graph.lua".
    for (const Suffix& s : kSuffixes)
        if (lower.size() >= s.suffix.size() &&
            lower.compare(lower.size() - s.suffix.size(), s.suffix.size(), s.suffix) == 0)
            return std::string(kIconFolder) + s.icon;
    const auto found = kExtensions.find(Lower(fs::path(fileName).extension().string()));
    // An empty path makes IconTexture return null, and the tile then shows the drawn page instead.
    return found == kExtensions.end() ? "" : std::string(kIconFolder) + found->second;
}

int ContentBrowserColumns(float availableWidth) {
    const float columns = availableWidth / kTile;
    // A width of 550 gives 5 columns. Widths under 108, and NaN, fail the comparison and give 1;
    // the cap keeps the conversion to int in range.
    return columns >= 1.0f ? static_cast<int>(std::min(columns, 1e6f)) : 1;
}

void ContenBrowser::Draw(const ImVec2& scale, const ImVec2& /*unused*/, const OpenFile& onOpen) {
    IUIContext* context = g_UIContext;
    if (!context || !GetRegisteredVar<bool>("EnableDebugMode")) return;
    IUIContext& ui = *context;
    const ImVec2 screen = ui.GetScreenSize();
    const float drawerHeight = 200.0f * scale.y;
    if (SlideDrawer(ui, screen, drawerHeight)) {
        ui.SetNextWindowBgAlpha(1.0f);
        ui.SetNextWindowPos(ImVec2(0.0f, browser.drawerY), kCondAlways);
        ui.SetNextWindowSize(ImVec2(screen.x, drawerHeight), kCondAlways);
        if (ui.Begin("Content Browser", nullptr, kWindowFlags)) DrawBody(ui, drawerHeight, onOpen);
        // End pairs with Begin even when Begin returned false and the body was skipped.
        ui.End();
    }
    DrawDeleteConfirm(ui);
    // Applied last, after tree, toolbar and tiles have finished with the old folder.
    if (!pendingFolder.empty()) browser.current = pendingFolder;
    pendingFolder.clear();
}
