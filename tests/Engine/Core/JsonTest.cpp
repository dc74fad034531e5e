#include "Engine/Core/Json.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Json, TryParseReportsErrorsWithoutThrowing)
{
    Json value;
    std::string error;
    EXPECT_TRUE(JsonUtil::TryParse(R"({"a":1})", value, &error));
    EXPECT_EQ(value["a"], 1);
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}"})
    {
        error.clear();
        EXPECT_FALSE(JsonUtil::TryParse(bad, value, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Json, GetChecksTypesAndRanges)
{
    Json v = Json::parse(R"({"i":5,"big":5000000000,"neg":-3,"s":"x","b":true,"f":1.5})");
    EXPECT_EQ(JsonUtil::Get<int>(v, "i"), 5);
    EXPECT_EQ(JsonUtil::Get<int>(v, "big"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<std::int64_t>(v, "big"), 5000000000);
    EXPECT_EQ(JsonUtil::Get<unsigned>(v, "neg"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<int>(v, "s"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<std::string>(v, "s"), "x");
    EXPECT_EQ(JsonUtil::Get<bool>(v, "b"), true);
    EXPECT_EQ(JsonUtil::Get<bool>(v, "i"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<double>(v, "f"), 1.5);
    EXPECT_EQ(JsonUtil::Get<int>(v, "missing"), std::nullopt);
    EXPECT_EQ(JsonUtil::Get<int>(Json::array(), "i"), std::nullopt);
}
