/*
 * Covers the wallet, the currency properties it depends on and the reward tables that feed it.
 * Credits, debits and direct sets all go through a stored balance that is kept between zero and
 * the currency's cap, if it has one, and a stored value outside that range is repaired when it is
 * read. Changes made with the notify flag raise a balance event and, for credits and debits, an
 * analytics event. The fixture records those events beside a scoped preference store, so a test
 * can compare what was asked for, stored and reported.
 */
#include "Features/Economy/Wallet.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Features/Economy/RewardCollection.hpp"
#include "Storage/EnumStorageID.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace Norva::Features::Economy;

// Collects events in the order they arrive, so a test can look at the count, the first or the
// latest one. Balance entries hold the old balance, the new balance and the currency.
struct Recorded
{
    std::vector<std::tuple<int, int, Currency>> balances;
    std::vector<std::tuple<std::string, int, std::string, std::string>> credited, debited;
};

class WalletTest : public ::testing::Test
{
protected:
    // Subscribing before any test body runs means that silent operations can be proven by an empty
    // record.
    WalletTest()
    {
        m_tokens.push_back(Wallet::OnCurrencyBalanceChanged.Subscribe(
            [this](int p, int n, Currency c) { m_seen.balances.emplace_back(p, n, c); }));
        m_tokens.push_back(Wallet::OnAnalyticsCurrencyCredited.Subscribe(
            [this](const std::string& id, int a, const std::string& t, const std::string& i)
            { m_seen.credited.emplace_back(id, a, t, i); }));
        m_tokens.push_back(Wallet::OnAnalyticsCurrencyDebited.Subscribe(
            [this](const std::string& id, int a, const std::string& t, const std::string& i)
            { m_seen.debited.emplace_back(id, a, t, i); }));
    }
    Engine::ScopedPreferenceStore m_store;
    // The subscriptions capture the fixture, so their tokens are members and do not outlive it.
    std::vector<Engine::EventToken> m_tokens;
    Recorded m_seen;
};

TEST(CurrencyExtensionsTest, TableOfEveryCurrency)
{
    struct Row
    {
        Currency currency;
        const char* storageId;
        const char* analyticsId;
        int initial;
        std::optional<int> cap;
        bool unlimited, regeneration, capping;
    };
    // The storage ID keeps the underscore and the analytics ID drops it, so one cannot stand in
    // for the other. An empty cap means no upper limit, and the capping flag agrees with it in
    // each row.
    const Row rows[] = {
        {Currency::Coins, "coins", "coins", 100, {}, false, false, false},
        {Currency::Jokers_A, "jokers_a", "jokersa", 4, {}, false, false, false},
        {Currency::Jokers_D, "jokers_d", "jokersd", 4, {}, false, false, false},
        {Currency::Boosters_B, "boosters_b", "boostersb", 1, {}, true, false, false},
        {Currency::Lives, "lives", "lives", 5, 5, true, true, true},
        {Currency::FreeLives, "freelives", "freelives", 1, 10, false, false, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(ToString(r.currency));
        EXPECT_EQ(Keel::Storage::EnumStorageID(r.currency).Identifier(), r.storageId);
        EXPECT_EQ(CurrencyExtensions::ID(r.currency), r.analyticsId);
        EXPECT_EQ(CurrencyExtensions::InitialBalance(r.currency), r.initial);
        EXPECT_EQ(CurrencyExtensions::GetCappingMaxBalance(r.currency), r.cap);
        EXPECT_EQ(CurrencyExtensions::HasUnlimitedUseCapability(r.currency), r.unlimited);
        EXPECT_EQ(CurrencyExtensions::HasRegenerationCapability(r.currency), r.regeneration);
        EXPECT_EQ(CurrencyExtensions::HasCappingCapability(r.currency), r.capping);
    }
    // A value outside the enumeration gives 0 here, whereas the wallet calls throw for it.
    EXPECT_EQ(CurrencyExtensions::InitialBalance(static_cast<Currency>(1)), 0);
}

TEST(CurrencyExtensionsTest, NamesParseAndUnknownNamesAreRefused)
{
    std::optional<Currency> c;
    EXPECT_TRUE(CurrencyExtensions::TryParse("Jokers_B", c));
    EXPECT_EQ(c, Currency::Jokers_B);
    EXPECT_TRUE(CurrencyExtensions::TryParse("freelives", c));
    EXPECT_EQ(c, Currency::FreeLives);
    std::string error;
    // Matching ignores case, as the lowercase name above shows, but nothing else is forgiven: an
    // empty name, a number and a trailing space are all refused.
    for (const char* bad : {"Gems", "", "1", "coins "})
    {
        EXPECT_FALSE(CurrencyExtensions::TryParse(bad, c, &error)) << bad;
        // A failed parse must clear the output; on the first pass it still holds FreeLives from
        // the call above.
        EXPECT_EQ(c, std::nullopt);
        EXPECT_NE(error.find("Unknown currency"), std::string::npos);
    }
}

TEST_F(WalletTest, FirstStartCreditsInitialBalancesOnce)
{
    Wallet::CreditCurrencyInitialBalancesEventually();
    const std::pair<Currency, int> expected[] = {
        {Currency::Coins, 100},    {Currency::Jokers_A, 4}, {Currency::Jokers_B, 4},
        {Currency::Jokers_C, 4},   {Currency::Jokers_D, 4}, {Currency::Boosters_A, 1},
        {Currency::Boosters_B, 1}, {Currency::Lives, 5},    {Currency::FreeLives, 1}};
    for (auto [currency, balance] : expected)
    {
        EXPECT_EQ(Wallet::GetBalance(currency), balance) << ToString(currency);
        // Each currency has its own flag in the store, which records that its initial balance was
        // given. The default of 0 makes a missing flag fail the check.
        EXPECT_EQ(m_store.Store().GetInt("norva.wallet.currencies.initialized." +
                                             Keel::Storage::EnumStorageID(currency).Identifier(),
                                         0),
                  1);
    }
    // The initial balances are credited silently, although the fixture was already listening.
    EXPECT_TRUE(m_seen.balances.empty());
    EXPECT_TRUE(m_seen.credited.empty());

    // Spending 30 first makes a repeated credit visible: after the store is reopened the balance
    // must be 100 - 30 = 70, not 100 again.
    Wallet::Debit(30, Currency::Coins, false);
    m_store.Reopen();
    Wallet::CreditCurrencyInitialBalancesEventually();
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 70);
}

TEST_F(WalletTest, ACurrencyAddedLaterGetsItsInitialBalance)
{
    Wallet::CreditCurrencyInitialBalancesEventually();
    // Without its flag and balance the currency looks as if it had never existed in this store.
    // The spent life is the counter-check: Lives keeps its flag, so it must stay at 4 and not be
    // filled up to 5.
    m_store.Store().DeleteKey("norva.wallet.currencies.initialized.freelives");
    m_store.Store().DeleteKey("norva.wallet.currencies.balance.freelives");
    Wallet::Debit(1, Currency::Lives, false);
    Wallet::CreditCurrencyInitialBalancesEventually();
    EXPECT_EQ(Wallet::GetBalance(Currency::FreeLives), 1);
    EXPECT_EQ(Wallet::GetBalance(Currency::Lives), 4);
}

TEST_F(WalletTest, CappedCreditsReportWhatWasStored)
{
    Wallet::Set(4, Currency::Lives, false);
    // Only one life fits under the cap of 5, so 4 + 3 is stored as 5 and analytics reports 1, not
    // the 3 asked for.
    Wallet::Credit(3, Currency::Lives, true, "live", "regeneration");
    EXPECT_EQ(Wallet::GetBalance(Currency::Lives), 5);
    ASSERT_EQ(m_seen.balances.size(), 1u);
    EXPECT_EQ(m_seen.balances[0], std::make_tuple(4, 5, Currency::Lives));
    ASSERT_EQ(m_seen.credited.size(), 1u);
    EXPECT_EQ(m_seen.credited[0],
              std::make_tuple(std::string("lives"), 1, std::string("live"), std::string("regeneration")));

    // The balance is already full, so the credit is still reported, but with an amount of 0.
    // Leaving out the last arguments reports the type as unknown.
    Wallet::Credit(2, Currency::Lives, true);
    EXPECT_EQ(std::get<1>(m_seen.credited.back()), 0); // swallowed whole by the cap
    EXPECT_EQ(std::get<2>(m_seen.credited.back()), "unknown");

    // Set clamps at both ends: -3 becomes 0, and 50 becomes the cap of 10.
    Wallet::Set(-3, Currency::FreeLives, false);
    EXPECT_EQ(Wallet::GetBalance(Currency::FreeLives), 0);
    Wallet::Set(50, Currency::FreeLives, false);
    EXPECT_EQ(Wallet::GetBalance(Currency::FreeLives), 10);
    EXPECT_TRUE(Wallet::HasFullBalance(Currency::FreeLives));
    // Coins have no cap, so their balance does not count as full.
    EXPECT_FALSE(Wallet::HasFullBalance(Currency::Coins));
}

TEST_F(WalletTest, ZeroCreditStillNotifiesAndRefusedDebitChangesNothing)
{
    Wallet::Set(9, Currency::Coins, false);
    Wallet::Credit(0, Currency::Coins, true);
    ASSERT_EQ(m_seen.balances.size(), 1u);
    EXPECT_EQ(m_seen.balances[0], std::make_tuple(9, 9, Currency::Coins));

    // Ten is more than the 9 available, so the debit is refused as a whole: nothing is taken and
    // neither event is raised. Debiting exactly 9 is allowed and leaves 0.
    EXPECT_FALSE(Wallet::Debit(10, Currency::Coins, true));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 9);
    EXPECT_EQ(m_seen.balances.size(), 1u);
    EXPECT_TRUE(m_seen.debited.empty());

    EXPECT_TRUE(Wallet::Debit(9, Currency::Coins, true, "live", "recover"));
    EXPECT_EQ(m_seen.debited.back(),
              std::make_tuple(std::string("coins"), 9, std::string("live"), std::string("recover")));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 0);
}

TEST_F(WalletTest, HugeAmountsSaturateInsteadOfWrapping)
{
    // One below the maximum plus 10 would wrap to a negative number; the balance must stop at the
    // maximum.
    Wallet::Set(std::numeric_limits<std::int32_t>::max() - 1, Currency::Coins, false);
    Wallet::Credit(10, Currency::Coins, false);
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), std::numeric_limits<std::int32_t>::max());
    // For a capped currency the cap wins over the numeric limit, so the same kind of credit ends
    // at 5.
    Wallet::Credit(std::numeric_limits<std::int32_t>::max(), Currency::Lives, false);
    EXPECT_EQ(Wallet::GetBalance(Currency::Lives), 5);
}

TEST_F(WalletTest, BalancesOutsideTheirRangeAreRepairedBeforeUse)
{
    struct Case
    {
        Currency currency;
        std::int32_t stored;
        std::int32_t repaired;
    };
    // The last two rows are in range, one of them exactly at its cap, and must come through
    // unchanged and without a warning.
    const Case cases[] = {
        {Currency::Coins, -250, 0}, {Currency::Jokers_C, -1, 0},   {Currency::Lives, -3, 0},
        {Currency::Lives, 9, 5},    {Currency::FreeLives, 50, 10}, {Currency::Coins, 120, 120},
        {Currency::Lives, 5, 5},
    };
    for (const Case& c : cases)
    {
        const std::string key =
            "norva.wallet.currencies.balance." + Keel::Storage::EnumStorageID(c.currency).Identifier();
        m_store.Store().SetInt(key, c.stored);
        // A capture for each case keeps the warnings of earlier rows out of the count.
        Engine::Log::Capture capture;
        EXPECT_EQ(Wallet::GetBalance(c.currency), c.repaired) << key << " " << c.stored;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, key), c.stored == c.repaired ? 0u : 1u) << key;
        // Reading the store directly shows that the read above wrote the repaired value back; -99
        // would reveal a missing key.
        EXPECT_EQ(m_store.Store().GetInt(key, -99), c.repaired) << key << ": the repair is stored";
    }
    // A debit is judged on the repaired balance: negative coins buy nothing.
    m_store.Store().SetInt("norva.wallet.currencies.balance.coins", -500);
    // The -500 counts as 0, so a price of 1 is refused while a debit of 0 still succeeds.
    EXPECT_FALSE(Wallet::Debit(1, Currency::Coins, false));
    EXPECT_TRUE(Wallet::Debit(0, Currency::Coins, false));
    EXPECT_EQ(Wallet::GetBalance(Currency::Coins), 0);
}

TEST_F(WalletTest, AValueOutsideTheEnumerationIsRefused)
{
    const auto bogus = static_cast<Currency>(1);
    EXPECT_THROW(Wallet::Credit(5, bogus, true), std::invalid_argument);
    EXPECT_THROW((void)Wallet::Debit(5, bogus, true), std::invalid_argument);
    EXPECT_THROW((void)Wallet::GetBalance(static_cast<Currency>(42)), std::invalid_argument);
    // The fixture credits no initial balances, so the store starts empty and must stay empty: the
    // currency is checked before anything is written.
    EXPECT_TRUE(m_store.Store().Entries().empty());
}

TEST(RewardCollectionTest, IndexingAndLooping)
{
    RewardCollection rewards;
    for (int i = 1; i <= 3; ++i)
        rewards.Rewards.push_back(Reward::Create(Payout{PayoutType::Coins, i * 10}));
    // The index wraps around the three rewards: 7 % 3 = 1, the second one.
    EXPECT_EQ(rewards.GetLoopedReward(7), rewards.Rewards[1]);
    // GetReward does not wrap, so index 3 is past the end and gives null, as do negative indexes
    // in both methods.
    EXPECT_EQ(rewards.GetReward(3), nullptr);
    EXPECT_EQ(rewards.GetReward(-1), nullptr);
    EXPECT_EQ(rewards.GetLoopedReward(-1), nullptr);
    // An empty collection has nothing to wrap around and must give null instead of dividing by its
    // size of zero.
    EXPECT_EQ(RewardCollection{}.GetLoopedReward(0), nullptr);
}

TEST(RewardCollectionTest, AuthoredTablesLoadAndUnknownPayoutTypesAreRefused)
{
    std::shared_ptr<RewardCollection> weekly;
    ASSERT_TRUE(RewardCollection::TryLoad("Norva/Ledgers/WeeklyChallenge_Rewards", weekly));
    // A lower bound instead of an exact count lets the table grow without breaking the test.
    ASSERT_GE(weekly->Count(), 10u);
    for (const auto& reward : weekly->Rewards)
    {
        ASSERT_TRUE(reward);
        EXPECT_FALSE(reward->Payouts.empty());
    }

    std::string error;
    EXPECT_FALSE(RewardCollection::TryLoad("Norva/Ledgers/NoSuchTable", weekly, &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
    EXPECT_FALSE(RewardCollection::TryLoad("../../etc/passwd", weekly, &error));

    // One fault per row: an unknown type name, a number that is no payout type, and a count given
    // as text.
    const char* bad[] = {R"({"Type": "Gems", "Count": 3})", R"({"Type": 12, "Count": 3})",
                         R"({"Type": "Coins", "Count": "3"})"};
    for (const char* text : bad)
    {
        EXPECT_THROW((void)Engine::Json::parse(text).get<Payout>(), std::invalid_argument) << text;
    }
    // The type may also be written as a number, as long as it belongs to a payout type: 8 is
    // accepted where 12 was refused.
    EXPECT_EQ(Engine::Json::parse(R"({"Type": 8, "Count": 15})").get<Payout>(),
              (Payout{PayoutType::LimitedTimeInfiniteLives, 15}));
}

} // namespace
