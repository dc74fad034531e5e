#pragma once

#include <string>

namespace Engine
{

// Random (version 4) GUIDs in the 36-character lower-case hyphenated form. Drawn from a private
// generator so that the shared Random sequence is never disturbed.
class Guid
{
public:
    static std::string NewGuid();
    static bool IsWellFormed(const std::string& text);
};

} // namespace Engine
