// The image element: slideshow timing, cross-fade drawing and its settings.
#include "orvEditor/ui_image.h"

#include <algorithm>

#include "canvas_support.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/editor_globals.h"
#include "orvResources/resources_globals.h"
#include "ui_scopes.h"

namespace {

// Plays a list of textures as a slideshow, finding each by name in SRV_TEXTURE::loadedTextures.
// Draw calls Refresh, which under autoplay lets Advance step the timers and indices, and then
// paints the previous image and the current one over it with opposite alphas. A loaded file or an
// edit can leave currentIndex or previousIndex outside imagePaths, so ValidIndex is asked before
// either picks a name. A name that is not loaded gives null.
void* LoadedTexture(const std::string& name) {
    const auto it = SRV_TEXTURE::loadedTextures.find(name);
    return it == SRV_TEXTURE::loadedTextures.end() ? nullptr : it->second;
}

bool ValidIndex(int index, const std::vector<std::string>& paths) {
    return index >= 0 && index < static_cast<int>(paths.size());
}

}  // namespace

void UIImage::Advance(float deltaTime) {
    switchTimer += deltaTime;
    const int count = static_cast<int>(imagePaths.size());
    if (switchTimer >= switchInterval) {
        if (!loop && currentIndex >= count - 1) {
            // Held at the interval, so switching "Loop" on makes the next call step to image 0.
            switchTimer = switchInterval;  // stopped at the last image
        } else {
            previousIndex = currentIndex;
            // Restarts from zero, so a long frame makes one step and its excess time is dropped.
            switchTimer = 0.0f;
            isFading = crossFade;
            fadeElapsed = 0.0f;
            // A file's index may lie anywhere: only a valid one steps on.
            currentIndex = ValidIndex(currentIndex, imagePaths) ? (currentIndex + 1) % count : 0;
        }
    }
    if (isFading) {
        fadeElapsed += deltaTime;
        // The call that starts a fade already counts its own deltaTime, so a duration of 0 ends
        // the fade at once.
        if (fadeElapsed >= fadeDuration) {
            fadeElapsed = fadeDuration;
            isFading = false;
            previousIndex = -1;
        }
    }
}

void UIImage::Refresh() {
    if (!autoplay || imagePaths.empty()) return;
    Advance(g_UIContext->GetIO()->DeltaTime);
    if (ValidIndex(currentIndex, imagePaths)) currentTexture = LoadedTexture(imagePaths[currentIndex]);
}

float UIImage::FadeProgress() const {
    // Avoids a division by zero; without a duration the current image counts as fully faded in.
    if (fadeDuration <= 0.0f) return 1.0f;
    return std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f);
}

void UIImage::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    Refresh();
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    // Every element's hit area has the same label, so the element's id has to be on the stack
    // before EditModeInteraction.
    canvas::IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    ImVec2 imagePos = rect.pos;
    if (!label.empty()) {
        ui.TextUnformatted(label.c_str());
        imagePos.y += ui.GetTextLineHeightWithSpacing();
        ui.SetCursorScreenPos(imagePos);
    }
    const float t = FadeProgress();
    // Stands in when the index is invalid, for example with an empty list; a valid index replaces
    // it below, even with null.
    void* current = currentTexture;
    bool fading = isFading;
    if (!ValidIndex(currentIndex, imagePaths)) {
        isFading = fading = false;
    } else {
        current = LoadedTexture(imagePaths[currentIndex]);
        void* previous =
            ValidIndex(previousIndex, imagePaths) ? LoadedTexture(imagePaths[previousIndex]) : nullptr;
        if (previous && fading) {
            canvas::StyleScope styles(ui);
            // With t at 0.25 and alpha at 0.8 the previous image is drawn at 0.6 and the current
            // one at 0.2.
            styles.Var(ImGuiStyleVar_Alpha, (1.0f - t) * alpha);
            ui.Image(previous, rect.size);
            styles.Pop();
            // Back to the same corner, so the current image covers the previous one instead of
            // following below it.
            ui.SetCursorScreenPos(imagePos);
        }
    }
    if (current) {
        canvas::StyleScope styles(ui);
        styles.Var(ImGuiStyleVar_Alpha, fading ? t * alpha : alpha);
        ui.Image(current, rect.size);
    } else {
        ui.Dummy(rect.size);  // nothing to show: the element still takes its place
    }
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIImage::Clone() const {
    // Copies the slideshow's state along with the settings; the texture pointer is copied, not the
    // texture.
    return std::make_unique<UIImage>(*this);
}

void UIImage::DrawSettings(IUIContext& ui) {
    ui.Text("Slideshow Settings");
    canvas::EditPositionSize(ui, *this);
    ui.Checkbox("Autoplay", &autoplay);
    ui.Checkbox("Loop", &loop);
    ui.DragFloat("Switch Interval (sec)", &switchInterval, 0.1f, 0.1f, 60.0f);
    const char* transitions[] = {"Fade", "Cut"};
    int transition = crossFade ? 0 : 1;
    if (ui.Combo("Transition", &transition, transitions, 2)) crossFade = transition == 0;
    ui.DragFloat("Fade Duration (sec)", &fadeDuration, 0.01f, 0.0f, 10.0f);
    ui.Separator();
    ui.Text("Images");
    for (std::size_t i = 0; i < imagePaths.size(); ++i) {
        // The rows all have a button named "Remove"; the index tells them apart.
        ui.PushID(static_cast<int>(i));
        ui.TextUnformatted(imagePaths[i].c_str());
        ui.SameLine();
        const bool remove = ui.Button("Remove");
        ui.PopID();
        if (remove) {
            imagePaths.erase(imagePaths.begin() + static_cast<std::ptrdiff_t>(i));
            // erase shifts the later paths down, so the loop ends here and the next frame draws
            // the shortened list.
            break;
        }
    }
    if (ui.BeginCombo("Add Texture", newTexture.c_str(), 0)) {
        for (const auto& entry : SRV_TEXTURE::loadedTextures)
            if (ui.Selectable(entry.first.c_str(), entry.first == newTexture)) newTexture = entry.first;
        ui.EndCombo();
    }
    ui.SameLine();
    if (ui.Button("Add") && !newTexture.empty() && imagePaths.size() < MaxElementItems())
        imagePaths.push_back(newTexture);
    const int count = static_cast<int>(imagePaths.size());
    if (ui.Button("Next Image") && count > 0) currentIndex = (currentIndex + 1) % count;
    ui.SameLine();
    // Adding count keeps the left side from going negative: with 3 images, index 0 gives 2, where
    // (0 - 1) % 3 would be -1.
    if (ui.Button("Previous Image") && count > 0) currentIndex = (currentIndex + count - 1) % count;
    ui.InputInt("Set Current Index", &currentIndex, 1, 1);
    // Skipped for an empty list, where the upper bound of -1 would lie below the lower one and
    // std::clamp would be undefined.
    if (count > 0) currentIndex = std::clamp(currentIndex, 0, count - 1);
    // A removal above may have left this index past the end; -1 means no previous image.
    previousIndex = ValidIndex(previousIndex, imagePaths) ? previousIndex : -1;
}
