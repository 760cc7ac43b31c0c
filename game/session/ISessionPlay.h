// What the session asks of the play it runs, without knowing the play's classes: the game manager
// has the spawned player's path drawing initialised, a placed level has its rocket put in place and
// its starting crowd spawned, and a lost session stops the generated environment. The game's
// runtime installs the one implementation for each engine run; the session only calls it.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}

class ISessionPlay
{
public:
    virtual ~ISessionPlay() = default;

    /// Initialises the path drawing on the spawned `player` object (GameManager's LocalPlayerController).
    virtual void InitPlayer(engine::GameObject& player) = 0;
    /// Places the rocket prefab `prefabPath` at world position `pos`.
    virtual void SpawnFinalDestination(const std::string& prefabPath, engine::Vector3 pos) = 0;
    /// Spawns the starting crowd of the level just placed.
    virtual void SpawnStartingCrowd() = 0;
    /// The session is lost: a generated environment run stops where it is.
    virtual void EndGame() = 0;

    /// Makes `play` the one the session calls for the rest of this engine run.
    static void Install(std::unique_ptr<ISessionPlay> play);
    /// The installed play; none installed is a programmer error (checked), and null comes back.
    static ISessionPlay* Current();
};
