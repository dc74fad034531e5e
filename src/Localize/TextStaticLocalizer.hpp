#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <string>

namespace Keel::Localize
{

// Keeps the text of its node's label in the loaded language: the label shows Localize(stringKey),
// again whenever the language changes (autosync) and when the node is enabled (syncOnEnable).
class TextStaticLocalizer : public Engine::Component
{
public:
    std::string stringKey;
    bool autosync = true;
    bool syncOnEnable = true;

    void Refresh();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::EventToken m_localeToken;
};

} // namespace Keel::Localize
