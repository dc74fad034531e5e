#pragma once

namespace Engine
{
class Node;
}

namespace Norva::Core
{

class TransformUtils
{
public:
    // Destroys every child (at the end of the frame).
    static void Clear(Engine::Node* transform);
    // Local position zero, no rotation, unit scale.
    static void Reset(Engine::Node* transform);
    static void SetLayerRecursively(Engine::Node* object, int layer);
};

} // namespace Norva::Core
