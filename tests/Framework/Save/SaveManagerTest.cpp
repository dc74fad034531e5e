/*
 * Checks saved values against a preference store scoped to the test. Start compares the stored
 * version with the current one and wipes everything on a mismatch; the getters supply defaults,
 * and some write them back. Level progress made through another object shows up here too.
 */
#include "Framework/Save/SaveManager.hpp"

#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using Norva::Core::SaveManager;

TEST(SaveManager, OnlyAnOtherVersionWipesTheStore)
{
    struct Case
    {
        std::optional<std::string> version;
        bool wiped;
    };
    // "1.0" is the current version. A store without a version is not a mismatch: its data stays,
    // and no version is written.
    for (const Case& c : {Case{"0.9", true}, Case{"1.0", false}, Case{std::nullopt, false}})
    {
        Engine::ScopedPreferenceStore scope;
        if (c.version)
            scope.Store().SetString("v", *c.version);
        scope.Store().SetInt("norva.wallet.currencies.balance.coins", 40);
        SaveManager save;
        save.Start();
        EXPECT_EQ(scope.Store().HasKey("norva.wallet.currencies.balance.coins"), !c.wiped)
            << c.version.value_or("none");
        EXPECT_EQ(scope.Store().GetString("v"), c.wiped ? std::optional<std::string>("1.0") : c.version);
    }
}

TEST(SaveManager, GenericGetsWriteTheirDefaultAndLevelsStayAboveZero)
{
    Engine::ScopedPreferenceStore scope;
    SaveManager save;
    EXPECT_TRUE(save.GetSoundEnabled());
    // The fallback of -1 would show a missing key, so reading 1 proves that the getter stored its
    // default.
    EXPECT_EQ(scope.Store().GetInt("SoundEnabled", -1), 1);
    EXPECT_EQ(save.GetPlayerName(), "Player");
    EXPECT_EQ(scope.Store().GetString("PlayerName"), "Player");

    EXPECT_EQ(save.GetLevel(), 1);
    save.GoToPrevLevel();
    EXPECT_EQ(save.GetLevel(), 1);
    Norva::Core::BaseGameManager manager;
    manager.CompleteLevel(true);
    manager.CompleteLevel(false);
    // Just the call with true moves the level, from 1 to 2. The two objects are not connected
    // here, so the level must live in state they share.
    EXPECT_EQ(save.GetLevel(), 2);

    save.AddLevelTry();
    save.AddLevelTry();
    EXPECT_EQ(save.GetLevelTries(), 2);
    save.ResetLevelTries();
    EXPECT_EQ(save.GetLevelTries(), 0);
    save.SetHapticsEnabled(false);
    scope.Store().SetInt("HapticsEnabled", 2);
    // A stored 2 reads as false, so the getter is not a plain test for non-zero.
    EXPECT_FALSE(save.GetHapticsEnabled());
}

} // namespace
