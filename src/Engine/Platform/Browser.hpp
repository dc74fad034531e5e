#pragma once

#include <string>
#include <string_view>

namespace Engine::Platform
{

// Opens web pages in the system's browser (xdg-open on a desktop, the system's handler through SDL on
// a phone). The address goes to the handler as one argument of an argument vector, never through a
// shell, and only http and https addresses are handed on: anything else (file:, mailto:, custom
// schemes, control characters) is refused with a warning. Mail drafts go through Mail.
class Browser
{
public:
    static bool OpenUrl(std::string_view url);
    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string EscapeUri(std::string_view text);
    static bool IsAllowedUrl(std::string_view url);

    // The program that opens addresses; tests point it at a script of their own. Empty: the system's
    // handler through SDL_OpenURL (the default on a phone).
    static void SetOpener(std::string program);
    static std::string Opener();

private:
    friend class Mail;
    // Hands an address already checked by the caller to the opener.
    static bool Launch(std::string_view uri);
    // An address as a log line may show it: control characters masked, long ones cut.
    static std::string Printable(std::string_view text);
};

} // namespace Engine::Platform
