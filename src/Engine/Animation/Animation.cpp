/*
 * Plays keyed clips by turning each binding of a clip into a setter function and feeding it the
 * curve's value every update. Play finds the clip, binds it and shows its first frame; Update then
 * advances the time, applies the pose and fires the events that were passed. Listeners may call
 * Play or Stop from inside an event, so both raise m_playId, and running code compares it after
 * each callback and gives up when it has changed. Sample borrows the same bindings for a single
 * pose and then restores those of the playing clip.
 */
#include "Engine/Animation/Animation.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Widget.hpp"

#include <map>

namespace Engine
{

namespace
{
// Accepts exactly the prefix, a dot and one axis letter: "localPosition.y" with prefix
// "localPosition" gives 1. A bare "localScale" gives -1 and is left to the uniform case.
int ComponentIndex(std::string_view property, std::string_view prefix)
{
    if (property.size() != prefix.size() + 2 || property.substr(0, prefix.size()) != prefix ||
        property[prefix.size()] != '.')
        return -1;
    switch (property.back())
    {
    case 'x':
        return 0;
    case 'y':
        return 1;
    case 'z':
        return 2;
    default:
        return -1;
    }
}

void SetComponent(Vector3& v, int index, float value)
{
    (index == 0 ? v.x : index == 1 ? v.y : v.z) = value;
}

// Returns an empty function when the property is unknown or the node lacks the component it needs.
// Components are looked up here, once, so one added later is not seen until the next Bind. The
// setters hold plain pointers and are valid only while the node and component live.
std::function<void(float)> MakeSetter(Node* node, const std::string& property,
                                      std::map<Node*, std::shared_ptr<Vector3>>& eulers)
{
    if (int i = ComponentIndex(property, "localPosition"); i >= 0)
        return [node, i](float v)
        {
            // The vector is read back on each call so that the other two axes keep what their own
            // curves or other code gave them.
            Vector3 p = node->LocalPosition();
            SetComponent(p, i, v);
            node->SetLocalPosition(p);
        };
    if (int i = ComponentIndex(property, "localScale"); i >= 0)
        return [node, i](float v)
        {
            Vector3 s = node->LocalScale();
            SetComponent(s, i, v);
            node->SetLocalScale(s);
        };
    if (property == "localScale")
        return [node](float v) { node->SetLocalScale(v); };
    if (int i = ComponentIndex(property, "localEulerAngles"); i >= 0)
    {
        // All euler bindings of one node share one vector, seeded from its current angles. Each
        // axis thus keeps exactly the value its curve wrote, whatever angles the node would report
        // back. The map lasts only for the Bind, while the setters keep the vector alive.
        auto& euler = eulers[node];
        if (!euler)
            euler = std::make_shared<Vector3>(node->LocalEulerAngles());
        std::shared_ptr<Vector3> shared = euler;
        return [node, i, shared](float v)
        {
            SetComponent(*shared, i, v);
            node->SetLocalEulerAngles(*shared);
        };
    }
    if (property == "active")
        return [node](float v) { node->SetActive(v > 0.5f); };
    if (auto* rect = node->GetComponent<UI::RectTransform>())
    {
        if (property == "anchoredPosition.x")
            return [rect](float v) { rect->SetAnchoredPosition({v, rect->AnchoredPosition().y}); };
        if (property == "anchoredPosition.y")
            return [rect](float v) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, v}); };
        if (property == "sizeDelta.x")
            return [rect](float v) { rect->SetSizeDelta({v, rect->SizeDelta().y}); };
        if (property == "sizeDelta.y")
            return [rect](float v) { rect->SetSizeDelta({rect->SizeDelta().x, v}); };
    }
    if (property == "alpha")
        if (auto* group = node->GetComponent<UI::CanvasGroup>())
            return [group](float v) { group->Alpha = v; };
    if (property == "fillAmount")
        if (auto* image = node->GetComponent<UI::Image>())
            return [image](float v) { image->SetFillAmount(v); };
    if (property.size() == 7 && property.substr(0, 6) == "color.")
    {
        if (auto* widget = node->GetComponent<UI::Widget>())
        {
            const char channel = property.back();
            return [widget, channel](float v)
            {
                Color c = widget->GetColor();
                (channel == 'r' ? c.r : channel == 'g' ? c.g : channel == 'b' ? c.b : c.a) = v;
                widget->SetColor(c);
            };
        }
    }
    return nullptr;
}
} // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip)
{
    if (!clip)
        return;
    for (auto& existing : m_clips)
    {
        // A clip of the same name is replaced in its place, so names stay unique and Find has one
        // answer.
        if (existing->Name() == clip->Name())
        {
            existing = std::move(clip);
            return;
        }
    }
    m_clips.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const
{
    for (const auto& clip : m_clips)
        if (clip->Name() == name)
            return clip.get();
    return nullptr;
}

bool Animation::HasClip(std::string_view name) const
{
    return Find(name) != nullptr;
}

// Replaces all setters with those of this clip. A binding whose node or property cannot be
// resolved is logged and skipped, and the rest still play. The curve pointers lead into the clip,
// so it must stay alive and unchanged while bound.
void Animation::Bind(const AnimationClip& clip)
{
    m_bound.clear();
    std::map<Node*, std::shared_ptr<Vector3>> eulers;
    for (const auto& binding : clip.Bindings())
    {
        Node* target = binding.Path.empty() ? GetNode() : GetNode()->Find(binding.Path);
        if (target == nullptr)
        {
            Log::Warning("Animation '" + clip.Name() + "': no node at '" + binding.Path + "'");
            continue;
        }
        auto setter = MakeSetter(target, binding.Property, eulers);
        if (!setter)
        {
            Log::Warning("Animation '" + clip.Name() + "': property '" + binding.Property +
                         "' cannot be animated on '" + target->Name() + "'");
            continue;
        }
        m_bound.push_back({std::move(setter), &binding.Curve});
    }
}

// Setters run in binding order, so if two curves drive the same property the later one wins.
void Animation::Apply(float time)
{
    for (const Bound& b : m_bound)
        b.Setter(b.Curve->Evaluate(time));
}

// An unknown name leaves the current clip running. Playing the current clip again restarts it.
bool Animation::Play(std::string_view name)
{
    const AnimationClip* clip = Find(name);
    if (clip == nullptr)
    {
        Log::Warning("Animation clip '" + std::string(name) + "' not found on " + GetNode()->Name());
        return false;
    }
    ++m_playId;
    m_current = clip;
    m_time = -1.0f; // events at 0 fire on the first update
    Bind(*clip);
    Apply(0.0f);
    return true;
}

bool Animation::Sample(std::string_view name, float time)
{
    const AnimationClip* clip = Find(name);
    if (clip == nullptr)
        return false;
    Bind(*clip);
    Apply(time);
    // The sampled clip took over m_bound, so the playing clip is bound again; its time is
    // untouched and its next update overwrites the sampled pose.
    if (m_current != nullptr)
        Bind(*m_current);
    return true;
}

// The nodes stay in their last pose, and OnClipFinished is not raised.
void Animation::Stop()
{
    ++m_playId;
    m_current = nullptr;
    m_bound.clear();
}

bool Animation::IsPlaying(std::string_view name) const
{
    return m_current != nullptr && m_current->Name() == name;
}

void Animation::AddEventHandler(std::string name, std::function<void()> handler)
{
    m_handlers.emplace_back(std::move(name), std::move(handler));
}

// Fires events in (from, to], or in [from, to] with includeFrom. Leaving out the start keeps an
// event that ended the previous update from firing twice.
void Animation::FireEvents(float from, float to, bool includeFrom)
{
    const std::uint64_t id = m_playId;
    const AnimationClip* clip = m_current;
    for (const auto& e : clip->Events())
    {
        const bool inside = (includeFrom ? e.Time >= from : e.Time > from) && e.Time <= to;
        if (!inside)
            continue;
        const std::string name = e.Name;
        OnEvent(name);
        if (m_playId != id)
            return;
        // Indexing stays valid if a handler adds another handler, and the size is read again on
        // each turn.
        for (std::size_t i = 0; i < m_handlers.size(); ++i)
        {
            if (m_handlers[i].first == name)
            {
                // Copied because a handler that adds to m_handlers may move the stored function
                // while it is running.
                auto handler = m_handlers[i].second;
                handler();
                if (m_playId != id)
                    return;
            }
        }
    }
}

void Animation::Update()
{
    if (m_current == nullptr)
        return;
    const std::uint64_t id = m_playId;
    const float dt = (UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * Speed;
    const float length = m_current->Length();
    // Play leaves the time negative. The first update counts from 0 and includes 0 itself.
    const bool first = m_time < 0.0f;
    const float from = first ? 0.0f : m_time;
    float to = from + dt;

    if (m_current->Wrap == AnimationClip::WrapMode::Loop && length > 0.0f)
    {
        int laps = 0;
        float start = from;
        bool include = first;
        // Each pass finishes one lap. With length 1, from 0.9 and a step of 0.3, events in (0.9,
        // 1] fire, then those in [0, 0.2]. The cap of 100 laps bounds the work when a clip is very
        // short against the frame.
        while (to >= length && laps < 100)
        {
            FireEvents(start, length, include);
            if (m_playId != id)
                return;
            to -= length;
            start = 0.0f;
            include = true;
            ++laps;
        }
        FireEvents(start, to, include);
        if (m_playId != id)
            return;
        m_time = to;
        Apply(m_time);
        return;
    }

    // Also taken by looping clips of zero length, which would never leave the lap loop by time
    // alone. Here the pose is applied before the events, so listeners see the nodes already moved.
    to = std::min(to, length);
    m_time = to;
    Apply(to);
    FireEvents(from, to, first);
    if (m_playId != id)
        return;
    if (to >= length)
    {
        // The name is copied and the state cleared before the callback, so a listener sees
        // IsPlaying() as false and can start the next clip.
        const std::string name = m_current->Name();
        m_current = nullptr;
        m_bound.clear();
        ++m_playId;
        OnClipFinished(name);
    }
}

} // namespace Engine
