// One libFuzzer target per answer parser; TUMBLE_FUZZ_PARSER names which (see fuzz.cmake).

#include "Engine/Core/Log.hpp"
#include "fuzz/AnswerParsers.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The level path warns about every unusable record; keep the fuzzer's output readable.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TumbleFuzz::Feed(TumbleFuzz::Parser::TUMBLE_FUZZ_PARSER,
                     std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
