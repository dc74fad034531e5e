#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <any>
#include <string>

namespace Norva::Features::ListView
{

// One cell of an AListView: shows one item and reports taps inside it as named interactions
// ("cell:use", "cell:join", ...) with whatever the interaction needs as its context.
template <typename T> class AListViewCell : public Engine::Component
{
public:
    Engine::Event<AListViewCell<T>*, const std::string&, const std::any&> OnInteraction;

    virtual void UpdateContent(const T& _data) = 0;

protected:
    void RaiseInteraction(const std::string& interactionID, const std::any& context = {})
    {
        OnInteraction.Invoke(this, interactionID, context);
    }
};

} // namespace Norva::Features::ListView
