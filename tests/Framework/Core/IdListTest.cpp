/*
 * Pins down how a list of string ids is looked up, built by default, parsed from JSON text and
 * loaded by name. TryParse and TryLoad hand the list back through a shared_ptr and report failure
 * by returning false, and TryParse can also fill an error text. The last two tests read authored
 * lists, so they depend on data as well as code and fail when an id there is renamed or dropped.
 */
#include "Framework/Core/IdList.hpp"

#include <gtest/gtest.h>
#include <memory>

using Norva::Core::IdList;

TEST(IdListTest, ExistsIsExactAndCaseSensitive)
{
    const IdList list({"main", "p_generic"});
    EXPECT_TRUE(list.Exists("main"));
    EXPECT_FALSE(list.Exists("Main"));
    // A prefix is no match: "mai" must fail against "main", and so must the empty string, so whole
    // ids are compared.
    EXPECT_FALSE(list.Exists("mai"));
    EXPECT_FALSE(list.Exists(""));
}

TEST(IdListTest, FreshListsHoldTheirDefaults)
{
    EXPECT_EQ(IdList::DefaultStateIds().Ids, (std::vector<std::string>{"menu", "game", "success", "failed"}));
    EXPECT_EQ(IdList::DefaultViewIds().Ids,
              (std::vector<std::string>{"menu", "game", "success", "failed", "message", "settings"}));
    EXPECT_EQ(IdList::DefaultSoundGroupIds().Ids, (std::vector<std::string>{"Music", "Effects", "Voices"}));
}

TEST(IdListTest, MalformedTextIsRefusedWithAReason)
{
    struct Case
    {
        const char* Json;
        const char* Reason;
    };
    // The second and third cases share a reason: a root that is an array and an "Ids" that holds a
    // string both count as having no array. Each reason is just a fragment searched for in the
    // error, so the wording around it may change.
    const Case cases[] = {
        {"{", "not JSON"},
        {"[]", "no \"Ids\" array"},
        {"{\"Ids\": \"main\"}", "no \"Ids\" array"},
        {"{\"Ids\": [\"main\", 3]}", "not a string"},
    };
    for (const Case& c : cases)
    {
        std::shared_ptr<IdList> out;
        std::string error;
        EXPECT_FALSE(IdList::TryParse(c.Json, out, &error)) << c.Json;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Json << ": " << error;
        // The pointer stays null even in the last case, where "main" was valid before the 3 was
        // met; no half-read list gets out.
        EXPECT_EQ(out, nullptr);
    }
}

TEST(IdListTest, EveryAuthoredListLoadsByName)
{
    for (const char* name : {"SoundIds", "SoundGroupIds", "ParticleIds", "PoolIds", "ViewIds", "StateIds"})
    {
        std::shared_ptr<IdList> list;
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_TRUE(IdList::TryLoad(name, list)) << name;
        EXPECT_FALSE(list->Ids.empty()) << name;
    }
    std::shared_ptr<IdList> missing;
    EXPECT_FALSE(IdList::TryLoad("NoSuchIds", missing));
}

TEST(IdListTest, TheViewListHoldsEveryViewTheGameOpens)
{
    std::shared_ptr<IdList> views;
    ASSERT_TRUE(IdList::TryLoad("ViewIds", views));
    // Lookup is case-sensitive, so the spelling must match the authored list. EXPECT lets one run
    // report all the missing ids.
    for (const char* id : {"main",
                           "game",
                           "p_generic",
                           "p_pause",
                           "p_gamewin",
                           "p_gamelose",
                           "p_boosters",
                           "p_perkbuy",
                           "p_outoflife",
                           "p_levelchest",
                           "p_starchest",
                           "p_dailygift",
                           "p_coinschallenge",
                           "p_weeklychallenge",
                           "p_weeklychallenge_intro",
                           "p_settings",
                           "p_player_edition",
                           "p_debugger",
                           "p_apprating",
                           "p_languages",
                           "p_teaminfos",
                           "p_startournament"})
        EXPECT_TRUE(views->Exists(id)) << id;
}
