/*
 * Hands web addresses to a helper program or to SDL, and percent-encodes text for use in them.
 * OpenUrl checks the address first and then calls Launch, which does no checking of its own. The
 * opener's name is shared state under a mutex, and readers take a copy of it.
 */
#include "Engine/Platform/Browser.hpp"

#include "Engine/Core/Log.hpp"

#include <SDL.h>
#include <cctype>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace Engine::Platform
{

namespace
{

constexpr std::string_view kTag = "[Platform]";
std::mutex s_mutex;
#if defined(__ANDROID__)
std::string s_opener; // the system's own handler, through SDL
#else
std::string s_opener = "xdg-open";
#endif

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::string Browser::Printable(std::string_view text)
{
    // The cut counts bytes, so a multi-byte character may be split at the 200th.
    std::string out(text.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

void Browser::SetOpener(std::string program)
{
    std::lock_guard lock(s_mutex);
    s_opener = std::move(program);
}

std::string Browser::Opener()
{
    std::lock_guard lock(s_mutex);
    return s_opener;
}

bool Browser::IsAllowedUrl(std::string_view url)
{
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    // Past the scheme there must be a host: "https://" alone, or "https:///etc", is no page.
    for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
        if (StartsWithNoCase(url, scheme))
            return url.size() > scheme.size() && url[scheme.size()] != '/';
    return false;
}

bool Browser::OpenUrl(std::string_view url)
{
    if (!IsAllowedUrl(url))
    {
        Log::Warning(kTag, Format("refusing to open \"{0}\": only http and https pages open in the browser",
                                  Printable(url)));
        return false;
    }
    return Launch(url);
}

bool Browser::Launch(std::string_view uri)
{
    // Works on a copy, so the lock is not held while a program starts.
    const std::string program = Opener();
    std::string argument(uri);
    if (program.empty())
    {
        if (SDL_OpenURL(argument.c_str()) != 0)
        {
            Log::Warning(kTag, Format("the system could not open the address: {0}", SDL_GetError()));
            return false;
        }
        return true;
    }
    // The strings behind argv must live until the spawn call returns; the last null ends the list.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, and searches PATH for a bare program name.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
    {
        Log::Warning(kTag, Format("could not start {0} (error {1})", program, error));
        return false;
    }
    // Reap the opener in the background so that it leaves no zombie behind.
    std::thread(
        [pid]()
        {
            int status = 0;
            waitpid(pid, &status, 0);
        })
        .detach();
    // True means the opener was started; its exit status is not looked at.
    return true;
}

std::string Browser::EscapeUri(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
        {
            out.push_back(static_cast<char>(c));
        }
        else
        {
            out.push_back('%');
            // A byte becomes two hex digits, high half first: a space (0x20) gives "%20".
            // Characters beyond ASCII are encoded byte by byte.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace Engine::Platform
