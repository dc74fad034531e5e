#pragma once

#include <string>
#include <string_view>

namespace Engine::Platform
{

// Opens web addresses and mail drafts with the desktop's handler (xdg-open). The address goes to the
// handler as one argument of an argument vector, never through a shell, and only http, https and
// mailto addresses are handed on: anything else (file:, custom schemes) is refused with a warning.
class Browser
{
public:
    static bool OpenUrl(std::string_view url);
    // "mailto:{to}?subject={subject}&body={body}" with subject and body escaped for a URI.
    static bool OpenMail(std::string_view to, std::string_view subject, std::string_view body);
    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string EscapeUri(std::string_view text);
    static bool IsAllowedUrl(std::string_view url);

    // The program that opens addresses; tests point it at a script of their own. Empty: the system's
    // handler through SDL_OpenURL (the default on a phone).
    static void SetOpener(std::string program);
    static std::string Opener();
};

} // namespace Engine::Platform
