#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Keel::Storage
{

// Helpers for the to_json/from_json of stored records. Reading is lenient about what is missing (a
// missing member leaves the field at its zero value, so older saves still load) and strict about
// what is wrong (a member of another type, or a text that is not an object, throws), which is how
// PrefStorage::GetObject tells a corrupt record from an old one.
//
//   void from_json(const Engine::Json& j, LevelChestState& s) {
//       RecordJson::RequireObject(j, "LevelChestState");
//       RecordJson::Read(j, "Rank", s.Rank);
//       RecordJson::Read(j, "Progress", s.Progress);
//   }
class RecordJson
{
public:
    static void RequireObject(const Engine::Json& j, std::string_view record)
    {
        if (!j.is_object())
        {
            throw std::invalid_argument(std::string(record) + " must be a JSON object, not " + j.type_name());
        }
    }

    template <typename T> static void Read(const Engine::Json& j, std::string_view member, T& field)
    {
        RequireObject(j, "record");
        const auto it = j.find(member);
        if (it == j.end() || it->is_null())
        {
            return;
        }
        if constexpr (std::is_same_v<T, bool>)
        {
            if (!it->is_boolean())
                Mismatch(member, "a boolean", *it);
            field = it->template get<bool>();
        }
        else if constexpr (std::is_integral_v<T>)
        {
            if (!it->is_number_integer())
                Mismatch(member, "a whole number", *it);
            if (it->is_number_unsigned())
            {
                const auto v = it->template get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    Mismatch(member, "a number in range", *it);
                field = static_cast<T>(v);
            }
            else
            {
                const auto v = it->template get<std::int64_t>();
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    (v > 0 && static_cast<std::uint64_t>(v) >
                                  static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                    Mismatch(member, "a number in range", *it);
                field = static_cast<T>(v);
            }
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            if (!it->is_number())
                Mismatch(member, "a number", *it);
            field = it->template get<T>();
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            if (!it->is_string())
                Mismatch(member, "a text", *it);
            field = it->template get<std::string>();
        }
        else
        {
            it->get_to(field); // nested records and arrays: their own from_json decides
        }
    }

private:
    [[noreturn]] static void Mismatch(std::string_view member, std::string_view expected,
                                      const Engine::Json& value)
    {
        throw std::invalid_argument("member '" + std::string(member) + "' must be " + std::string(expected) +
                                    ", not " + value.dump());
    }
};

} // namespace Keel::Storage
