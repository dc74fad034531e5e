#pragma once

#include <string>
#include <string_view>

namespace Engine::Platform
{

// Opens a draft in the system's mail composer through a "mailto:" address, handed to the same opener
// as Browser's pages (xdg-open, or the system's handler through SDL).
//
//   Mail::Compose("help@example.org", "Hello", "line 1\nline 2");
//
// Each part is escaped for a URI, so no text can add a recipient or a header of its own: the
// recipient keeps only its "@" as is, the subject is one line (line breaks become spaces), and the
// body's line breaks are sent as CRLF, as mail wants them.
class Mail
{
public:
    static bool Compose(std::string_view to, std::string_view subject, std::string_view body);

    // "mailto:{to}?subject={subject}&body={body}". False, with `why`, for a recipient that is not one
    // plain address ("name@domain", no spaces, no control characters, exactly one "@").
    [[nodiscard]] static bool TryBuildUri(std::string_view to, std::string_view subject,
                                          std::string_view body, std::string& out,
                                          std::string* why = nullptr);
};

} // namespace Engine::Platform
