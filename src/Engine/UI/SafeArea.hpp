#pragma once

#include "Engine/App/Screen.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{

// Fits its rectangle's anchors to the screen's safe area (the part free of notches), checked every
// frame; place it on a full-screen child of the canvas and put the content under it.
class SafeArea : public Component
{
public:
    // Applies the current safe area now.
    void Apply();

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    Rect m_lastSafeArea{-1, -1, -1, -1};
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};

} // namespace Engine::UI
