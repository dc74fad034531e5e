/*
 * Checks that Privacy keeps one answer for ads and one for analytics, each with the moment it was
 * given. SetConsent writes the answer and its date to the preference store and, if its last
 * argument is true, raises OnConsentUpdated afterwards. The fixture records those events and fixes
 * the clock, so dates can be compared to the second. Unanswered questions read as Unknown without
 * a date.
 */
#include "Appendix/Privacy.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/BinaryDate.hpp"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
using SW::Appendix::Privacy;
using Consent = Privacy::Consent;
using ConsentType = Privacy::ConsentType;
using Keel::Storage::BinaryDate;
using Keel::Storage::DateKind;

class PrivacyTest : public ::testing::Test
{
protected:
    PrivacyTest()
    {
        // Every announced answer is recorded in order, so a test can also see that none was
        // announced.
        m_token = Privacy::OnConsentUpdated.Subscribe([this](ConsentType type, Consent consent)
                                                      { m_updates.emplace_back(type, consent); });
    }

    Engine::ScopedPreferenceStore m_store;
    Engine::ScopedClock m_clock{1'800'000'000.0};
    Engine::EventToken m_token;
    std::vector<std::pair<ConsentType, Consent>> m_updates;
};

TEST_F(PrivacyTest, AFreshInstallHasNoAnswerAndNoDate)
{
    EXPECT_EQ(Privacy::GetUserType(), Privacy::UserType::Android);
    for (ConsentType type : {ConsentType::Ads, ConsentType::Analytics})
    {
        EXPECT_EQ(Privacy::GetConsent(type), Consent::Unknown);
        EXPECT_FALSE(Privacy::GetConsentDate(type).has_value());
    }
    // The 0 is the same value that Unknown converts to in the last test.
    EXPECT_EQ(Privacy::GetRawAnalyticsConsent(), 0);
}

TEST_F(PrivacyTest, AnAnswerIsKeptWithItsUtcMomentAcrossARestart)
{
    Privacy::SetConsent(ConsentType::Ads, Consent::Agree, false);
    // Reopening stands in for a restart, so the answer and its date below have to come from the
    // stored preferences.
    m_store.Reopen();
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Ads), Consent::Agree);
    const auto date = Privacy::GetConsentDate(ConsentType::Ads);
    ASSERT_TRUE(date.has_value());
    // The date keeps its kind as well as its moment, so a reader can tell that it is in UTC and
    // not local time.
    EXPECT_EQ(date->Kind, DateKind::Utc);
    EXPECT_EQ(date->ToUnix(), 1'800'000'000);
    // The other answer is untouched.
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Unknown);
    EXPECT_FALSE(Privacy::GetConsentDate(ConsentType::Analytics).has_value());
}

TEST_F(PrivacyTest, ANewAnswerReplacesTheOldOneAndItsDate)
{
    Privacy::SetConsent(ConsentType::Analytics, Consent::Agree, false);
    Engine::Clock::Advance(3600);
    Privacy::SetConsent(ConsentType::Analytics, Consent::Disagree, false);
    EXPECT_EQ(Privacy::GetConsent(ConsentType::Analytics), Consent::Disagree);
    // The second answer came 3600 s after the first, so the date moves from 1800000000 to
    // 1800003600.
    EXPECT_EQ(Privacy::GetConsentDate(ConsentType::Analytics)->ToUnix(), 1'800'003'600);
}

TEST_F(PrivacyTest, OnlyANotifiedAnswerIsAnnounced)
{
    Privacy::SetConsent(ConsentType::Ads, Consent::Disagree, false);
    // The answer was given without notification, so the list is empty although the consent has
    // changed.
    EXPECT_TRUE(m_updates.empty());
    Privacy::SetConsent(ConsentType::Analytics, Consent::Agree, true);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0], std::make_pair(ConsentType::Analytics, Consent::Agree));
    // Listeners see the answer already stored.
    m_token = Privacy::OnConsentUpdated.Subscribe([](ConsentType type, Consent consent)
                                                  { EXPECT_EQ(Privacy::GetConsent(type), consent); });
    // The expectation above runs inside this call. It holds only because SetConsent stores the
    // answer before it raises the event.
    Privacy::SetConsent(ConsentType::Ads, Consent::Agree, true);
}

TEST_F(PrivacyTest, TheAnalyticsLayerGetsItsOwnConsentValues)
{
    const std::pair<Consent, std::int32_t> rows[] = {
        {Consent::Unknown, 0},
        {Consent::Disagree, 1},
        {Consent::Agree, 2},
        {static_cast<Consent>(7), 0}, // a value no version of the game wrote
    };
    for (const auto& [consent, value] : rows)
        EXPECT_EQ(Privacy::ConvertToAnalyticsConsent(consent), value) << static_cast<int>(consent);
    // The raw consent is the analytics answer, not the ads one.
    Privacy::SetConsent(ConsentType::Ads, Consent::Agree, false);
    // The two answers differ on purpose: reading the ads answer by mistake would give 2 where 1 is
    // expected.
    Privacy::SetConsent(ConsentType::Analytics, Consent::Disagree, false);
    EXPECT_EQ(Privacy::GetRawAnalyticsConsent(), 1);
}

} // namespace
