/*
 * Writes one text to each label in the list, skipping null entries.
 */
#include "UI/Textable.hpp"

#include "Engine/UI/Text.hpp"

namespace SW::UI
{

void Textable::Setup(const std::string& text)
{
    for (Engine::UI::Text* label : m_labels)
        if (label != nullptr)
            label->SetText(text);
}

} // namespace SW::UI
