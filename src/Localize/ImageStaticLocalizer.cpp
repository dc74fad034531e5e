/*
 * Asks Localizer which resource suits the loaded language and puts its sprite on the Image found
 * in Awake. OnEnable subscribes to language changes and OnDisable drops the subscription, so a
 * disabled component does not follow them.
 */
#include "Localize/ImageStaticLocalizer.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Localize/Localizer.hpp"
#include "UI/HudResources.hpp"

namespace Keel::Localize
{

void ImageStaticLocalizer::Awake()
{
    m_image = GetNode()->GetComponent<Engine::UI::Image>();
}

void ImageStaticLocalizer::OnEnable()
{
    if (autosync)
        m_localeToken =
            Localizer::Instance().OnLocaleDidChange.Subscribe([this](const std::string&) { Refresh(); });
    if (syncOnEnable)
        Refresh();
}

void ImageStaticLocalizer::Start()
{
    if (assetResourcePath.empty())
        Engine::Log::Warning(
            Engine::Format("[ImageStaticLocalizer] '{0}' has no asset path.", GetNode()->Name()));
    // Sets the first picture even when syncOnEnable is off.
    Refresh();
}

void ImageStaticLocalizer::OnDisable()
{
    m_localeToken.Reset();
}

void ImageStaticLocalizer::Refresh()
{
    // Start has already warned about an empty path, so refreshes stay quiet about it.
    if (assetResourcePath.empty())
        return;
    if (m_image == nullptr)
    {
        Engine::Log::Warning(
            Engine::Format("[ImageStaticLocalizer] '{0}' has no image to localize.", GetNode()->Name()));
        return;
    }
    std::string resource;
    Engine::UI::Sprite sprite;
    // The sprite is looked up only once a resource name was found. If either step fails, the image
    // keeps the picture it has.
    if (!Localizer::Instance().TryLocalizeAsset(assetResourcePath, useFallbackAsset, resource) ||
        !SW::UI::HudResources::TryGetSprite(resource, sprite))
    {
        Engine::Log::Warning(
            Engine::Format("[ImageStaticLocalizer] Localizable asset '{0}' not found.", assetResourcePath));
        return;
    }
    m_image->SetSprite(sprite);
}

} // namespace Keel::Localize
