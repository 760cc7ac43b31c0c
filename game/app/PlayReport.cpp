/*
 * Collects the figures of one played level and formats them as JSON. The recorder reads the saved
 * progress when it is created and subscribes to game events, whose handlers add to the report or
 * note a win or loss. Started() takes the opening values, Frame() adds a timing and tracks the
 * crowd's peak, and Finish() fills in the closing values and returns the report. The order
 * matters: the recorder must exist before play starts, and Finish() should come after the last
 * recorded frame.
 */
#include "game/app/PlayReport.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/crowd/Gate.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/Pickup.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GameDataManager.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/ScoringSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* GateName(GateType type)
{
    switch (type)
    {
    case GateType::Addition: return "Addition";
    case GateType::Multiplication: return "Multiplication";
    case GateType::Subtraction: return "Subtraction";
    case GateType::Division: return "Division";
    }
    // Reached only by a value outside the four named ones, so the report still gets a readable
    // word.
    return "Unknown";
}

const char* PickupName(PickupType type)
{
    switch (type)
    {
    case PickupType::Gem: return "Gem";
    case PickupType::Cash: return "Cash";
    case PickupType::Alphabet: return "Alphabet";
    case PickupType::Boost: return "Boost";
    }
    return "Unknown";
}

long long Cash()
{
    return static_cast<long long>(QAVVirtualStorage::CurrencyManager::GetCurrencyBalance(CurrencyType::Cash));
}

// Writes three decimals, so 16.66667 becomes "16.667"; text beyond the buffer's 31 characters
// would be cut.
std::string Number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}

// Nearest-rank percentile, which returns a measured value and does not interpolate. With 10
// values, 0.5 gives index ceil(5) - 1 = 4, the fifth smallest, and 0.95 gives ceil(9.5) - 1 = 9,
// the largest. The list is passed by value because sorting must not reorder the caller's frames.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}
} // namespace

PlayRecorder::PlayRecorder()
{
    // Read at construction, because playing the level can change both values and the report sets
    // them against those at the end.
    GameDataManager* data = GameDataManager::Instance();
    m_report.savedLevelBefore = data->GetCurrLevel();
    m_report.levelFailsBefore = data->GetPlayerData()->CurrLevelFails;
    m_gate = Gate::onGateEntered.Subscribe(
        [this](GateType type, int amount, engine::Vector3)
        {
            // The event carries no crowd sizes, so they come from the path manager's last passage,
            // which must already be stored when this handler runs. An event whose type or amount
            // differs from that passage is left out, so sizes of another gate are not credited to
            // it.
            const PathManager::GatePassage& g = PathManager::Instance()->LastGatePassage();
            if (g.type == type && g.amount == amount)
            {
                m_report.gates.push_back({GateName(type), amount, g.crowdBefore, g.crowdAfter});
            }
        });
    m_hit = PathManager::onCharacterHitObstacle.Subscribe([this](engine::Vector3) { ++m_report.lostToObstacles; });
    m_pickup = Pickup::onPickup.Subscribe(
        [this](PickupType type, int amount, engine::Vector3) {
            m_report.pickups.push_back({PickupName(type), amount});
        });
    m_reached = PathManager::onCharacterReachedDestination.Subscribe([this](engine::Vector3) { ++m_report.paid; });
    // The session score is copied at each update, so Finish() reports the last one announced
    // without asking the scoring system again.
    m_score =
        ScoringSystem::onScoreUpdated.Subscribe([this] { m_lastScore = ScoringSystem::Instance()->GetSessionScore(); });
    // Stores the game time of the win, not just a flag, because IsOver() measures the payout delay
    // from it.
    m_finished = GameManager::onLevelFinished.Subscribe([this](int) { m_finishedAt = engine::Time::GameTime(); });
    m_end = GameManager::onGameEnd.Subscribe([this] { m_lost = true; });
}

// The handlers hold a pointer to this recorder, so each subscription has to end before the object
// does; an event raised later would otherwise call into freed memory.
PlayRecorder::~PlayRecorder()
{
    Gate::onGateEntered.Unsubscribe(m_gate);
    PathManager::onCharacterHitObstacle.Unsubscribe(m_hit);
    Pickup::onPickup.Unsubscribe(m_pickup);
    PathManager::onCharacterReachedDestination.Unsubscribe(m_reached);
    ScoringSystem::onScoreUpdated.Unsubscribe(m_score);
    GameManager::onLevelFinished.Unsubscribe(m_finished);
    GameManager::onGameEnd.Unsubscribe(m_end);
}

void PlayRecorder::Started()
{
    m_report.level = CurrentGame::level;
    m_report.crowdAtStart = PathManager::Instance()->CrowdCount();
    // The peak starts at the opening size, so it is right even if the crowd only shrinks.
    m_report.crowdPeak = m_report.crowdAtStart;
    m_report.rocketCapacity = IncrementalManager::Instance()->GetRocketCapacity();
    m_report.earningsPerCharacter = IncrementalManager::Instance()->GetCurrentEarnings();
    m_report.cashBefore = Cash();
    // Drops any score announced between construction and this call.
    m_lastScore = 0;
}

void PlayRecorder::Frame(double wallMs)
{
    m_frameMs.push_back(wallMs);
    ++m_report.frames;
    // Sampled once per recorded step, so a rise and fall within a single step does not show in the
    // peak.
    m_report.crowdPeak = std::max(m_report.crowdPeak, PathManager::Instance()->CrowdCount());
}

bool PlayRecorder::IsOver() const
{
    // A loss ends the play at once, while a win waits for the payout: finished at 40.0 s, it is
    // over from 42.5 s. The tolerance absorbs rounding in the summed frame times.
    return m_lost || (m_finishedAt >= 0.0 && engine::Time::GameTime() - m_finishedAt >= 2.5 - 1e-9);
}

PlayReport PlayRecorder::Finish()
{
    PathManager* pm = PathManager::Instance();
    // A loss takes precedence if both events came. With neither, the time limit ended the play and
    // the outcome is "unfinished".
    m_report.outcome = m_lost ? "lost" : (m_finishedAt >= 0.0 ? "won" : "unfinished");
    // Without a current level the id stays at 0.
    if (LevelPrefab* level = LevelManager::Instance()->CurrLevelScript())
    {
        m_report.levelId = level->LevelID;
    }
    // The path manager's own total, whereas paid counts the events received here, so the two can
    // be compared.
    m_report.arrived = pm->m_totalCharactersReachedDestination;
    m_report.launched = pm->HasLaunched();
    m_report.score = m_lastScore;
    m_report.cashAfter = Cash();
    m_report.savedLevelAfter = GameDataManager::Instance()->GetCurrLevel();
    m_report.levelFailsAfter = GameDataManager::Instance()->GetPlayerData()->CurrLevelFails;
    m_report.gameSeconds = engine::Time::GameTime();
    m_report.frameMsMedian = Percentile(m_frameMs, 0.5);
    m_report.frameMsP95 = Percentile(m_frameMs, 0.95);
    // The largest element of an empty list cannot be read, so a play without recorded frames
    // reports 0.
    m_report.frameMsMax = m_frameMs.empty() ? 0.0 : *std::max_element(m_frameMs.begin(), m_frameMs.end());
    return m_report;
}

std::string PlayReport::ToJson() const
{
    std::string j = "{";
    // Values arrive as finished JSON, so texts need their quotes added first while numbers, arrays
    // and objects go in as they are. A length above 1 means something already follows the opening
    // brace and a comma is due.
    auto field = [&j](const char* key, const std::string& value)
    {
        if (j.size() > 1)
        {
            j += ", ";
        }
        j += '"';
        j += key;
        j += "\": ";
        j += value;
    };
    // Adds quotes without escaping. That suffices for the fixed words the recorder stores; a text
    // containing quotes or backslashes would break the JSON.
    auto text = [](const std::string& s) { return "\"" + s + "\""; };
    field("outcome", text(outcome));
    field("level", std::to_string(level));
    field("level_id", std::to_string(levelId));
    field("crowd_at_start", std::to_string(crowdAtStart));
    field("crowd_peak", std::to_string(crowdPeak));
    field("rocket_capacity", std::to_string(rocketCapacity));
    field("earnings_per_character", std::to_string(earningsPerCharacter));
    field("arrived", std::to_string(arrived));
    field("paid", std::to_string(paid));
    field("lost_to_obstacles", std::to_string(lostToObstacles));
    std::string g = "[";
    for (std::size_t i = 0; i < gates.size(); ++i)
    {
        // The separator goes before each entry except the first, so an empty list becomes "[]" and
        // no comma trails.
        g += (i ? ", " : "") + std::string("{\"type\": ") + text(gates[i].type) +
             ", \"amount\": " + std::to_string(gates[i].amount) +
             ", \"crowd_before\": " + std::to_string(gates[i].crowdBefore) +
             ", \"crowd_after\": " + std::to_string(gates[i].crowdAfter) + "}";
    }
    field("gates", g + "]");
    std::string p = "[";
    for (std::size_t i = 0; i < pickups.size(); ++i)
    {
        p += (i ? ", " : "") + std::string("{\"type\": ") + text(pickups[i].type) +
             ", \"amount\": " + std::to_string(pickups[i].amount) + "}";
    }
    field("pickups", p + "]");
    field("launched", launched ? "true" : "false");
    field("score", std::to_string(score));
    field("cash_before", std::to_string(cashBefore));
    field("cash_after", std::to_string(cashAfter));
    field("saved_level_before", std::to_string(savedLevelBefore));
    field("saved_level_after", std::to_string(savedLevelAfter));
    field("level_fails_before", std::to_string(levelFailsBefore));
    field("level_fails_after", std::to_string(levelFailsAfter));
    field("frames", std::to_string(frames));
    field("game_seconds", Number(gameSeconds));
    field("frame_ms", "{\"median\": " + Number(frameMsMedian) + ", \"p95\": " + Number(frameMsP95) +
                          ", \"max\": " + Number(frameMsMax) + "}");
    return j + "}\n";
}
