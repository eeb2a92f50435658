// The progress overlay (drawn by the renderer's frame end, on a clock the test moves), the
// toasts (one at a time, each for its own duration, faded in and out), and script errors
// reaching the user through the log and, for a click, a toast.
#include "orvEditor/reporters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "editor/canvas/canvas_support.h"
#include "logged_errors.h"
#include "orvEditor/script_runner.h"
#include "orvLua/orvlua.h"
#include "shell_frames.h"
#include "tests/editor/nodegraph/script_tree.h"

namespace {

using shelltest::FindWindow;
using shelltest::HeadlessInput;
using shelltest::WasDrawn;

std::int64_t fakeNow = 0;
std::int64_t FakeNow() {
    return fakeNow;
}
constexpr std::int64_t kSecond = 1'000'000'000;

class ReportersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgressBarWindow::steadyNow = FakeNow;
        fakeNow = 1000 * kSecond;
        g_UIProgressReporter.Hide();
        g_ProgressReporter = &g_UIProgressReporter;
        g_toastQueue.clear();
        g_currentToast = Toast{};
        g_UIScale = 1.0f;
    }
    void TearDown() override {
        g_ProgressReporter = nullptr;
        ProgressBarWindow::steadyNow = savedClock;
        g_toastQueue.clear();
        g_currentToast = Toast{};
        g_UIScale = 1.0f;
    }

    // A frame in which the editor draws nothing; the renderer's frame end draws the overlay.
    bool OverlayShownAt(std::int64_t now) {
        fakeNow = now;
        frames.Frame(HeadlessInput{}, [] {});
        return WasDrawn("__ProgressOverlay__");
    }

    std::int64_t (*savedClock)() = ProgressBarWindow::steadyNow;
    shelltest::ShellFrames frames;
};

TEST_F(ReportersTest, OverlayIsCentredAndHidesOnlyAtAPositiveTimeout) {
    const std::int64_t start = fakeNow;
    const struct {
        float timeout;
        std::int64_t lastShown;  // offset from Show at which it is still up
        bool hidesAfter;         // gone at lastShown + 1 ns
    } cases[] = {
        {1.5f, 3 * kSecond / 2 - 1, true}, {0.0f, 100000 * kSecond, false},
        {-2.0f, 100000 * kSecond, false},  {std::numeric_limits<float>::quiet_NaN(), 100000 * kSecond, false},
        {1e30f, 100000 * kSecond, false},  // clamped, not an overflowed deadline in the past
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout);
        fakeNow = start;
        g_UIProgressReporter.Show(0.25f, "Saving", c.timeout);
        EXPECT_TRUE(OverlayShownAt(start));
        EXPECT_TRUE(OverlayShownAt(start + c.lastShown));
        EXPECT_EQ(OverlayShownAt(start + c.lastShown + 1), !c.hidesAfter);
        EXPECT_EQ(ProgressBarWindow::Instance().visible, !c.hidesAfter);
        g_UIProgressReporter.Hide();
    }

    g_UIProgressReporter.Show(0.5f, "Centred", 0.0f);
    ASSERT_TRUE(OverlayShownAt(start));
    const ImGuiWindow* window = FindWindow("__ProgressOverlay__");
    EXPECT_EQ(window->Pos, ImVec2((1280 - 400) * 0.5f, (720 - 150) * 0.5f));
    EXPECT_EQ(window->Size, ImVec2(400, 150));
    g_UIProgressReporter.Hide();
    EXPECT_FALSE(OverlayShownAt(start));
}

// Both libraries' interfaces drive the one overlay; Update keeps text when given none and
// cancels a pending timeout.
TEST_F(ReportersTest, UpdateKeepsTextAndCancelsTheTimeoutThroughEitherInterface) {
    IModelCreatorProgressReporter& tool = g_UIProgressReporter;
    IProgressReporter& renderer = g_UIProgressReporter;
    const std::int64_t start = fakeNow;
    tool.Show(0.1f, "Cutting", 1.0f);
    renderer.Update(0.6f, "");
    const ProgressBarWindow& window = ProgressBarWindow::Instance();
    EXPECT_EQ(window.text, "Cutting");
    EXPECT_FLOAT_EQ(window.progress, 0.6f);
    EXPECT_TRUE(OverlayShownAt(start + 60 * kSecond)) << "an update cancels the timeout";
    tool.Update(0.7f, "Painting");
    EXPECT_EQ(window.text, "Painting");
    tool.Hide();
    EXPECT_FALSE(OverlayShownAt(start));
}

// Toasts pushed in one frame follow each other, each for its own duration, with an empty
// frame between two; with no UI context nothing is drawn and the queue stays.
TEST_F(ReportersTest, ToastsShowOneAfterAnother) {
    IToastReporter& renderer = g_UIToastReporter;
    IModelCreatorToastReporter& tool = g_UIToastReporter;
    renderer.Push("first", 0.25f);
    tool.Push("second", 0.5f);
    renderer.Push("third", 0.125f);

    IUIContext* saved = g_UIContext;
    g_UIContext = nullptr;
    g_UIToastReporter.Draw();
    g_UIContext = saved;
    EXPECT_EQ(g_toastQueue.size(), 3u);
    EXPECT_FALSE(g_currentToast.active);

    HeadlessInput input;
    input.deltaTime = 0.125f;  // exact in binary, so elapsed times compare exactly
    std::vector<std::string> shown;
    for (int i = 0; i < 14; ++i) {
        frames.Frame(input, [] { g_UIToastReporter.Draw(); });
        shown.push_back(WasDrawn("##ToastBottomLeft") ? g_currentToast.text : "");
    }
    const std::vector<std::string> expected = {"first",  "first",  "first",  "",       "second",
                                               "second", "second", "second", "second", "",
                                               "third",  "third",  "",       ""};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(g_toastQueue.empty());
}

// A duration that is not a finite positive number takes the default, so such a toast
// still expires and the next one shows.
TEST_F(ReportersTest, ToastWithoutAUsableDurationTakesTheDefault) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct {
        float given;
        float kept;
    } cases[] = {{kNaN, kDefaultToastSeconds}, {kInfinity, kDefaultToastSeconds},
                 {-kInfinity, kDefaultToastSeconds}, {0.0f, kDefaultToastSeconds},
                 {-2.0f, kDefaultToastSeconds}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        g_UIToastReporter.Push("toast", c.given);
        EXPECT_EQ(g_toastQueue.back().duration, c.kept) << c.given;
    }

    g_toastQueue.clear();
    g_UIToastReporter.Push("nan toast", kNaN);
    g_UIToastReporter.Push("next", 1.0f);
    HeadlessInput input;
    input.deltaTime = 0.5f;
    for (float t = 0; t <= kDefaultToastSeconds + 1.0f; t += input.deltaTime)
        frames.Frame(input, [] { g_UIToastReporter.Draw(); });
    EXPECT_EQ(g_currentToast.text, "next");
    EXPECT_TRUE(g_currentToast.active);
}

// Script errors reach the logger (the console and the log file show it); those of a user's
// click also show as a toast, those of a start-up script or of a per-frame update do not.
class ScriptErrorReportTest : public orv::test::ScriptTree {
protected:
    void SetUp() override {
        g_ToastReporter = &g_UIToastReporter;
        g_toastQueue.clear();
        LOG.ClearLogs();
        Disk("no_build.lua", "x = 1");
        Disk("broken.lua", "function BuildGraph(");
        ASSERT_TRUE(orvlua::RunChunk(g_LuaState, "function ReportTestFails() error('no data') end").Ok());
    }
    void TearDown() override {
        orvlua::ClearGlobal(g_LuaState, "ReportTestFails");
        g_ToastReporter = nullptr;
        g_toastQueue.clear();
    }
};

TEST_F(ScriptErrorReportTest, ErrorsAreLoggedAndAClicksAlsoToasted) {
    const struct {
        const char* what;
        std::function<void()> run;
        const char* logged;  // its start
        bool toasted;
    } cases[] = {
        {"a clicked button's script without BuildGraph",
         [] { canvas::RunElementScript("no_build.lua", "button", false); }, "[Lua] BuildGraph(ctx) not defined", true},
        {"a clicked button's script that does not load",
         [] { canvas::RunElementScript("broken.lua", "button", false); }, "[Lua] Error loading script: ", true},
        {"a loaded button's failing function", [] { canvas::CallGlobalFunction("ReportTestFails"); },
         "[Lua] Script error: ", true},
        {"a start-up script without BuildGraph", [] { RunLuaScript("no_build.lua", "autorun", false); },
         "[Lua] BuildGraph(ctx) not defined", false},
        {"a progress bar's failing update", [] { canvas::CallProgressFunction("ReportTestFails"); },
         "[Lua] Script error: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LOG.ClearLogs();
        g_toastQueue.clear();
        orv::test::Capture(c.run);
        const std::string logged = orv::test::LastLoggedError();
        EXPECT_TRUE(logged.starts_with(c.logged)) << logged;
        ASSERT_EQ(g_toastQueue.size(), c.toasted ? 1u : 0u);
        if (c.toasted) {
            EXPECT_EQ(g_toastQueue.back().text, logged);
        }
    }
}

// A 0.4 s toast: the fade-in rule for its first 0.3 s, the fade-out rule after, read from
// the alpha of its text; placed from the screen width and the UI scale.
TEST_F(ReportersTest, ToastFadesAndIsPlacedByScale) {
    g_UIToastReporter.Push("Saved", 0.4f);
    HeadlessInput input;
    input.deltaTime = 0.5f;
    frames.Frame(input, [] { g_UIToastReporter.Draw(); });  // taken at 0.5 s, alpha 0

    const struct {
        float step;
        float alpha;
    } steps[] = {
        {0.125f, 0.125f / 0.3f},                 // elapsed 0.125: fading in
        {0.125f, 0.25f / 0.3f},                  // 0.25
        {0.0625f, 1.0f - (0.3125f + 0.1f) * 2},  // 0.3125: past the fade-in, fading out
        {0.0625f, 1.0f - (0.375f + 0.1f) * 2},   // 0.375
    };
    for (const auto& s : steps) {
        input.deltaTime = s.step;
        frames.Frame(input, [] { g_UIToastReporter.Draw(); });
        ASSERT_TRUE(WasDrawn("##ToastBottomLeft"));
        const ImDrawList* list = FindWindow("##ToastBottomLeft")->DrawList;
        ASSERT_FALSE(list->VtxBuffer.empty());
        const unsigned textAlpha = list->VtxBuffer.back().col >> IM_COL32_A_SHIFT;  // the text is drawn last
        EXPECT_NEAR(textAlpha, s.alpha * 255.0f, 1.0f) << "elapsed step " << s.step;
    }
    EXPECT_EQ(FindWindow("##ToastBottomLeft")->Pos, ImVec2((1280 - 600) * 0.8f + 20, 60 + 20));

    g_currentToast = Toast{};
    g_UIScale = 2.0f;
    g_UIToastReporter.Push("Scaled", 5.0f);
    input.deltaTime = 0.5f;
    frames.Frame(input, [] { g_UIToastReporter.Draw(); });
    frames.Frame(input, [] { g_UIToastReporter.Draw(); });
    const ImGuiWindow* window = FindWindow("##ToastBottomLeft");
    EXPECT_EQ(window->Pos, ImVec2((1280 - 1200) * 0.8f + 40, 120 + 40));
    EXPECT_LE(window->Size.x, 1200.0f);
}

}  // namespace
