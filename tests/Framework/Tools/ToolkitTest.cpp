/*
 * Checks stateless helpers: random draws fixed by a seed, a timestamp, hex parsing and AES
 * encryption. Encrypt takes text and a hex key and returns Base64, while Decrypt takes raw bytes,
 * so a round trip needs a decode in between. Bad hex and empty arguments are reported by throwing
 * ArgumentException.
 */
#include "Framework/Tools/Toolkit.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Random.hpp"

#include <gtest/gtest.h>

namespace SW::Tools
{
namespace
{

TEST(ToolkitTest, SeededDrawsRepeatAndLeaveTheSharedSequence)
{
    Engine::ScopedRandomState saved;
    Engine::Random::InitState(123);
    const auto state = Engine::Random::GetState();
    // Peeks at the value the shared generator would give next, then rewinds. The check at the end
    // expects the same value, which proves that the seeded draws in between left the shared
    // sequence where it was.
    const std::uint32_t next = Engine::Random::NextUInt();
    Engine::Random::SetState(state);

    const auto a = Toolkit::SeedRandomRange(0, 10, 42, 0);
    const auto b = Toolkit::SeedRandomRange(0, 10, 42, 0);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 10);
    // Seed and index are simply added: 42 + 3 and 45 + 0 give the same draw. Neighbouring seeds
    // therefore share values once their indices differ.
    EXPECT_EQ(Toolkit::SeedRandomRange(0.0f, 1.0f, 42, 3), Toolkit::SeedRandomRange(0.0f, 1.0f, 45, 0));
    const auto circle = Toolkit::SeedRandomInsideUnitCircle(7, 1);
    EXPECT_EQ(circle, Toolkit::SeedRandomInsideUnitCircle(7, 1));
    EXPECT_LE(circle.SqrMagnitude(), 1.0f);
    EXPECT_LE(Toolkit::SeedRandomInsideUnitSphere(7, 2).SqrMagnitude(), 1.0f);
    EXPECT_NEAR(Toolkit::SeedRandomOnUnitSphere(7, 2).Magnitude(), 1.0f, 1e-5f);
    // The seed index wraps instead of overflowing.
    EXPECT_EQ(Toolkit::SeedRandomRange(0, 1000, INT32_MAX, 1),
              Toolkit::SeedRandomRange(0, 1000, INT32_MIN, 0));

    EXPECT_EQ(Engine::Random::NextUInt(), next);
}

TEST(ToolkitTest, TimestampFollowsTheEngineClock)
{
    Engine::ScopedClock clock(1'234'567'890.75);
    // The fraction is cut off, not rounded; rounding .75 would give 1'234'567'891.
    EXPECT_EQ(Toolkit::TimestampNow(), 1'234'567'890);
}

TEST(ToolkitTest, HexStringToBytes)
{
    // Two digits make one byte: "0a" is 10 and "ff" is 255. Upper and lower case are both
    // accepted.
    EXPECT_EQ(Toolkit::HexStringToBytes("0aff"), (Engine::Bytes{10, 255}));
    EXPECT_EQ(Toolkit::HexStringToBytes("A0"), (Engine::Bytes{160}));
    EXPECT_TRUE(Toolkit::HexStringToBytes("").empty());
    // An odd number of digits cannot be split into pairs, and "z" is not a hex digit; both throw
    // instead of returning part of the bytes.
    EXPECT_THROW(Toolkit::HexStringToBytes("abc"), ArgumentException);
    EXPECT_THROW(Toolkit::HexStringToBytes("zz"), ArgumentException);
}

TEST(ToolkitTest, EncryptsAsBase64AesEcbAndDecryptsBack)
{
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    // The published AES-128 example: block 00112233445566778899aabbccddeeff under key 000102..0f.
    const std::string plain("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);
    // The plain text is built with an explicit length because its first byte is zero, where a C
    // string would end. With no padding, the input has to fill whole 16-byte blocks, as it does
    // here.
    EXPECT_EQ(Toolkit::Encrypt(plain, key, Engine::CipherMode::ECB, Engine::PaddingMode::None),
              "acTg2Gp7BDDYzbeAcLTFWg=="); // 69c4e0d86a7b0430d8cdb78070b4c55a

    const std::string text = "{\"score\": 1200, \"name\": \"Zoë\"}";
    const std::string sealed =
        Toolkit::Encrypt(text, key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
    Engine::Bytes bytes;
    ASSERT_TRUE(Engine::Crypto::TryBase64Decode(sealed, bytes));
    // The text is 31 bytes in UTF-8, since "ë" takes two, and PKCS7 adds one byte to reach 32. A
    // text of exactly 32 bytes would grow to 48.
    EXPECT_EQ(bytes.size(), 32u);
    EXPECT_EQ(Toolkit::Decrypt(bytes, key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7), text);
}

TEST(ToolkitTest, EmptyContentOrKeyIsAnArgumentError)
{
    struct Case
    {
        std::string content;
        std::string key;
        const char* param;
        const char* message;
    };
    // Just one argument is empty in each case, so the error must name that one.
    const Case cases[] = {
        {"", "00112233445566778899aabbccddeeff", "content", "Invalid content."},
        {"text", "", "key", "Invalid key."},
    };
    for (const auto& c : cases)
    {
        try
        {
            Toolkit::Encrypt(c.content, c.key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
            // Reached when nothing was thrown; without it, a call that wrongly succeeds would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.param;
        }
        catch (const ArgumentException& e)
        {
            EXPECT_EQ(e.ParamName(), c.param);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(Toolkit::Decrypt({}, "00", Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7),
                 ArgumentException);
}

} // namespace
} // namespace SW::Tools
