#pragma once

#include "Models/Game/ItemCategory.hpp"
#include "Models/Game/ItemClass.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SW::Models::Game
{

// The item catalogue. Loaded from "items/catalogue.json" under assets/ the first time the instance
// is asked for; tests and tools may load another file. The first entry for a type wins the map,
// while GetClasses keeps the authored array (valid entries only) as it stands.
class ItemManager
{
public:
    using ClassPtr = std::shared_ptr<const ItemClass>;

    static constexpr std::string_view CT_CATALOGUE_ASSET = "items/catalogue.json";

    static ItemManager& Instance();

    static ItemCategory GetCategory(ItemType type) { return ItemTypeExtensions::GetCategory(type); }

    [[nodiscard]] bool TryGetClass(ItemType type, ClassPtr& out) const;
    [[nodiscard]] bool TryGetIcon(ItemType type, std::optional<std::string>& out) const;
    const std::vector<ClassPtr>& GetClasses() const { return m_classes; }

    // Standard classes whose type is in `types` (all classes when empty), in authored order.
    std::vector<ClassPtr> GetStandardClasses(const std::vector<ItemType>& types) const;
    // For each property value in turn, the standard classes having all of its bits, without repeats;
    // all standard classes when `properties` is empty.
    std::vector<ClassPtr> GetStandardClasses(const std::vector<ItemProperty>& properties) const;
    // The same selections, as types only (what generation draws from).
    std::vector<ItemType> GetStandardClassTypes(const std::vector<ItemType>& types) const;
    std::vector<ItemType> GetStandardClassTypes(const std::vector<ItemProperty>& properties) const;

    // Replace the catalogue. Invalid entries are skipped with a warning; a file that cannot be read
    // or parsed leaves the current catalogue untouched and answers false.
    bool LoadCatalogue(); // the default asset
    bool LoadCatalogueFile(const std::filesystem::path& path);
    bool LoadCatalogueText(std::string_view json, std::string_view origin);
    void SetClasses(std::vector<ItemClass> classes);
    bool IsLoaded() const { return m_loaded; }

private:
    ItemManager() = default;
    template <typename Keep> std::vector<ClassPtr> SelectStandard(Keep keep) const;

    std::vector<ClassPtr> m_classes;
    std::array<ClassPtr, ItemTypeExtensions::DefinedCount> m_byType{};
    bool m_loaded = false;
};

} // namespace SW::Models::Game
