#pragma once

#include "Engine/Core/Json.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Keel::Storage
{

// Whole records as JSON files in the data folder (Engine::DataFolder). A write replaces the file
// atomically: temporary file, fsync, rename, fsync of the folder, so a reader sees the old content or
// the new one, never a torn file.
//
//   FileStorage::SetObject("levels_cache.json", cache);
//   std::optional<LevelCache> cache = FileStorage::GetObject<LevelCache>("levels_cache.json");
//
// Only UTF-8 is written and read. A file whose JSON does not read back as T is logged as a warning,
// renamed to "<file>.corrupt" and answered as absent. File names are relative to the data folder;
// one that would leave it (absolute, or with "..") is refused with std::invalid_argument.
class FileStorage
{
public:
    enum class Encoding
    {
        UTF8,
    };

    template <typename T>
    static std::optional<T> GetObject(std::string_view filename, Encoding encoding = Encoding::UTF8)
    {
        (void)encoding;
        const std::filesystem::path path = PathOf(filename);
        const std::optional<std::string> text = ReadText(path);
        if (!text)
        {
            return std::nullopt;
        }
        try
        {
            return Engine::Json::parse(*text).template get<T>();
        }
        catch (const std::exception& e)
        {
            Quarantine(path, e.what());
            return std::nullopt;
        }
    }

    template <typename T>
    static void SetObject(std::string_view filename, const T& value, Encoding encoding = Encoding::UTF8)
    {
        (void)encoding;
        WriteTextAtomically(PathOf(filename), Engine::Json(value).dump());
    }

    static std::filesystem::path PathOf(std::string_view filename);
    // Nothing when the file does not exist; throws std::runtime_error when it exists but cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    // Throws std::runtime_error when the content could not be made durable; the old file is then intact.
    static void WriteTextAtomically(const std::filesystem::path& path, std::string_view text);

private:
    static void Quarantine(const std::filesystem::path& path, const std::string& error);
};

} // namespace Keel::Storage
