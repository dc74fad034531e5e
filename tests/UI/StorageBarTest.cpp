/*
 * Checks which slots a storage bar lists and how its red warning pulses and goes out. SetUp builds
 * a bar by hand with seven ordinary slots and three in an extra container, each with a warning
 * layer of its own. Setup switches the extra part on or off, and ToggleWarning drives the layers
 * over app time, with WarningRatio telling how far the fade is.
 */
#include "UI/StorageBar.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "UI/StorageSlot.hpp"
#include "UI/UIBuilder.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using SW::UI::StorageBar;
using SW::UI::StorageSlot;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
class StorageBarTest : public ::testing::Test
{
protected:
    App app{AppSettings{1080, 1920}};
    StorageBar* bar = nullptr;
    Node* extra = nullptr;

    static UI::CanvasGroup* Layer(Node* parent)
    {
        Node* node = UIBuilder::Cover(parent, "Warning");
        // Layers start inactive, so a test that finds one active knows the warning switched it on.
        node->SetActive(false);
        return node->AddComponent<UI::CanvasGroup>();
    }
    void SetUp() override
    {
        Node* canvas = SceneManager::ActiveScene()->CreateNode("Canvas");
        canvas->AddComponent<UI::Canvas>();
        Node* node = UIBuilder::Anchored(canvas, "Bar", {0.5f, 0}, {0.5f, 0}, {0, 100}, {1000, 120});
        bar = node->AddComponent<StorageBar>();
        bar->m_warningGroup = Layer(node);
        extra = UIBuilder::Cover(node, "Extra");
        bar->m_extraContainer = extra;
        bar->m_extraWarningGroup = Layer(extra);
        for (int i = 0; i < 10; ++i)
        {
            // The first seven slots hang under the bar and the last three under the extra node, so
            // switching that node off hides them with it; i = 8, for example, goes there at x 800.
            Node* slotNode =
                UIBuilder::Anchored(i < 7 ? node : extra, "Slot", {0, 0}, {0, 0}, {i * 100.0f, 0}, {90, 90});
            auto* slot = slotNode->AddComponent<StorageSlot>();
            slot->m_warningGroup = Layer(slotNode);
            (i < 7 ? bar->m_slots : bar->m_extraSlots).push_back(slot);
        }
    }
};
} // namespace

TEST_F(StorageBarTest, ActiveSlotsListTheOrdinarySlotsThenTheExtraOnes)
{
    bar->Setup(false);
    EXPECT_EQ(bar->ActiveSlots().size(), 7u);
    EXPECT_FALSE(extra->ActiveSelf());
    bar->Setup(true);
    const auto slots = bar->ActiveSlots();
    ASSERT_EQ(slots.size(), 10u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(slots[i], bar->m_slots[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slots[7 + i], bar->m_extraSlots[i]);
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_TRUE(bar->ExtraStorageAvailable());
}

TEST_F(StorageBarTest, EnablingTheWarningTwiceKeepsOnePulse)
{
    bar->ToggleWarning(true, true, 0.1f);
    app.RunSeconds(0.3);
    const float midway = bar->WarningRatio();
    EXPECT_GT(midway, 0.0f);
    // No time passes between the two readings, so an equal ratio means the second call left the
    // running pulse alone.
    bar->ToggleWarning(true, true, 0.1f);
    EXPECT_FLOAT_EQ(bar->WarningRatio(), midway) << "the running pulse was restarted";
    EXPECT_TRUE(bar->IsWarningPulsing());
    // It goes back and forth between 0 and 1.
    float low = 1, high = 0;
    for (int i = 0; i < 60; ++i)
    {
        app.Step();
        low = std::min(low, bar->WarningRatio());
        high = std::max(high, bar->WarningRatio());
    }
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
}

TEST_F(StorageBarTest, DisablingFadesTheRedLayersOutAndHidesThem)
{
    // With the second argument false the layers are fully on at once, without a frame being run.
    bar->ToggleWarning(true, false, 0.1f);
    EXPECT_TRUE(bar->m_warningGroup->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->m_slots[3]->m_warningGroup->Alpha, 1.0f);
    bar->ToggleWarning(false, true, 0.2f);
    // 0.1 s is half of the 0.2 s fade, so the ratio lies strictly between the ends; another 0.2 s
    // carries it past the end.
    app.RunSeconds(0.1);
    EXPECT_GT(bar->WarningRatio(), 0.0f);
    EXPECT_LT(bar->WarningRatio(), 1.0f);
    app.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(bar->WarningRatio(), 0.0f);
    EXPECT_FALSE(bar->m_warningGroup->GetNode()->ActiveSelf());
    // The extra part follows even while it is hidden.
    EXPECT_FALSE(bar->m_extraSlots[0]->m_warningGroup->GetNode()->ActiveSelf());
}
