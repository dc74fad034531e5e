#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"

#include <string>

namespace SW::UI
{

class Textable;

// A speech bubble with a title and a text; reversed it points the other way, text still readable.
class Bubble : public Engine::Component
{
public:
    Textable* m_titleLabel = nullptr;
    Textable* m_descriptionLabel = nullptr;
    Engine::Node* m_content = nullptr;
    Engine::Node* m_container = nullptr;

    void Setup(const std::string& title, const std::string& description, bool reverse);
    // An endless float: 10 units down and back, a second each way.
    void ToggleAnimate(bool enable);
    void Clear();
    bool IsFloating() const { return m_tween.IsPlaying(); }

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Tween m_tween;
};

} // namespace SW::UI
