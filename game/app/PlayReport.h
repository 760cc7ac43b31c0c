// The play report of a headless run: what happened to the crowd, the score and the saved progress,
// gathered from the game's own events while the level is played, written as one JSON object.
#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

struct PlayReportGate
{
    std::string type;
    int amount = 0;
    int crowdBefore = 0; ///< the crowd list's length when the gate was entered
    int crowdAfter = 0;  ///< the length its operation brings the list to once its spawns appeared
};

struct PlayReportPickup
{
    std::string type;
    int amount = 0;
};

struct PlayReport
{
    std::string outcome = "unfinished"; ///< "won", "lost" or "unfinished"
    int level = 0;
    int levelId = 0;
    int crowdAtStart = 0;
    int crowdPeak = 0;
    int rocketCapacity = 0;
    int earningsPerCharacter = 0;
    int arrived = 0;
    int paid = 0;
    int lostToObstacles = 0;
    std::vector<PlayReportGate> gates;
    std::vector<PlayReportPickup> pickups;
    bool launched = false;
    int score = 0;
    long long cashBefore = 0, cashAfter = 0;
    int savedLevelBefore = 0, savedLevelAfter = 0;
    int levelFailsBefore = 0, levelFailsAfter = 0;
    long long frames = 0;
    double gameSeconds = 0.0;
    double frameMsMedian = 0.0, frameMsP95 = 0.0, frameMsMax = 0.0;

    /// The report as one JSON object (keys as the play report documents them) and a newline.
    std::string ToJson() const;
};

/// Follows a session through the game's events and fills a PlayReport. Create it once the main
/// level has loaded; call Started() when play is pressed and Frame() after every step.
class PlayRecorder
{
public:
    PlayRecorder();
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    /// Reads the values taken "when play was pressed".
    void Started();
    /// Records one simulation step of `wallMs` milliseconds.
    void Frame(double wallMs);
    /// True once the level was won and paid out (2.5 s after the finish) or lost.
    bool IsOver() const;
    /// Completes the report with the values at the end of the run.
    PlayReport Finish();

private:
    PlayReport m_report;
    std::vector<double> m_frameMs;
    double m_finishedAt = -1.0;
    bool m_lost = false;
    int m_lastScore = 0;
    engine::SubscriptionId m_gate = 0, m_hit = 0, m_score = 0, m_finished = 0, m_end = 0, m_reached = 0, m_pickup = 0;
};
