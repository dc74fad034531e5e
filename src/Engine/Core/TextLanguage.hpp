#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// The language the interface's texts are in, by its English name ("Japanese"), as the string
// language was last loaded. The text renderer picks its fallback fonts by it: the same Han
// character is drawn in the Japanese, the Chinese or the Korean form.
class TextLanguage
{
public:
    static const std::string& Current() { return s_current; }
    // Grows with every change, for readers that keep what they derived from the language.
    static int Generation() { return s_generation; }
    static void Set(std::string_view language)
    {
        if (language == s_current)
            return;
        s_current = std::string(language);
        ++s_generation;
    }

private:
    static inline std::string s_current;
    static inline int s_generation = 0;
};

} // namespace Engine
