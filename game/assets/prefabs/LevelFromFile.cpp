/*
 * Turns a parsed LevelDefinition into objects under a level root, and queues such builds for
 * start-up. LoadFolder reads a folder, logs what the reader reported and passes the levels it got
 * to AddToCatalog, which stores a closure in the shared LevelAssets catalogue. Build does its work
 * when that closure is called with a root. It makes the root a level first, then hangs the pieces
 * on the root's transform.
 */
#include "game/assets/prefabs/LevelFromFile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "game/assets/prefabs/LevelAssets.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/content/LevelDefinition.h"
#include "game/content/LevelFileReader.h"
#include "game/crowd/DynamicObstacle.h"
#include "game/session/LevelPrefab.h"
#include "game/ui/shell/TutorialSpline.h"

using namespace engine;

void LevelFromFile::Build(GameObject& root, const LevelDefinition& level)
{
    // The level names its destination prefab without the folder: "Rocket" becomes
    // "Prefabs/Rocket", the form PlayPrefabs registers.
    const std::string rocket = "Prefabs/" + level.destination.prefab;
    LevelPrefab& prefab =
        LevelAssets::MakeLevelRoot(root, level.id, {level.start.x, 0.0f, level.start.z},
                                   {level.destination.x, 0.0f, level.destination.z}, level.fov, rocket);

    prefab.Theme = level.theme;
    Transform& t = root.GetTransform();
    for (const PlatformDefinition& p : level.platforms)
    {
        // Tops lie at y = 0 whatever the height, so differing heights leave the walking plane
        // level.
        LevelAssets::AddPlatform(t, p.kind, {p.x, 0.0f, p.z}, p.width, p.length, p.height, p.rotation);
    }
    for (const GateDefinition& g : level.gates)
    {
        LevelAssets::AddGate(t, g.type, g.amount, {g.x, 0.0f, g.z}, g.width, g.rotation);
    }
    for (const ObstacleDefinition& o : level.obstacles)
    {
        // Unlike platforms and gates, an obstacle carries its own y, and it is the centre: a box 2
        // high needs y = 1 to stand on the ground.
        GameObject* obstacle = LevelAssets::AddObstacle(t, o.shape == ObstacleShape::Cylinder, {o.x, o.y, o.z},
                                                        {o.sx, o.sy, o.sz}, o.rotation);
        LevelAssets::AddMotion(*obstacle, o.manipulator);
        if (o.stretch)
        {
            obstacle->AddComponent<DynamicObstacle>();
        }
    }
    for (const PickupDefinition& p : level.pickups)
    {
        PickupPrefabs::Place(t, p.type, p.amount, {p.x, p.y, p.z}, p.text);
    }
    for (const LetterDefinition& l : level.letters)
    {
        // A letter has no height in its definition, so it takes the shared pickup height; the
        // pickups above bring their own y.
        PickupPrefabs::PlaceLetter(t, l.letter, {l.x, LevelAssets::kPickupHeight, l.z});
    }
    for (const PickupRowDefinition& r : level.pickupRows)
    {
        LevelAssets::AddPickupRow(t, r);
    }
    for (const PickupGeneratorDefinition& g : level.pickupGenerators)
    {
        LevelAssets::AddPickupGenerator(t, g);
    }
    // With fewer than two points there is no line to trace, and the level gets no TutorialSpline
    // object.
    if (level.route.size() >= 2) // the road the tutorial hand traces on the first levels
    {
        GameObject* marker = GameObject::Create("TutorialSpline", &t);
        auto* spline = marker->AddComponent<Spline>();
        std::vector<SplinePoint> points;
        for (const LevelPoint& p : level.route)
        {
            SplinePoint point;
            point.position = {p.x, 0.0f, p.z};
            points.push_back(point);
        }
        // Local space keeps the route in the level's own coordinates, since the marker is its
        // child and is given no offset.
        spline->SetPoints(points, SplineSpace::Local);
        marker->AddComponent<TutorialSpline>()->MainSpline = spline;
    }
}

void LevelFromFile::AddToCatalog(const LevelDefinition& level)
{
    // The level is captured by value because the builder outlives the folder result that
    // LoadFolder reads it from.
    LevelAssets::Catalog().push_back({level.id, [level](GameObject& root) { Build(root, level); }});
}

bool LevelFromFile::LoadFolder(const std::string& dir, std::string& error)
{
    auto folder = LevelFileReader::ReadLevelFolder(dir);
    // On failure the catalogue is left as it was, and the reader's message goes to the caller
    // instead of the log.
    if (!folder)
    {
        error = folder.ErrorMessage();
        return false;
    }
    for (const std::string& message : folder.Value().errors)
    {
        Log::Error(message);
    }
    for (const std::string& message : folder.Value().warnings)
    {
        Log::Warning(message);
    }
    for (const LevelDefinition& level : folder.Value().levels)
    {
        AddToCatalog(level);
    }
    return true;
}
