#pragma once

#include "Engine/Scene/Component.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{
class Text;
}

namespace SW::UI
{

// Several labels that always show the same text (a label and its shadow).
class Textable : public Engine::Component
{
public:
    std::vector<Engine::UI::Text*> m_labels;

    void Setup(const std::string& text);
    void Setup(int value) { Setup(std::to_string(value)); }
    void Clear() { Setup(std::string()); }
};

} // namespace SW::UI
