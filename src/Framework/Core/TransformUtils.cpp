/*
 * Forwards clearing, resetting and layer changes to the node, and ignores a null node so callers
 * need no check of their own.
 */
#include "Framework/Core/TransformUtils.hpp"

#include "Engine/Scene/Node.hpp"

namespace Norva::Core
{

void TransformUtils::Clear(Engine::Node* transform)
{
    if (transform != nullptr)
        transform->DestroyChildren();
}

void TransformUtils::Reset(Engine::Node* transform)
{
    if (transform != nullptr)
        transform->ResetTransform();
}

void TransformUtils::SetLayerRecursively(Engine::Node* object, int layer)
{
    if (object != nullptr)
        object->SetLayerRecursively(layer);
}

} // namespace Norva::Core
