/*
 * Turns asset names into paths under one root and reads whole files, through the installed reader
 * if there is one and a binary stream otherwise.
 */
#include "Engine/Core/Assets.hpp"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef TUMBLE_ASSETS_DIR
#define TUMBLE_ASSETS_DIR "assets"
#endif

namespace Engine
{

namespace
{
std::mutex g_readerMutex;
Assets::Reader g_reader;
} // namespace

void Assets::SetReader(Reader reader)
{
    std::lock_guard lock(g_readerMutex);
    g_reader = std::move(reader);
}

std::filesystem::path Assets::Root()
{
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TUMBLE_ASSETS_DIR"); env && *env)
    {
        return std::filesystem::path(env);
    }
    return std::filesystem::path(TUMBLE_ASSETS_DIR);
}

std::filesystem::path Assets::Path(std::string_view relative)
{
    return Root() / std::filesystem::path(relative);
}

std::optional<std::string> Assets::ReadText(std::string_view relative)
{
    return ReadFile(Path(relative));
}

std::optional<std::string> Assets::ReadFile(const std::filesystem::path& path)
{
    Reader reader;
    {
        // The reader is copied under the lock and called after it is released, so a slow read
        // doesn't block others and a reader may itself call SetReader.
        std::lock_guard lock(g_readerMutex);
        reader = g_reader;
    }
    if (reader)
        return reader(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests the input stream, not the buffer: an empty file sets only the buffer's fail bit and
    // must still give an empty string.
    if (in.bad())
    {
        return std::nullopt;
    }
    return buffer.str();
}

} // namespace Engine
