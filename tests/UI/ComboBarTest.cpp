/*
 * Drives a ComboBar through simulated time and checks its label, the drain of its time bar, its
 * completion callback and its warning colour. The fixture builds the bar by hand under a canvas,
 * and each test then sets a factor or ratio and reads the result, stepping the app where time
 * matters. Factors set with a duration drain; a factor set without one stays full.
 */
#include "UI/ComboBar.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/UIBuilder.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using SW::UI::ComboBar;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
class ComboBarTest : public ::testing::Test
{
protected:
    App app{AppSettings{1080, 1920}};
    ComboBar* bar = nullptr;

    void SetUp() override
    {
        Node* canvas = SceneManager::ActiveScene()->CreateNode("Canvas");
        canvas->AddComponent<UI::Canvas>();
        Node* node = UIBuilder::Anchored(canvas, "Combo", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80});
        bar = node->AddComponent<ComboBar>();
        bar->m_background = UIBuilder::Panel(node, bar->m_neutralColor);
        Node* track = UIBuilder::Cover(node, "Track", 100, 10, 0, 10);
        bar->m_timeBar = UIBuilder::Cover(track, "Fill")->GetComponent<UI::RectTransform>();
        bar->m_label = UIBuilder::LabelChild(node, "Label", "", 40, UISkin::OnColor);
        bar->m_barMinRight = 4;
        bar->m_barMinLength = 20;
        // The layout is resolved here so that the track already has its width, 600 - 100 = 500,
        // when a test starts.
        UI::Canvas::ForceUpdateCanvases();
    }
};
} // namespace

TEST_F(ComboBarTest, AFactorOfOneShowsAFullBarThatDoesNotDrain)
{
    bar->SetComboFactor(1);
    app.RunSeconds(2.0);
    EXPECT_EQ(bar->m_label->GetText(), "x1");
    EXPECT_FLOAT_EQ(bar->BarRightInset(), 4.0f);
    EXPECT_FALSE(bar->IsDraining());
}

TEST_F(ComboBarTest, ADrainRunsItsCompletionOnceAtTheEnd)
{
    int completions = 0;
    bar->SetComboFactor(3, 1.0f, [&] { ++completions; });
    EXPECT_EQ(bar->m_label->GetText(), "x3");
    app.RunSeconds(0.5);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(bar->BarRightInset(), 4.0f);
    // 0.5 + 0.6 = 1.1 seconds, just past the one-second drain.
    app.RunSeconds(0.6);
    EXPECT_EQ(completions, 1);
    // Drained to its minimum length: 500 wide when full, 20 left.
    EXPECT_NEAR(bar->BarRightInset(), 500.0f - 4.0f - 20.0f, 1.0f);
    // Another second shows that the completion does not repeat.
    app.RunSeconds(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(ComboBarTest, ANewFactorBeforeTheEndCancelsTheOldCompletion)
{
    int first = 0, second = 0;
    bar->SetComboFactor(2, 1.0f, [&] { ++first; });
    app.RunSeconds(0.8);
    bar->SetComboFactor(3, 1.0f, [&] { ++second; });
    EXPECT_FLOAT_EQ(bar->BarRightInset(), 4.0f) << "a new factor starts full";
    // 0.8 + 1.3 = 2.1 seconds in all, past the first drain's end at 1.0 and the second's at 1.8.
    app.RunSeconds(1.3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ComboBarTest, TheWarningColourBlendsFromNeutralAndClamps)
{
    bar->SetWarningRatio(0.5f);
    const Color half = bar->m_background->GetColor();
    EXPECT_NEAR(half.r, (bar->m_neutralColor.r + bar->m_warningColor.r) / 2, 1e-5);
    // A ratio above 1 gives the full warning colour and does not overshoot it.
    bar->SetWarningRatio(4.0f);
    EXPECT_EQ(bar->m_background->GetColor(), bar->m_warningColor);
    bar->Clear();
    EXPECT_EQ(bar->m_background->GetColor(), bar->m_neutralColor);
    EXPECT_EQ(bar->m_label->GetText(), "x1");
}
