/*
 * Returns the version string that the build defines as TUMBLE_APP_VERSION.
 */
#include "Engine/Core/AppVersion.hpp"

namespace Engine
{

std::string AppVersion::Text()
{
    return TUMBLE_APP_VERSION;
}

} // namespace Engine
