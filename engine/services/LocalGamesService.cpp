/*
 * Keeps the sign-in flag, achievement progress and best scores in memory and mirrors them in a
 * tab-separated text file. The constructor loads that file once; later queries read memory alone.
 * A change copies the state, edits the copy and passes it to Commit, which rewrites the whole file
 * and adopts the copy only after the write succeeded. Completions run before the request returns.
 * A file that cannot be read is moved aside, and if that fails too, the object refuses to store
 * anything.
 */
#include "engine/services/LocalGamesService.h"

#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PrintableText.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace engine
{

namespace
{
constexpr int kLinesShown = 5; ///< unreadable lines logged one by one; the rest are counted
// Starts with '#', which Parse skips, so its wording can change without affecting loading.
constexpr const char* kHeader = "# swarmline local games service: signed-in 0|1, achievement ID PERCENT, "
                                "leaderboard ID SCORE SET-AT (UTC; absent in files of older versions)";

RunStatic<LocalGamesService::ViewPresenter> s_presenter;

/// True when `text` is UTF-8 without NUL bytes: what this file is when any program wrote it as text.
bool IsText(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
        {
            return false;
        }
        // Number of continuation bytes the lead byte announces: 0xC3 gives 1 because 0xC3 >> 5 is
        // 6. A continuation byte in lead position, such as 0x80, gives -1.
        const int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (follow < 0)
        {
            return false;
        }
        for (int k = 1; k <= follow; ++k)
        {
            // The bounds test comes first, so a sequence cut off by the end of the text fails
            // without reading past it.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            {
                return false;
            }
        }
        i += size_t(follow) + 1;
    }
    return true;
}

// Empty fields are kept, since Parse tells line kinds apart by their field count: two tabs in a
// row yield an empty part, and a line without tabs yields one part.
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

// Succeeds only when the whole text is consumed, so "12x", " 12" and an empty field all fail.
// from_chars ignores the locale, which matches the to_chars used for writing in Commit.
template <class T> bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Calling an empty std::function throws, so this test is what lets callers pass no completion.
void Finish(const GamesService::Completion& done, bool success)
{
    if (done)
    {
        done(success);
    }
}
} // namespace

LocalGamesService::LocalGamesService(std::string folder, Clock clock)
    : m_path(std::move(folder) + "/" + kFileName), m_clock(std::move(clock))
{
    if (!m_clock)
    {
        m_clock = []
        {
            return int64_t(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
    }
    // Runs in the body, after the member defaults are set, so a false that SetAside stores in
    // m_writable is not overwritten.
    Load();
}

void LocalGamesService::SetViewPresenter(ViewPresenter presenter) { *s_presenter = std::move(presenter); }

std::string LocalGamesService::FormatUtc(int64_t setAtUtc)
{
    std::time_t t = std::time_t(setAtUtc);
    std::tm tm{};
    if (::gmtime_r(&t, &tm) == nullptr)
    {
        return "0";
    }
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<int64_t> LocalGamesService::ParseUtc(const std::string& text)
{
    // Exactly YYYY-MM-DDTHH:MM:SSZ, and a real moment (the round trip gives the same text).
    if (text.size() != 20)
    {
        return std::nullopt;
    }
    std::tm tm{};
    int fields[6] = {};
    // The separators between the fields are not looked at here; the comparison with FormatUtc
    // further down rejects wrong ones.
    const size_t starts[6] = {0, 5, 8, 11, 14, 17};
    const size_t lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
    {
        if (!ParseNumber(text.substr(starts[i], lengths[i]), fields[i]))
        {
            return std::nullopt;
        }
    }
    // std::tm counts years from 1900 and months from 0: 2026-12 is stored as 126 and 11.
    tm.tm_year = fields[0] - 1900;
    tm.tm_mon = fields[1] - 1;
    tm.tm_mday = fields[2];
    tm.tm_hour = fields[3];
    tm.tm_min = fields[4];
    tm.tm_sec = fields[5];
    // timegm normalises impossible dates instead of failing: 2026-02-30 becomes 2 March, whose
    // formatted text differs from the input and is therefore refused.
    const int64_t seconds = int64_t(::timegm(&tm));
    if (FormatUtc(seconds) != text)
    {
        return std::nullopt;
    }
    return seconds;
}

// Used both for ids from callers and for ids read from the file, so what Commit writes can be
// split again by Parse. Bytes from 0x80 up are allowed, which keeps UTF-8 ids usable.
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
    struct stat st
    {
    };
    // lstat looks at the name itself, so a link whose target is missing counts as present and goes
    // on to the read instead of passing for a first start.
    if (::lstat(m_path.c_str(), &st) != 0)
    {
        return; // no file yet: signed out, nothing reported
    }
    auto bytes = AtomicFile::Read(m_path);
    if (!bytes)
    {
        SetAside(bytes.ErrorMessage());
        return;
    }
    std::string text(bytes.Value().begin(), bytes.Value().end());
    if (!IsText(text))
    {
        SetAside(m_path + " is not a text file");
        return;
    }
    if (!Parse(text))
    {
        SetAside("not one line of " + m_path + " could be read");
        return;
    }
}

// Fills m_state line by line; when an id occurs twice, the later line wins. Warnings are collected
// first and logged only if something was readable, because otherwise SetAside reports the whole
// file instead.
bool LocalGamesService::Parse(const std::string& text)
{
    int unreadable = 0;
    int readable = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> shown;
    while (std::getline(in, line))
    {
        ++number;
        // Counts as neither readable nor unreadable, so a file holding just the header loads as an
        // empty state and is not set aside.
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
            // from_chars also accepts "inf" and "nan", hence the extra test.
            ok = ParseNumber(parts[2], percent) && std::isfinite(percent);
            if (ok)
            {
                m_state.achievements[parts[1]] = percent;
            }
        }
        else if ((parts.size() == 3 || parts.size() == 4) && parts[0] == "leaderboard" && ValidID(parts[1]))
        {
            // Files of older versions have no date: the best loads with its date not recorded.
            Best best;
            // Three fields give 0, the mark for no recorded date. With four fields the date has to
            // parse, or the whole line is skipped, score included.
            std::optional<int64_t> setAt = parts.size() == 4 ? ParseUtc(parts[3]) : std::optional<int64_t>(0);
            ok = ParseNumber(parts[2], best.score) && setAt.has_value();
            if (ok)
            {
                best.setAtUtc = *setAt;
                m_state.leaderboards[parts[1]] = best;
            }
        }
        if (ok)
        {
            // The increment in the next branch runs for each failed line, also beyond the limit,
            // so the total stays right: 8 bad lines give 5 single warnings and a count of 8.
            ++readable;
        }
        else if (++unreadable <= kLinesShown)
        {
            shown.push_back(m_path + ":" + std::to_string(number) + ": unreadable line skipped: " + Printable(line));
        }
    }
    if (unreadable > 0 && readable == 0)
    {
        m_state = State{};
        return false;
    }
    for (const std::string& warning : shown)
    {
        Log::Warning(warning);
    }
    if (unreadable > 0)
    {
        // The next write would replace what could not be read: a copy of the file is kept first.
        auto kept = AtomicFile::KeepCopy(m_path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        Log::Warning(
            "Games service: " + std::to_string(unreadable) + " unreadable lines in " + m_path + "; " +
            (kept ? "the file as it was is kept as " + kept.Value() : "no copy could be kept: " + kept.ErrorMessage()));
    }
    return true;
}

// After a successful move the path is free and m_writable stays true, so the next Commit creates a
// fresh file there.
void LocalGamesService::SetAside(const std::string& reason)
{
    m_state = State{};
    auto moved = AtomicFile::MoveAside(m_path);
    if (moved)
    {
        Log::Warning("Games service: cannot read its file (" + reason + "); it is kept as " + moved.Value() +
                     " and the service starts empty, signed out");
        return;
    }
    // Whatever is there stays untouched: this run never writes over it.
    m_writable = false;
    Log::Error("Games service: cannot read its file (" + reason + ") and cannot move it aside (" +
               moved.ErrorMessage() + "); the service starts empty and stores nothing this run");
}

// The text is built from `next` alone, so comments and skipped lines of the old file are not
// carried over. The maps iterate in id order, so equal states give identical files.
bool LocalGamesService::Commit(const State& next)
{
    if (!m_writable)
    {
        Log::Error("Games service: not storing its state: " + m_path + " could not be read or moved aside");
        return false;
    }
    std::ostringstream out;
    out << kHeader << "\n";
    out << "signed-in\t" << (next.signedIn ? 1 : 0) << "\n";
    for (const auto& [id, percent] : next.achievements)
    {
        char buf[64];
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double, so progress survives save and load exactly: 33.3 is written as 33.3.
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, percent);
        out << "achievement\t" << id << "\t" << std::string(buf, ec == std::errc() ? ptr : buf) << "\n";
    }
    for (const auto& [id, best] : next.leaderboards)
    {
        out << "leaderboard\t" << id << "\t" << best.score;
        // Leaving the field out produces the three-field form, which Parse reads back as 0.
        if (best.setAtUtc != 0)
        {
            out << "\t" << FormatUtc(best.setAtUtc);
        }
        out << "\n";
    }
    std::string text = out.str();
    Status written = AtomicFile::Write(m_path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!written)
    {
        Log::Error("Games service: could not store its state, keeping the previous one: " + written.ErrorMessage());
        return false;
    }
    // Reached only after the write succeeded; the failure paths return with m_state untouched.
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
    // Commit is evaluated before Finish calls `done`, so a callback that queries the service
    // already sees the new state. The member is not touched afterwards, which also lets the
    // callback make further requests.
    Finish(done, Commit(next));
}

// Achievements and bests stay stored, and they remain readable while signed out; only new reports
// are refused.
bool LocalGamesService::SignOut()
{
    State next = m_state;
    next.signedIn = false;
    return Commit(next);
}

void LocalGamesService::ReportProgress(const std::string& achievementID, double percent, Completion done)
{
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!m_state.signedIn || !ValidID(achievementID) || !std::isfinite(percent) || percent < 0 || percent > 100)
    {
        Finish(done, false);
        return;
    }
    auto it = m_state.achievements.find(achievementID);
    // With 60 stored, a report of 40 or 60 succeeds without a write. A first report of 0 has no
    // entry yet and is stored.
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
    // A tie returns here too, so the earlier date is kept: posting 500 again does not renew when
    // 500 was reached.
    if (it != m_state.leaderboards.end() && it->second.score >= score)
    {
        Finish(done, true); // a leaderboard keeps the best
        return;
    }
    State next = m_state;
    next.leaderboards[leaderboardID] = Best{score, m_clock()};
    Finish(done, Commit(next));
}

void LocalGamesService::ShowLeaderboardUI()
{
    if (const ViewPresenter& presenter = *s_presenter)
    {
        presenter(*this, View::Leaderboards);
        return;
    }
    Log::Info("Games service: leaderboards (" + std::to_string(m_state.leaderboards.size()) + ")");
    for (const auto& [id, best] : m_state.leaderboards)
    {
        Log::Info("  " + Printable(id) + ": " + std::to_string(best.score) +
                  (best.setAtUtc != 0 ? " (" + FormatUtc(best.setAtUtc) + ")" : ""));
    }
}

void LocalGamesService::ShowAchievementsUI()
{
    if (const ViewPresenter& presenter = *s_presenter)
    {
        presenter(*this, View::Achievements);
        return;
    }
    Log::Info("Games service: achievements (" + std::to_string(m_state.achievements.size()) + ")");
    for (const auto& [id, percent] : m_state.achievements)
    {
        // The cast drops the fraction, so 99.9 is logged as 99% and does not look complete.
        Log::Info("  " + Printable(id) + ": " + std::to_string(int(percent)) + "%");
    }
}

// An empty result means nothing was stored for the id, which differs from a stored 0.
std::optional<double> LocalGamesService::AchievementProgress(const std::string& achievementID) const
{
    auto it = m_state.achievements.find(achievementID);
    return it == m_state.achievements.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<int64_t> LocalGamesService::BestScore(const std::string& leaderboardID) const
{
    auto it = m_state.leaderboards.find(leaderboardID);
    return it == m_state.leaderboards.end() ? std::nullopt : std::optional<int64_t>(it->second.score);
}

// Returns a copy, which stays valid when a later Commit replaces the map; references into
// Leaderboards() carry no such promise.
std::optional<LocalGamesService::Best> LocalGamesService::LeaderboardBest(const std::string& leaderboardID) const
{
    auto it = m_state.leaderboards.find(leaderboardID);
    return it == m_state.leaderboards.end() ? std::nullopt : std::optional<Best>(it->second);
}

} // namespace engine
