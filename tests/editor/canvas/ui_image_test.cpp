// The image element: slideshow timing over frames, what each frame draws while fading,
// the loop and transition choices, a fade without duration, and edit mode without a texture.
#include "orvEditor/ui_image.h"

#include <gtest/gtest.h>

#include <set>

#include "canvas_fixture.h"
#include "orvResources/resources_globals.h"

namespace {

using orv::test::CanvasTest;

void* Handle(int n) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(n));
}

class ImageTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        SRV_TEXTURE::loadedTextures = {{"a", Handle(1)}, {"b", Handle(2)}};
        UIPanel& panel = AddPanel("Slides", ImVec2(0, 0), ImVec2(400, 300));
        panel.isStatic = true;
        image = &AddElement<UIImage>(panel, "show", ImVec2(20, 20), ImVec2(100, 80));
        image->label.clear();
        image->imagePaths = {"a", "b"};
        image->autoplay = true;
        image->switchInterval = 2.0f;
        image->fadeDuration = 0.5f;
        input.deltaTime = 0.25f;
    }
    void TearDown() override {
        SRV_TEXTURE::loadedTextures.clear();
        CanvasTest::TearDown();
    }
    // The textures the panel's draw list drew this frame.
    std::set<void*> Drawn() {
        std::set<void*> textures;
        for (const ImDrawCmd& cmd : Window("Slides")->DrawList->CmdBuffer)
            if (cmd.TextureId && cmd.ElemCount) textures.insert(cmd.TextureId);
        textures.erase(ImGui::GetIO().Fonts->TexID);
        return textures;
    }

    UIImage* image = nullptr;
};

TEST_F(ImageTest, SwitchesEveryIntervalAndCrossFadesAfterEachSwitch) {
    struct Step {
        int frame;  // after this many frames of 0.25 s
        int index;
        bool fading;
        std::set<void*> drawn;
    } steps[] = {{7, 0, false, {Handle(1)}},
                 {8, 1, true, {Handle(1), Handle(2)}},  // switched at 2 s, a quarter of the fade done
                 {9, 1, false, {Handle(2)}},
                 {16, 0, true, {Handle(1), Handle(2)}}};  // after the last image, the first
    int frame = 0;
    for (const Step& step : steps) {
        while (frame < step.frame) {
            Frame();
            ++frame;
        }
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(image->currentIndex, step.index);
        EXPECT_EQ(image->isFading, step.fading);
        EXPECT_EQ(image->previousIndex, step.fading ? 1 - step.index : -1);
        EXPECT_EQ(image->currentTexture, Handle(step.index + 1));
        EXPECT_EQ(Drawn(), step.drawn);
    }
}

TEST_F(ImageTest, LoopOffStopsAtTheLastImageAndCutSkipsTheFade) {
    image->loop = false;
    image->crossFade = false;
    for (int frame = 0; frame < 24; ++frame) {
        Frame();
        EXPECT_FALSE(image->isFading);
    }
    EXPECT_EQ(image->currentIndex, 1);
}

TEST_F(ImageTest, FadeWithoutDurationIsComplete) {
    image->fadeDuration = 0.0f;
    image->isFading = true;
    EXPECT_FLOAT_EQ(image->FadeProgress(), 1.0f);
    image->fadeDuration = -1.0f;
    EXPECT_FLOAT_EQ(image->FadeProgress(), 1.0f);
    for (int frame = 0; frame < 9; ++frame) EXPECT_TRUE(Frame());
    EXPECT_EQ(image->currentIndex, 1);
    EXPECT_FALSE(image->isFading);
}

// An image is no active item, so edit mode selects and resizes it; nothing drags it.
TEST_F(ImageTest, UnloadedNameDrawsNothingButEditModeStillSelectsAndResizes) {
    image->autoplay = false;
    image->imagePaths = {"missing"};
    EditorMode() = true;
    MoveTo(ImVec2(60, 60), 2);
    EXPECT_TRUE(Drawn().empty());
    Press(1);
    MoveTo(ImVec2(80, 70));
    Release(1);
    EXPECT_EQ(g_canvas.selectedElement, 0);
    EXPECT_FLOAT_EQ(image->size.x, 120.0f);
    EXPECT_FLOAT_EQ(image->size.y, 90.0f);
}

}  // namespace
