/*
 * Reads the reward containers' art list from the resource cache and turns its JSON into looks,
 * picture names and sprites. The lookups that need the cache fetch the document through ArtList,
 * which logs its own failures. TryGetLook passes that document to TryParseLook, which touches no
 * cache and reports its reason as text for TryGetLook to log. A look is assembled in a local and
 * handed over only when complete, so a caller gets a whole look or an empty optional.
 */
#include "UI/Rewards/RewardContainerArt.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "UI/HudResources.hpp"

#include <charconv>

namespace SW::UI::Rewards
{

namespace
{
constexpr const char* kTag = "[SW]";

// Accepts an array of exactly three numbers; everything is checked before the write, so a bad
// array leaves `out` as it was.
bool TryVector(const Engine::Json& j, Engine::Vector3& out)
{
    if (!j.is_array() || j.size() != 3)
        return false;
    for (const auto& v : j)
        if (!v.is_number())
            return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Returns false in every case, so a parse step can record its reason and leave in one statement; a
// null `error` drops the message.
bool Fail(std::string* error, std::string message)
{
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// A null result has already been logged here, so callers just return. The shared pointer keeps the
// document alive while a caller reads from it.
std::shared_ptr<const Engine::Json> ArtList()
{
    Engine::Resources::ResourceCache* cache = HudResources::Cache();
    if (cache == nullptr)
    {
        Engine::Log::Error(kTag, "No resources to read the reward containers' art from");
        return nullptr;
    }
    std::shared_ptr<const Engine::Json> doc;
    if (!cache->TryGetJson(RewardContainerArt::CT_RESOURCE, doc))
    {
        Engine::Log::Error(kTag, Engine::Format("The reward containers' art list {0} is missing",
                                                RewardContainerArt::CT_RESOURCE));
        return nullptr;
    }
    return doc;
}
} // namespace

// The result points into Parts, so it is valid only while this look lives and Parts is unchanged.
// With duplicate names the first one wins.
const RewardContainerPart* RewardContainerLook::FindPart(std::string_view name) const
{
    for (const auto& part : Parts)
        if (part.Name == name)
            return &part;
    return nullptr;
}

bool RewardContainerArt::TryParseColor(std::string_view text, Engine::Color& out)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    // from_chars stops without an error at the first character that is no hex digit: "#12G456"
    // gives 0x12 and ends at the G. Comparing the end pointer rejects such text.
    if (ec != std::errc{} || end != text.data() + 7)
        return false;
    out = Engine::Color::FromHex(value);
    return true;
}

bool RewardContainerArt::TryParseLook(const Engine::Json& doc, std::string_view container,
                                      std::string_view type, std::optional<RewardContainerLook>& out,
                                      std::string* error)
{
    // Emptied first, so that a failed parse cannot leave the look of an earlier call behind.
    out.reset();
    const std::string name = std::string(container) + " " + std::string(type);
    if (!doc.is_object() || !doc.contains("containers") || !doc["containers"].is_object())
        return Fail(error, "no \"containers\" object");
    const Engine::Json& containers = doc["containers"];
    const auto c = containers.find(std::string(container));
    if (c == containers.end() || !c->is_object())
        return Fail(error, "no container " + std::string(container));
    const auto t = c->find(std::string(type));
    if (t == c->end() || !t->is_object())
        return Fail(error, "no type " + name);
    RewardContainerLook look;
    const auto parts = t->find("parts");
    if (parts == t->end() || !parts->is_array() || parts->empty())
        return Fail(error, name + " has no parts");
    for (const auto& p : *parts)
    {
        RewardContainerPart part;
        // The tests run left to right: a key is known to exist before it is indexed. The pivot is
        // written straight into `part`, which is dropped on failure.
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("mesh") ||
            !p["mesh"].is_string() || !p.contains("pivot") || !TryVector(p["pivot"], part.Pivot))
            return Fail(error, name + " has a part without name, mesh and pivot");
        part.Name = p["name"].get<std::string>();
        part.Mesh = p["mesh"].get<std::string>();
        look.Parts.push_back(std::move(part));
    }
    if (!t->contains("rewardSource") || !TryVector((*t)["rewardSource"], look.RewardSource))
        return Fail(error, name + " has no rewardSource");
    // Each key is paired with the address of the field it fills. A missing or malformed colour
    // fails the whole look instead of keeping the white default.
    for (auto [key, color] : {std::pair{"rayColor", &look.RayColor}, std::pair{"dustColor", &look.DustColor}})
        if (!t->contains(key) || !(*t)[key].is_string() ||
            !TryParseColor((*t)[key].get<std::string>(), *color))
            return Fail(error, name + " has no colour " + key);
    out = std::move(look);
    return true;
}

bool RewardContainerArt::TryGetLook(std::string_view container, std::string_view type,
                                    std::optional<RewardContainerLook>& out)
{
    // Needed besides the reset in TryParseLook, because a missing art list returns before that
    // call.
    out.reset();
    const auto doc = ArtList();
    if (doc == nullptr)
        return false;
    std::string error;
    if (!TryParseLook(*doc, container, type, out, &error))
    {
        Engine::Log::Error(kTag, Engine::Format("Reward container art: {0}", error));
        return false;
    }
    return true;
}

std::vector<std::string> RewardContainerArt::CoinPictures()
{
    std::vector<std::string> out;
    const auto doc = ArtList();
    if (doc == nullptr)
        return out;
    // Entries that are not strings are skipped and later ones move up: ["a", 5, "b"] gives "b"
    // index 1.
    if (const auto it = doc->find("coinTiers"); it != doc->end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_string())
                out.push_back(v.get<std::string>());
    if (out.empty())
        Engine::Log::Error(kTag, "The reward containers' art list has no coin pictures");
    return out;
}

bool RewardContainerArt::TryGetEffectSprite(std::string_view name, Engine::UI::Sprite& out)
{
    const auto doc = ArtList();
    if (doc == nullptr)
        return false;
    const auto it = doc->find(std::string(name));
    if (it == doc->end() || !it->is_string())
    {
        Engine::Log::Error(kTag,
                           Engine::Format("The reward containers' art list has no picture \"{0}\"", name));
        return false;
    }
    return HudResources::TryGetSprite(it->get<std::string>(), out);
}

bool RewardContainerArt::TryGetGrandPrizeSprite(Engine::UI::Sprite& out)
{
    return TryGetEffectSprite(CT_GRAND_PRIZE, out);
}

} // namespace SW::UI::Rewards
