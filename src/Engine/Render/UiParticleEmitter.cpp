/*
 * Runs a particle system inside a widget: enabling places it in interface space, each update
 * advances it, and Populate re-emits its quads through the widget.
 */
#include "Engine/Render/UiParticleEmitter.hpp"

#include "Engine/Core/Time.hpp"

namespace Engine::Render
{

void UiParticleEmitter::OnEnable()
{
    UI::Widget::OnEnable();
    // Overwritten at each enable, whatever was set on System before.
    System.Settings.Space = ParticleSpace::Interface;
    System.Position = {};
    if (PlayOnEnable)
        System.Play();
}

void UiParticleEmitter::Update()
{
    System.Update(Time::UnscaledDeltaTime());
}

void UiParticleEmitter::Populate(UI::UiBuildContext& context)
{
    if (System.ParticleCount() == 0)
        return;
    // Built in local units; EmitQuad moves the quads to the screen with the widget's matrix.
    UiDrawList& local = m_local;
    local.Clear();
    System.AppendTo(local);
    const float alpha = context.Alpha * GetColor().a;
    // Four vertices make a quad; an incomplete group at the end is left out.
    for (std::size_t q = 0; q + 3 < local.Vertices.size(); q += 4)
    {
        Vector2 corners[4], uvs[4];
        for (int i = 0; i < 4; ++i)
        {
            const UiVertex& v = local.Vertices[q + i];
            corners[i] = {v.x, v.y};
            uvs[i] = {v.u, v.v};
        }
        // The first corner's colour serves the whole quad, with red in the lowest byte. The
        // widget's colour contributes its alpha alone.
        const std::uint32_t c = local.Vertices[q].rgba;
        const Color color{(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
                          ((c >> 24) & 0xFF) / 255.0f * alpha};
        EmitQuad(context, corners, uvs, color, System.Settings.Texture);
    }
}

} // namespace Engine::Render
