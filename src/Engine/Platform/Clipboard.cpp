/*
 * Keeps the last copied text in the process and also passes it to the system's clipboard functions
 * when they are set.
 */
#include "Engine/Platform/Clipboard.hpp"

#include <mutex>

namespace Engine::Platform
{

namespace
{

std::mutex s_mutex;
std::string s_localText;
Clipboard::SystemClipboard s_system;

} // namespace

void Clipboard::SetSystem(SystemClipboard system)
{
    std::lock_guard lock(s_mutex);
    s_system = std::move(system);
}

void Clipboard::SetText(const std::string& text)
{
    // The system functions run under this lock, so they must not call back into Clipboard:
    // std::mutex is not recursive.
    std::lock_guard lock(s_mutex);
    s_localText = text;
    if (s_system.Set)
        (void)s_system.Set(text);
}

std::string Clipboard::GetText()
{
    std::lock_guard lock(s_mutex);
    if (s_system.Get)
        if (std::optional<std::string> text = s_system.Get())
            return *text;
    return s_localText;
}

} // namespace Engine::Platform
