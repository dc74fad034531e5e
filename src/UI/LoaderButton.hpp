#pragma once

#include "Engine/Scene/Component.hpp"

#include <string>

namespace Engine::UI
{
class Text;
}
namespace Norva::Features::Shared
{
class Spinner;
}

namespace SW::UI
{

// A button that shows a spinner in place of its label while its request runs.
class LoaderButton : public Engine::Component
{
public:
    Norva::Features::Shared::Spinner* m_spinner = nullptr;
    Engine::UI::Text* m_label = nullptr;

    void Setup(const std::string& label, bool loadingEnabled);
    void ToggleLoader(bool loadingEnabled);
};

} // namespace SW::UI
