/*
 * Loads the item catalogue from JSON and answers queries on it. The loaders read text and pass it
 * to LoadCatalogueText, which validates each entry and gives the survivors to SetClasses. That
 * fills two views sharing the same objects: m_classes in authored order for selections, and
 * m_byType for direct lookup by type. Nothing here locks, so replacing the catalogue must not
 * overlap with queries from another thread.
 */
#include "Models/Game/ItemManager.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Models/Game/ItemPropertyExtensions.hpp"

#include <bitset>

namespace SW::Models::Game
{
namespace
{
using Engine::Json;

void Warn(std::string_view origin, std::size_t index, std::string_view why)
{
    Engine::Log::Warning(Engine::LogTag::SW,
                         Engine::Format("Catalogue {0}: entry {1} skipped: {2}", origin, index, why));
}

// The entry's asset path: a string, or null/absent for none. Anything else is a fault of the entry.
bool ReadPath(const Json& entry, const char* key, std::optional<std::string>& out)
{
    // An explicit null counts as no path; false is kept for values of another type, which make the
    // caller skip the entry.
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null())
    {
        out.reset();
        return true;
    }
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}
} // namespace

ItemManager& ItemManager::Instance()
{
    // The lambda runs once, on the first call. The manager is never deleted, so it stays usable
    // while other static objects are destroyed. The load result is ignored: after a failure the
    // instance exists with an empty catalogue.
    static ItemManager* instance = []
    {
        auto* manager = new ItemManager();
        manager->LoadCatalogue();
        return manager;
    }();
    return *instance;
}

bool ItemManager::TryGetClass(ItemType type, ClassPtr& out) const
{
    const int index = ItemTypeExtensions::IndexOf(type);
    // A negative index means the type is not a defined one, and a null slot means the catalogue
    // has no entry for it; both clear out.
    if (index < 0 || !m_byType[static_cast<std::size_t>(index)])
    {
        out.reset();
        return false;
    }
    out = m_byType[static_cast<std::size_t>(index)];
    return true;
}

bool ItemManager::TryGetIcon(ItemType type, std::optional<std::string>& out) const
{
    ClassPtr itemClass;
    // A class without an icon gives the same answer as a missing class.
    if (!TryGetClass(type, itemClass) || !itemClass->Icon)
    {
        out.reset();
        return false;
    }
    out = itemClass->Icon;
    return true;
}

// Walks m_classes and not m_byType, which keeps the authored order and also any repeated entries
// for one type.
template <typename Keep> std::vector<ItemManager::ClassPtr> ItemManager::SelectStandard(Keep keep) const
{
    std::vector<ClassPtr> out;
    out.reserve(m_classes.size());
    for (const auto& itemClass : m_classes)
    {
        if (GetCategory(itemClass->Type) == ItemCategory::Standard && keep(*itemClass))
            out.push_back(itemClass);
    }
    return out;
}

std::vector<ItemManager::ClassPtr> ItemManager::GetStandardClasses(const std::vector<ItemType>& types) const
{
    // Needed before the bitset is built, because an empty set would select nothing instead of
    // everything.
    if (types.empty())
        return SelectStandard([](const ItemClass&) { return true; });
    std::bitset<ItemTypeExtensions::DefinedCount> wanted;
    for (ItemType type : types)
    {
        const int index = ItemTypeExtensions::IndexOf(type);
        // A type listed twice sets the same bit, so repeats in the request do not repeat classes
        // in the result.
        if (index >= 0)
            wanted.set(static_cast<std::size_t>(index));
    }
    return SelectStandard(
        [&](const ItemClass& c)
        { return wanted.test(static_cast<std::size_t>(ItemTypeExtensions::IndexOf(c.Type))); });
}

std::vector<ItemManager::ClassPtr>
ItemManager::GetStandardClasses(const std::vector<ItemProperty>& properties) const
{
    if (properties.empty())
        return SelectStandard([](const ItemClass&) { return true; });
    std::vector<ClassPtr> out;
    // Marks by position, so a class matching several requested properties appears once, under the
    // first. With properties {P, Q}, a class having both is placed in the P group, and the Q group
    // adds only classes not yet taken.
    std::vector<bool> taken(m_classes.size(), false);
    for (ItemProperty property : properties)
    {
        for (std::size_t i = 0; i < m_classes.size(); ++i)
        {
            const ItemClass& c = *m_classes[i];
            if (!taken[i] && GetCategory(c.Type) == ItemCategory::Standard &&
                HasAllFlags(c.Properties, property))
            {
                taken[i] = true;
                out.push_back(m_classes[i]);
            }
        }
    }
    return out;
}

std::vector<ItemType> ItemManager::GetStandardClassTypes(const std::vector<ItemType>& types) const
{
    std::vector<ItemType> out;
    for (const auto& c : GetStandardClasses(types))
        out.push_back(c->Type);
    return out;
}

std::vector<ItemType> ItemManager::GetStandardClassTypes(const std::vector<ItemProperty>& properties) const
{
    std::vector<ItemType> out;
    for (const auto& c : GetStandardClasses(properties))
        out.push_back(c->Type);
    return out;
}

bool ItemManager::LoadCatalogue()
{
    const auto text = Engine::Assets::ReadText(CT_CATALOGUE_ASSET);
    if (!text)
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Item catalogue not found: {0}",
                                            Engine::Assets::Path(CT_CATALOGUE_ASSET).string()));
        return false;
    }
    return LoadCatalogueText(*text, CT_CATALOGUE_ASSET);
}

bool ItemManager::LoadCatalogueFile(const std::filesystem::path& path)
{
    const auto text = Engine::Assets::ReadFile(path);
    if (!text)
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Item catalogue not found: {0}", path.string()));
        return false;
    }
    return LoadCatalogueText(*text, path.string());
}

bool ItemManager::LoadCatalogueText(std::string_view json, std::string_view origin)
{
    Json root;
    std::string error;
    if (!Engine::JsonUtil::TryParse(json, root, &error))
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Catalogue {0} is not valid JSON: {1}", origin, error));
        return false;
    }
    // For a root that is not an object, items is just end(), so the next condition tests the root
    // again before it looks at items.
    auto items = root.is_object() ? root.find("items") : root.end();
    if (!root.is_object() || items == root.end() || !items->is_array())
    {
        Engine::Log::Warning(Engine::LogTag::SW,
                             Engine::Format("Catalogue {0} has no \"items\" array", origin));
        return false;
    }

    // Entries are collected aside, so the early returns above leave the current catalogue as it
    // was. From here on the load succeeds: an empty array, or one with only invalid entries,
    // replaces the catalogue with an empty one.
    std::vector<ItemClass> classes;
    classes.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i)
    {
        const Json& entry = (*items)[i];
        if (!entry.is_object())
        {
            Warn(origin, i, "not an object");
            continue;
        }
        ItemClass itemClass;
        const auto name = Engine::JsonUtil::Get<std::string>(entry, "type");
        if (!name || !ItemTypeExtensions::TryParse(*name, itemClass.Type))
        {
            Warn(origin, i,
                 Engine::Format("unknown item type {0}", name ? *name : entry.value("type", Json()).dump()));
            continue;
        }
        // The number is optional, but when present it must equal the enumeration value of the
        // name, which catches a catalogue and an enumeration that have drifted apart.
        if (entry.contains("value"))
        {
            const auto value = Engine::JsonUtil::Get<std::int32_t>(entry, "value");
            if (!value || *value != static_cast<std::int32_t>(itemClass.Type))
            {
                Warn(origin, i,
                     Engine::Format("value {0} does not match {1} ({2})", entry["value"].dump(), *name,
                                    static_cast<std::int32_t>(itemClass.Type)));
                continue;
            }
        }
        // A continue inside the property loop would only move to the next property, so the flag
        // carries the failure out to the entry loop.
        bool valid = true;
        if (auto props = entry.find("properties"); props != entry.end() && !props->is_null())
        {
            if (!props->is_array())
            {
                Warn(origin, i, "\"properties\" is not an array");
                continue;
            }
            for (const Json& p : *props)
            {
                ItemProperty flag;
                if (!p.is_string() || !ItemPropertyExtensions::TryParse(p.get<std::string>(), flag))
                {
                    Warn(origin, i, Engine::Format("unknown property {0} of {1}", p.dump(), *name));
                    valid = false;
                    break;
                }
                // Flags accumulate by OR, so a property named twice has no further effect.
                itemClass.Properties |= flag;
            }
        }
        if (!valid)
            continue;
        if (!ReadPath(entry, "prop", itemClass.Prop) || !ReadPath(entry, "icon", itemClass.Icon))
        {
            Warn(origin, i, Engine::Format("\"prop\" and \"icon\" of {0} must be paths or null", *name));
            continue;
        }
        // Copied, since root is destroyed when this method returns.
        itemClass.Entry = entry;
        classes.push_back(std::move(itemClass));
    }
    SetClasses(std::move(classes));
    return true;
}

void ItemManager::SetClasses(std::vector<ItemClass> classes)
{
    m_classes.clear();
    // Old slots must be emptied, or types absent from the new list would still find their former
    // class. Callers holding a ClassPtr keep the old object alive.
    m_byType.fill(nullptr);
    m_classes.reserve(classes.size());
    for (auto& c : classes)
    {
        auto ptr = std::make_shared<const ItemClass>(std::move(c));
        const int index = ItemTypeExtensions::IndexOf(ptr->Type);
        // Only an empty slot is filled, so of two entries for one type the first answers
        // TryGetClass, while both stay in m_classes.
        if (index >= 0 && !m_byType[static_cast<std::size_t>(index)])
            m_byType[static_cast<std::size_t>(index)] = ptr;
        m_classes.push_back(std::move(ptr));
    }
    // Set even for an empty list, so IsLoaded tells that a catalogue was installed, not that it
    // has entries.
    m_loaded = true;
}

} // namespace SW::Models::Game
