/*
 * Drives a generated run as a small state machine spread over updates. It waits for the main
 * level, sets up the environment generator and hides the normal view, then waits for the first
 * spline before it places the crowd and snaps the camera to the leader. From then on each update
 * moves the members' heights, detects who has reached the end and copies progress into the state
 * that callers read, while the late update eases the camera and water after the leader. The first
 * entry of the member list is the leader, and the rest of the code relies on that order.
 */
#include "game/app/GeneratedRunDirector.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Canvas.h"
#include "game/app/AutoPlayer.h"
#include "game/assets/look/LookPalette.h"
#include "game/assets/look/StickmanLook.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformManager.h"
#include "game/content/PlatformV2.h"
#include "game/content/SplineFollowerHelper.h"
#include "game/content/SplineHelper.h"
#include "game/crowd/CameraFollow.h"
#include "game/crowd/MultiplierPlatform.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace engine;

namespace
{
/// The camera's place behind and above the leader, in the leader's heading.
const Vector3 kCameraBehind{0.0f, 30.0f, -24.0f};
// From 30 units up, a downward pitch of 48 degrees meets the leader's level about 27 units ahead.
// The camera sits 24 behind, so it aims some 3 units past the leader.
constexpr float kCameraPitch = 48.0f;
/// Spacing of the crowd's rows and columns.
constexpr float kRowGap = 1.1f;
constexpr float kColumnGap = 1.0f;
constexpr int kColumns = 5;
/// How fast a member climbs to the height of the step it is on, units per second.
constexpr float kClimbSpeed = 6.0f;
/// The leader stands out from the crowd.
constexpr Color kLeaderColor{1.0f, 0.62f, 0.12f, 1.0f};

// Takes the heading from the rotated forward vector, so pitch and roll do not disturb it: a
// direction of (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
float Yaw(const Quaternion& q)
{
    const Vector3 f = q * Vec3::Forward;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Only platforms with a MultiplierPlatform component have a height; others, and no platform at
// all, count as ground level 0.
float Height(const PlatformV2* platform)
{
    const MultiplierPlatform* step = platform != nullptr ? platform->GetComponent<MultiplierPlatform>() : nullptr;
    return step != nullptr ? step->_data.height : 0.0f;
}
} // namespace

SplineFollowerHelper* GeneratedRunDirector::Leader() const
{
    // The follower is held by reference and can be gone even when the list has entries, so callers
    // must test for null in both cases.
    return m_members.empty() ? nullptr : m_members.front().follower.Get();
}

void GeneratedRunDirector::Update()
{
    if (!m_state.started)
    {
        if (AutoPlayer::MainLevelReady())
        {
            StartRun();
        }
        return;
    }
    EnvironmentManager* env = EnvironmentManager::Instance();
    m_state.platformsPlaced = env->TotalBlkCount();
    m_state.finishPlaced = env->FinishBlockShown();
    if (!m_crowdSent)
    {
        // The generator may not have a first spline yet; until it does, this is tried again on the
        // next update.
        if (env->InitialSpline() != nullptr)
        {
            SendCrowd();
            FollowWithCamera(true);
        }
        return;
    }
    const float dt = Time::DeltaTime();
    bool allStopped = true;
    for (Member& m : m_members)
    {
        UpdateMember(m, dt);
        allStopped = allStopped && m.stopped;
    }
    SplineFollowerHelper* leader = Leader();
    if (PlatformV2* p = leader != nullptr ? leader->CurrentPlatform() : nullptr)
    {
        // The leader is the run's player: the platforms it has left go back to the pool.
        CurrentGame::currPlatformNumber = p->GetPlatformNumber();
        m_state.highestPlatform = std::max(m_state.highestPlatform, p->GetPlatformNumber());
        // The finish platform itself does not count as passed. With totalBlks at 10, the leader
        // has to join a platform numbered 11 or higher that is not of the finish type.
        if (m_state.finishPlaced && p->GetPlatformType() != PlatformType::Finish &&
            p->GetPlatformNumber() > CurrentGame::totalBlks)
        {
            m_state.finishPassed = true;
        }
    }
    if (!m_state.reachedEnd && !m_members.empty() && m_members.front().stopped)
    {
        m_state.reachedEnd = true;
        m_state.endSeconds = Time::GameTime();
        m_state.leaderEnd = leader->GetTransform().GetPosition();
        Log::Info("Generated run of level " + std::to_string(level) + " (" + m_state.source + "): " +
                  std::to_string(m_state.platformsPlaced) + " platforms; the leader reached the end of the run after " +
                  std::to_string(m_state.endSeconds) + " s");
    }
    // A negative time means "not yet", so the moment is stored once and the quit delay below runs
    // from there. With a delay of 1.0 and the last stop at 80.0 s, the quit comes on the first
    // update at 81.0 s or later.
    if (allStopped && m_allStoppedAt < 0.0)
    {
        m_allStoppedAt = Time::GameTime();
    }
    if (quitAfterEndSeconds >= 0.0 && m_allStoppedAt >= 0.0 && Time::GameTime() - m_allStoppedAt >= quitAfterEndSeconds)
    {
        Application::Quit();
    }
}

void GeneratedRunDirector::StartRun()
{
    // Set before the work, so the next update goes on to the crowd and does not build the run a
    // second time.
    m_state.started = true;
    CurrentGame::level = level;
    CurrentGame::totalBlks = 10;
    CurrentGame::currPlatformNumber = 0;
    EnvironmentManager* env = EnvironmentManager::Instance();
    env->EndGame(true);
    const LevelMap* map = nullptr;
    if (!levelMapsFile.empty())
    {
        std::ifstream in(levelMapsFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that could not be opened shows up here. The map then stays null, which selects
        // the catalogue further down.
        if (!in)
        {
            Log::Error("Generated run: cannot read the level maps '" + levelMapsFile +
                       "'; the catalogue builds the run");
        }
        else
        {
            env->LoadLevelsData({EnvironmentDataFiles::LevelMapsFile, text.str()});
            map = env->GetLevelMapForLevelID(level);
        }
    }
    env->SetLevelMap(map);
    m_state.source = map != nullptr ? "level map" : "platform catalogue";
    // This also covers a file that was read but holds no map for this level, and an empty file
    // name.
    if (map == nullptr)
    {
        PlatformManager::Instance()->LoadData(PlatformManager::Instance()->m_defaultCollection, level);
    }
    // The origin has to be in place before generation starts, since the platforms are laid from
    // it.
    env->runOrigin = {{kRunOriginX, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0)};
    env->StartDynamicGen();
    HideMainLevelView();
}

void GeneratedRunDirector::HideMainLevelView()
{
    // The run is the picture: no menus over it, and the main level's camera rig is driven here.
    for (ui::Canvas* canvas : FindObjectsOfType<ui::Canvas>())
    {
        canvas->GetGameObject().SetActive(false);
    }
    if (CameraFollow* follow = FindObjectOfType<CameraFollow>())
    {
        follow->SetEnabled(false);
        m_rig = &follow->GetGameObject();
        if (follow->cam)
        {
            // With the camera at the rig's own origin, the rig's position is the camera's
            // position. The pitch stays on the camera and the rig only turns about the vertical
            // axis.
            follow->cam->GetTransform().SetLocalPosition(Vector3(0.0f));
            follow->cam->GetTransform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
        }
    }
    m_water = GameObject::Find("Water");
}

void GeneratedRunDirector::SendCrowd()
{
    m_crowdSent = true;
    SplineHelper* first = EnvironmentManager::Instance()->InitialSpline();
    // Division rounded up, so a part-filled row counts: 24 members in 5 columns give 28 / 5 = 5
    // rows.
    const int rows = (crowd + kColumns - 1) / kColumns;
    for (int i = 0; i < crowd; ++i)
    {
        const int row = i / kColumns;
        const int column = i % kColumns;
        GameObject* go = GameObject::Create(i == 0 ? "GeneratedRunLeader" : "GeneratedRunMember");
        go->GetTransform().SetParent(&GetTransform(), false);
        Member m;
        m.follower = go->AddComponent<SplineFollowerHelper>();
        m.figure = StickmanLook::Build(&go->GetTransform(), i == 0 ? kLeaderColor : LookPalette::kCharacterBlue);
        if (auto* anim = m.figure->GetComponent<Animator>())
        {
            anim->SetBool("Walk", true);
        }
        // The leader in front in the middle; the others in rows behind, a little untidy.
        const float spread = (static_cast<float>(column) - 0.5f * (kColumns - 1)) * kColumnGap;
        // Columns are centred on the spline: column 0 lies at -2, column 2 at 0 and column 4 at 2,
        // each shifted by up to 0.2. The leader uses up column 0 of the first row.
        m.sideways = i == 0 ? 0.0f : spread + Random::Range(-0.2f, 0.2f);
        const float back = i == 0 ? 0.0f : (static_cast<float>(row) + 1.0f) * kRowGap + Random::Range(-0.3f, 0.3f);
        m.follower->Init(first);
        m.follower->SetRawOffset({m.sideways, 0.0f, 0.0f});
        // The leader starts far enough along the spline for the rows behind it to fit. With 5 rows
        // it stands at 6 * 1.1 = 6.6, the first row near 5.5 and the last near 1.1; the clamp
        // keeps distances from going below the spline's start.
        m.follower->SetDistance(std::max(0.0f, (static_cast<float>(rows) + 1.0f) * kRowGap - back));
        m.follower->StartFollow(speed, false);
        m_members.push_back(m);
    }
    if (GameManager::isCreated())
    {
        // Clouds fade, and passed platforms go back to the pool, by the distance to the leader.
        GameManager::Instance()->LocalPlayer = &m_members.front().follower->GetGameObject();
    }
}

// Moves one member's height toward its platform's and stops it at the end of the run. Movement
// along the spline is left to the follower.
void GeneratedRunDirector::UpdateMember(Member& m, float dt)
{
    SplineFollowerHelper* f = m.follower.Get();
    if (f == nullptr)
    {
        // A member whose follower is gone counts as stopped; otherwise the crowd could never be
        // complete and the delayed quit would not come.
        m.stopped = true;
        return;
    }
    // The height changes gradually instead of jumping at a step's edge: at 6 units per second, a
    // frame of 0.02 s climbs at most 0.12.
    m.height = Mathf::MoveTowards(m.height, Height(f->CurrentPlatform()), kClimbSpeed * dt);
    f->SetRawOffset({m.sideways, m.height, 0.0f});
    // The end of the run: the staircase is built and nothing follows this platform.
    const PlatformV2* p = f->CurrentPlatform();
    const EnvironmentManager& env = *EnvironmentManager::Instance();
    // A platform without a next spline may just be the newest one of a run still being laid. Only
    // a full set of staircase platforms makes the missing spline mean the end.
    const bool staircaseBuilt = env.ScoreMultPlatforms().size() == EnvironmentManager::kMultiplierSteps + 1u;
    const bool atEnd = staircaseBuilt && f->GetPercent() >= 1.0 && p != nullptr && p->GetNextSpline() == nullptr;
    // The stopped flag lets this happen once per member, so the dance is not triggered again every
    // frame.
    if (atEnd && !m.stopped)
    {
        m.stopped = true;
        f->StopFollow();
        if (auto* anim = m.figure ? m.figure->GetComponent<Animator>() : nullptr)
        {
            anim->SetBool("Walk", false);
            anim->SetTrigger("Dance");
        }
    }
    if (f->Follower() != nullptr)
    {
        f->Follower()->ApplyNow(); // the height change shows this frame
    }
}

void GeneratedRunDirector::LateUpdate()
{
    if (m_crowdSent)
    {
        FollowWithCamera(false);
    }
}

void GeneratedRunDirector::FollowWithCamera(bool snap)
{
    SplineFollowerHelper* leader = Leader();
    // Without a CameraFollow in the scene no rig was stored, and the camera and water are left
    // where they are.
    if (!m_rig || leader == nullptr)
    {
        return;
    }
    const Transform& t = leader->GetTransform();
    const float wanted = Yaw(t.GetRotation());
    float turn = wanted - m_heading;
    // Reduces the turn to the range -180 to 180 so the camera takes the short way round: from 170
    // to -170 the difference of -340 becomes 20.
    turn = std::remainder(turn, 360.0f);
    // A snap takes the whole turn at once. Otherwise a frame of 0.02 s covers 4 percent of what
    // remains, and the clamp prevents a long frame from overshooting.
    m_heading += snap ? turn : turn * Mathf::Clamp01(Time::DeltaTime() * 2.0f);
    const Quaternion yaw = QuaternionFromEuler({0.0f, m_heading, 0.0f});
    const Vector3 at = t.GetPosition(); // up the staircase with the crowd
    const Vector3 wantedPos = at + yaw * kCameraBehind;
    Transform& rig = m_rig->GetTransform();
    const Vector3 pos = snap ? wantedPos : Lerp(rig.GetPosition(), wantedPos, Time::DeltaTime() * 4.0f);
    rig.SetPositionAndRotation(pos, yaw);
    if (m_water)
    {
        // Only x and z follow the camera; the water keeps its own height.
        const Vector3 w = m_water->GetTransform().GetPosition();
        m_water->GetTransform().SetPosition({pos.x, w.y, pos.z + 60.0f});
    }
}
