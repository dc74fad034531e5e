/*
 * Checks AES in ECB mode against a published vector and by round trips, Base64 against short known
 * texts, and generated GUIDs for form and uniqueness. Inputs and results travel as byte buffers,
 * with FromText turning literals into them. Failure is signalled in two ways: the AES calls throw,
 * while Base64 decoding returns false.
 */
#include "Engine/Core/Crypto.hpp"

#include "Engine/Core/Guid.hpp"

#include <gtest/gtest.h>
#include <set>

using Engine::Bytes;
using Engine::Crypto;

namespace
{
Bytes FromText(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}
} // namespace

TEST(Crypto, AesEcbKnownAnswer)
{
    // FIPS-197 appendix C.1 (AES-128, one block, no padding).
    Bytes key = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    Bytes plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                   0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // Without padding the input must fill whole blocks; these 16 bytes are exactly one.
    auto cipher = Crypto::AesEncrypt(plain, key, Engine::CipherMode::ECB, Engine::PaddingMode::None);
    EXPECT_EQ(Crypto::ToHex(cipher), "69c4e0d86a7b0430d8cdb78070b4c55a");
    EXPECT_EQ(Crypto::AesDecrypt(cipher, key, Engine::CipherMode::ECB, Engine::PaddingMode::None), plain);
}

TEST(Crypto, RoundTripsWithPaddingAndKeySizes)
{
    // The three key lengths AES defines; the 15 bytes tried after the loop match none of them and
    // are refused.
    for (std::size_t keyLength : {16u, 24u, 32u})
    {
        Bytes key(keyLength, 0x5a);
        for (auto padding : {Engine::PaddingMode::PKCS7, Engine::PaddingMode::Zeros})
        {
            // These 28 bytes are padded to 32. With zero padding the round trip works because the
            // text ends in a brace; zero bytes at its end could not be told from the padding.
            auto plain = FromText("{\"score\":12,\"ts\":1700000000}");
            auto cipher = Crypto::AesEncrypt(plain, key, Engine::CipherMode::ECB, padding);
            EXPECT_EQ(cipher.size() % 16, 0u);
            EXPECT_EQ(Crypto::AesDecrypt(cipher, key, Engine::CipherMode::ECB, padding), plain);
        }
    }
    EXPECT_THROW(
        Crypto::AesEncrypt(FromText("x"), Bytes(15, 1), Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7),
        std::invalid_argument);
}

TEST(Crypto, DecryptWithWrongKeyFailsLoudly)
{
    auto cipher = Crypto::AesEncrypt(FromText("hello"), Bytes(16, 1), Engine::CipherMode::ECB,
                                     Engine::PaddingMode::PKCS7);
    // A wrong key almost always breaks the padding; it must never be reported as success with garbage.
    int failures = 0;
    // Starts at 2 because 1 fills the real key; eight wrong keys are tried.
    for (int k = 2; k < 10; ++k)
    {
        try
        {
            auto text = Crypto::AesDecrypt(cipher, Bytes(16, static_cast<std::uint8_t>(k)),
                                           Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
            EXPECT_NE(text, FromText("hello"));
        }
        catch (const std::runtime_error&)
        {
            ++failures;
        }
    }
    // Garbage can end in valid padding by chance, roughly once in 256 tries, so at least five
    // failures are required, not all eight.
    EXPECT_GT(failures, 4);
}

TEST(Crypto, Base64)
{
    struct Case
    {
        std::string plain, encoded;
    };
    // One, two and three bytes cover the endings with two, one and no padding signs.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Crypto::Base64Encode(FromText(c.plain)), c.encoded);
        Bytes decoded;
        ASSERT_TRUE(Crypto::TryBase64Decode(c.encoded, decoded));
        EXPECT_EQ(decoded, FromText(c.plain));
    }
    Bytes out;
    // The first text is not a multiple of four characters long; the second is, but holds a
    // character outside the alphabet.
    EXPECT_FALSE(Crypto::TryBase64Decode("Zm9", out));
    EXPECT_FALSE(Crypto::TryBase64Decode("Zm9*", out));
}

TEST(Guid, FormAndUniqueness)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        auto g = Engine::Guid::NewGuid();
        ASSERT_TRUE(Engine::Guid::IsWellFormed(g)) << g;
        // In the 8-4-4-4-12 form, index 14 (8 + 1 + 4 + 1) is the version digit, and 4 marks a
        // random GUID.
        EXPECT_EQ(g[14], '4');
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
