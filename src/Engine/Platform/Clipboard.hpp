#pragma once

#include <string>

namespace Engine::Platform
{

// The system clipboard through SDL. Without a video subsystem (headless runs) it keeps the text
// inside the process, so copy-then-paste still works there.
class Clipboard
{
public:
    static void SetText(const std::string& text);
    static std::string GetText();
};

} // namespace Engine::Platform
