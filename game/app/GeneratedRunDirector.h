// Shows the run the environment generator builds for one level: once the main level is up it
// builds that run beside it (from the level's map, else the platform catalogue), sends a leader
// and the crowd behind it along the run's splines, climbs them up the multiplier staircase, keeps
// the camera and the water with them, and records when the leader reaches the end of the run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
class SplineFollowerHelper;

/// What a generated run has done so far.
struct GeneratedRunState
{
    bool started = false;            ///< the run is built and the crowd sent off
    std::string source;              ///< "level map" or "platform catalogue"
    int platformsPlaced = 0;         ///< platforms the generator placed (finish and staircase included)
    bool finishPlaced = false;       ///< the finish platform is in the run
    bool finishPassed = false;       ///< the leader has gone past the finish platform
    bool reachedEnd = false;         ///< the leader stopped at the end of the run
    double endSeconds = 0.0;         ///< game time at which it did
    int highestPlatform = 0;         ///< number of the furthest platform the leader joined
    engine::Vector3 leaderEnd{0.0f}; ///< where the leader stopped
};

class GeneratedRunDirector : public engine::Component
{
public:
    /// Where the run starts: beside the main level, clear of it.
    static constexpr float kRunOriginX = 1000.0f;

    int level = 1;
    /// The leader and the crowd behind it.
    int crowd = 24;
    /// World units per second.
    float speed = 12.0f;
    /// The level map file (empty: none; the catalogue builds the run).
    std::string levelMapsFile;
    /// Quit the application this long after every member has stopped (negative: never).
    double quitAfterEndSeconds = -1.0;

    void Update() override;
    void LateUpdate() override;

    const GeneratedRunState& State() const { return m_state; }
    /// The leader's follower (null before the start).
    SplineFollowerHelper* Leader() const;

private:
    struct Member
    {
        engine::Ref<SplineFollowerHelper> follower;
        engine::Ref<engine::GameObject> figure;
        float sideways = 0.0f;
        float height = 0.0f;
        bool stopped = false;
    };

    void StartRun();
    void SendCrowd();
    void HideMainLevelView();
    void FollowWithCamera(bool snap);
    void UpdateMember(Member& m, float dt);

    GeneratedRunState m_state;
    std::vector<Member> m_members;
    engine::Ref<engine::GameObject> m_rig;
    engine::Ref<engine::GameObject> m_water;
    bool m_crowdSent = false;
    double m_allStoppedAt = -1.0;
    float m_heading = 0.0f; ///< camera yaw, degrees
};
