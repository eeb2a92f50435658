// The image element: one UI texture, or a slideshow of named textures that advances by
// itself and cross-fades from one image to the next.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvEditor/ui_element.h"

class UIImage : public UIElement {
public:
    std::string label = "Image";          // caption above the image when not empty
    std::vector<std::string> imagePaths;  // UI texture names, in slideshow order
    void* currentTexture = nullptr;       // drawn while currentIndex lies outside imagePaths
    int currentIndex = 0;
    float switchInterval = 3.0f;  // seconds each image stays
    float switchTimer = 0.0f;     // seconds since the last switch
    bool autoplay = false;
    bool loop = true;        // false: the slideshow stops at the last image
    bool useAlpha = true;    // saved and edited with the element
    int previousIndex = -1;  // the image fading out, -1 for none
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.5f;  // <= 0: no cross-fade
    bool isFading = false;
    bool crossFade = true;  // the "Transition": Fade (true) or Cut; kept for the session, not saved

    // Advances the slideshow by the frame time and resolves the current texture by name.
    void Refresh() override;
    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
    // The cross-fade progress: 0 just after a switch, 1 once faded (and without a fade).
    float FadeProgress() const;

private:
    void Advance(float deltaTime);
    std::string newTexture;  // the "Add Texture" choice
};
