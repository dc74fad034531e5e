#pragma once

// Scenes for looking at the play field's content:
//   BuildItemsSheet   every item of the catalogue rendered with its name (the contact sheet)
//   BuildField        the play field with a level's items tumbling in (170 tuples by default)
// Both build into the active scene of a running App; `tumble --demo items` and `tumble --demo field`
// run them.

#include <cstdint>

namespace Engine::Resources
{
class ResourceCache;
}

namespace SW::Controllers::Game
{

class PlaygroundManager;

class PlayfieldDemo
{
public:
    static bool BuildItemsSheet(Engine::Resources::ResourceCache& resources);
    // `tuples` items of three; `collectEvery` > 0 flies every n-th item into a storage row once
    // the pile has settled, for a mid-level look.
    static PlaygroundManager* BuildField(Engine::Resources::ResourceCache& resources, int tuples,
                                         int collected);
};

} // namespace SW::Controllers::Game
