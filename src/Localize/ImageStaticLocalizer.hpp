#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <string>

namespace Engine::UI
{
class Image;
}

namespace Keel::Localize
{

// Keeps its node's picture in the loaded language: the image shows the resource
// assetResourcePath + "+" + language (or, with useFallbackAsset, assetResourcePath itself).
class ImageStaticLocalizer : public Engine::Component
{
public:
    std::string assetResourcePath;
    bool useFallbackAsset = true;
    bool autosync = true;
    bool syncOnEnable = true;

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::UI::Image* m_image = nullptr;
    Engine::EventToken m_localeToken;
};

} // namespace Keel::Localize
