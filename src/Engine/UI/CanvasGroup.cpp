/*
 * Walks from a node up through its parents and refuses interaction at the first active group with
 * Interactable off.
 */
#include "Engine/UI/CanvasGroup.hpp"

#include "Engine/Scene/Node.hpp"

#include <vector>

namespace Engine::UI
{

bool CanvasGroup::AllowsInteraction(const Node* node)
{
    std::vector<CanvasGroup*> groups;
    for (const Node* n = node; n != nullptr; n = n->Parent())
    {
        groups.clear();
        n->GetComponents<CanvasGroup>(groups);
        bool stop = false;
        for (const CanvasGroup* g : groups)
        {
            if (!g->IsActiveAndEnabled())
                continue;
            if (!g->Interactable)
                return false;
            // The remaining groups on this node are still checked, so one of them can refuse
            // before the walk ends.
            stop = stop || g->IgnoreParentGroups;
        }
        if (stop)
            break;
    }
    return true;
}

} // namespace Engine::UI
