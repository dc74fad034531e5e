#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine::Platform
{

// The clipboard. While the platform layer has a window it hands the text to the system's clipboard
// (SDL); without one (headless runs, tests) the text stays inside the process, so copy-then-paste
// works there too.
class Clipboard
{
public:
    static void SetText(const std::string& text);
    static std::string GetText();

    // The system's clipboard: Set answers whether the system took the text, Get answers none when the
    // system holds no text. Empty functions: the process keeps the text alone.
    struct SystemClipboard
    {
        std::function<bool(const std::string&)> Set;
        std::function<std::optional<std::string>()> Get;
    };
    static void SetSystem(SystemClipboard system);
};

} // namespace Engine::Platform
