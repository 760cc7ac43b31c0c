#include "engine/services/LocalGamesService.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PrintableText.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace engine
{

namespace
{
constexpr int kLinesShown = 5; ///< unreadable lines logged one by one; the rest are counted
constexpr const char* kHeader =
    "# swarmline local games service: signed-in 0|1, achievement ID PERCENT, leaderboard ID SCORE";

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
        {
            return parts;
        }
        start = tab + 1;
    }
}

template <class T> bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

void Finish(const GamesService::Completion& done, bool success)
{
    if (done)
    {
        done(success);
    }
}
} // namespace

LocalGamesService::LocalGamesService(std::string folder) : m_path(std::move(folder) + "/" + kFileName) { Load(); }

bool LocalGamesService::ValidID(const std::string& id)
{
    if (id.empty())
    {
        return false;
    }
    for (unsigned char c : id)
    {
        if (c < 0x20 || c == 0x7F)
        {
            return false; // tabs and line breaks would break the file's lines
        }
    }
    return true;
}

void LocalGamesService::Load()
{
    auto bytes = AtomicFile::Read(m_path);
    if (!bytes)
    {
        struct stat st
        {
        };
        if (::lstat(m_path.c_str(), &st) == 0) // there is something, but it cannot be read
        {
            Log::Warning("Games service: " + bytes.ErrorMessage() + "; starting signed out");
        }
        return; // no file yet: signed out, nothing reported
    }
    int unreadable = 0;
    std::string text(bytes.Value().begin(), bytes.Value().end());
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::vector<std::string> parts = SplitTabs(line);
        bool ok = false;
        if (parts.size() == 2 && parts[0] == "signed-in" && (parts[1] == "0" || parts[1] == "1"))
        {
            m_state.signedIn = parts[1] == "1";
            ok = true;
        }
        else if (parts.size() == 3 && parts[0] == "achievement" && ValidID(parts[1]))
        {
            double percent = 0;
            ok = ParseNumber(parts[2], percent) && std::isfinite(percent);
            if (ok)
            {
                m_state.achievements[parts[1]] = percent;
            }
        }
        else if (parts.size() == 3 && parts[0] == "leaderboard" && ValidID(parts[1]))
        {
            int64_t score = 0;
            ok = ParseNumber(parts[2], score);
            if (ok)
            {
                m_state.leaderboards[parts[1]] = score;
            }
        }
        if (!ok && ++unreadable <= kLinesShown)
        {
            Log::Warning(m_path + ":" + std::to_string(number) + ": unreadable line skipped: " + Printable(line));
        }
    }
    if (unreadable > 0)
    {
        // The next write would replace what could not be read: a copy of the file is kept first.
        auto kept = AtomicFile::KeepCopy(m_path, bytes.Value());
        Log::Warning(
            "Games service: " + std::to_string(unreadable) + " unreadable lines in " + m_path + "; " +
            (kept ? "the file as it was is kept as " + kept.Value() : "no copy could be kept: " + kept.ErrorMessage()));
    }
}

bool LocalGamesService::Commit(const State& next)
{
    std::ostringstream out;
    out << kHeader << "\n";
    out << "signed-in\t" << (next.signedIn ? 1 : 0) << "\n";
    for (const auto& [id, percent] : next.achievements)
    {
        char buf[64];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, percent);
        out << "achievement\t" << id << "\t" << std::string(buf, ec == std::errc() ? ptr : buf) << "\n";
    }
    for (const auto& [id, score] : next.leaderboards)
    {
        out << "leaderboard\t" << id << "\t" << score << "\n";
    }
    std::string text = out.str();
    Status written = AtomicFile::Write(m_path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!written)
    {
        Log::Error("Games service: could not store its state, keeping the previous one: " + written.ErrorMessage());
        return false;
    }
    m_state = next;
    return true;
}

void LocalGamesService::Authenticate(Completion done)
{
    if (m_state.signedIn)
    {
        Finish(done, true);
        return;
    }
    State next = m_state;
    next.signedIn = true;
    Finish(done, Commit(next));
}

bool LocalGamesService::SignOut()
{
    State next = m_state;
    next.signedIn = false;
    return Commit(next);
}

void LocalGamesService::ReportProgress(const std::string& achievementID, double percent, Completion done)
{
    if (!m_state.signedIn || !ValidID(achievementID) || !std::isfinite(percent) || percent < 0 || percent > 100)
    {
        Finish(done, false);
        return;
    }
    auto it = m_state.achievements.find(achievementID);
    if (it != m_state.achievements.end() && it->second >= percent)
    {
        Finish(done, true); // progress never goes back
        return;
    }
    State next = m_state;
    next.achievements[achievementID] = percent;
    Finish(done, Commit(next));
}

void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardID, Completion done)
{
    if (!m_state.signedIn || !ValidID(leaderboardID))
    {
        Finish(done, false);
        return;
    }
    auto it = m_state.leaderboards.find(leaderboardID);
    if (it != m_state.leaderboards.end() && it->second >= score)
    {
        Finish(done, true); // a leaderboard keeps the best
        return;
    }
    State next = m_state;
    next.leaderboards[leaderboardID] = score;
    Finish(done, Commit(next));
}

void LocalGamesService::ShowLeaderboardUI()
{
    Log::Info("Games service: leaderboards (" + std::to_string(m_state.leaderboards.size()) + ")");
    for (const auto& [id, score] : m_state.leaderboards)
    {
        Log::Info("  " + Printable(id) + ": " + std::to_string(score));
    }
}

void LocalGamesService::ShowAchievementsUI()
{
    Log::Info("Games service: achievements (" + std::to_string(m_state.achievements.size()) + ")");
    for (const auto& [id, percent] : m_state.achievements)
    {
        Log::Info("  " + Printable(id) + ": " + std::to_string(int(percent)) + "%");
    }
}

std::optional<double> LocalGamesService::AchievementProgress(const std::string& achievementID) const
{
    auto it = m_state.achievements.find(achievementID);
    return it == m_state.achievements.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<int64_t> LocalGamesService::BestScore(const std::string& leaderboardID) const
{
    auto it = m_state.leaderboards.find(leaderboardID);
    return it == m_state.leaderboards.end() ? std::nullopt : std::optional<int64_t>(it->second);
}

} // namespace engine
