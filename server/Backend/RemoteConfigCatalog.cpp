/*
 * Loads the remote configuration from a JSON file, checks it and keeps it with a ready-made
 * answer. TryLoad reads the file and hands its text to TryLoadText, which validates before
 * replacing anything, so a failed load leaves the former values and answer in place.
 */
#include "Backend/RemoteConfigCatalog.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

#include <cmath>

namespace Backend
{
namespace
{
// Counts bytes and knows ASCII only: max_lives passes, while Max_Lives, an empty key or one of 65
// bytes fails.
bool IsKey(std::string_view key)
{
    if (key.empty() || key.size() > RemoteConfigCatalog::CT_MAX_KEY_BYTES)
    {
        return false;
    }
    for (const char c : key)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool RemoteConfigCatalog::TryLoad(const std::string& path, std::string& error)
{
    const auto text = Engine::Assets::ReadFile(path);
    if (!text)
    {
        error = "cannot read the remote configuration " + path;
        return false;
    }
    return TryLoadText(*text, path, error);
}

bool RemoteConfigCatalog::TryLoadText(std::string_view text, std::string_view origin, std::string& error)
{
    const std::string where = "remote configuration " + std::string(origin) + ": ";
    Engine::OrderedJson root;
    try
    {
        root = Engine::OrderedJson::parse(text);
    }
    catch (const std::exception&)
    {
        error = where + "not JSON";
        return false;
    }
    if (!root.is_object())
    {
        error = where + "must be an object of keys and values";
        return false;
    }
    if (root.size() > CT_MAX_KEYS)
    {
        error = where + "more than " + std::to_string(CT_MAX_KEYS) + " keys";
        return false;
    }
    for (const auto& [key, value] : root.items())
    {
        if (!IsKey(key))
        {
            error = Engine::Format("{0}key '{1}' must be 1 to 64 characters of a-z, 0-9 and _", where, key);
            return false;
        }
        // A text of exactly 1024 bytes still passes; a longer one is no number or boolean either,
        // so the check below refuses it, as it does null, arrays and nested objects.
        const bool text =
            value.is_string() && value.get_ref<const std::string&>().size() <= CT_MAX_TEXT_BYTES;
        const bool number = value.is_number() && std::isfinite(value.get<double>());
        if (!text && !number && !value.is_boolean())
        {
            error = Engine::Format(
                "{0}the value of '{1}' must be a text of at most {2} bytes, a number or true/false", where,
                key, CT_MAX_TEXT_BYTES);
            return false;
        }
    }
    // Nothing is refused from here on; m_values and m_answer change together, so Count and Answer
    // describe the same load.
    m_values = std::move(root);
    Engine::OrderedJson answer;
    answer["values"] = m_values;
    m_answer = answer.dump();
    return true;
}

} // namespace Backend
