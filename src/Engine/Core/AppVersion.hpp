#pragma once

#include <string>

namespace Engine
{

// The application's version text ("0.1"), as the build names it.
class AppVersion
{
public:
    static std::string Text();
};

} // namespace Engine
