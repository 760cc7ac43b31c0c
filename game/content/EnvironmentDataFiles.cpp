/*
 * Turns the text of a data file into level maps or obstacle lists. Both readers parse through
 * ParseDataFile, walk the root's child elements as levels, and gather each level in a local list
 * that is stored only when the whole level has been read. Faults end the read through errors,
 * while unknown attributes only add warnings. The two differ on a repeated level id: a level map
 * is replaced, an obstacle list grows.
 */
#include "game/content/EnvironmentDataFiles.h"

#include "game/content/XMLEncrypter.h"

using engine::XmlDocument;
using engine::XmlElement;

namespace
{

/// Parses `text` and decrypts it when its root holds only a text block (an encrypted file). A
/// root holding one element is a plain file with a single entry and is read as it stands.
engine::Result<XmlDocument> ParseDataFile(std::string_view text, const std::string& name)
{
    auto doc = DataFileReader::Parse(text, name);
    if (!doc)
    {
        return doc;
    }
    XmlElement root = doc.Value().Root();
    if (root.ChildNodeCount() == 1 && root.ChildElements().empty())
    {
        // The decryption works on the parsed document itself, so the document returned below is
        // the one the readers walk, encrypted or not.
        engine::Status decrypted = XMLEncrypter::CheckForEncryption(doc.Value());
        if (!decrypted)
        {
            return engine::Error{name + ": the root holds one text block that does not decrypt (" +
                                 decrypted.ErrorMessage() + ")"};
        }
    }
    return doc;
}

void Warn(DataFileMessages& messages, const std::vector<std::string>& warnings)
{
    messages.warnings.insert(messages.warnings.end(), warnings.begin(), warnings.end());
}

} // namespace

// The maps are cleared before parsing, so a file that does not parse leaves them empty.
DataFileMessages EnvironmentDataFiles::ReadLevelMaps(std::string_view text, const std::string& name,
                                                     std::map<std::int32_t, LevelMap>& maps)
{
    DataFileMessages messages;
    maps.clear();
    auto doc = ParseDataFile(text, name);
    if (!doc)
    {
        messages.errors.push_back(doc.ErrorMessage());
        return messages;
    }
    for (const XmlElement& level : doc.Value().Root().ChildElements())
    {
        ElementReader entry(DataFileReader::Where(doc.Value(), level), level);
        auto id = entry.Int("id");
        if (!id)
        {
            messages.errors.push_back(id.ErrorMessage() + "; the levels after it are not read");
            return messages;
        }
        Warn(messages, entry.UnknownAttributes({"id"}));
        std::vector<PlatformPrefabData> platforms;
        for (const XmlElement& placement : level.ChildElements())
        {
            // The number in a message counts platforms already listed, not elements: after a first
            // placement with count 3, the second one is called 4.
            ElementReader p(entry.Where() + " <" + placement.Name() + "> " + std::to_string(platforms.size() + 1),
                            placement);
            auto count = p.Int("count", 1);
            auto type = p.Enum("type", PlatformType::Normal,
                               {{"Normal", PlatformType::Normal},
                                {"Obstacle", PlatformType::Obstacle},
                                {"Finish", PlatformType::Finish}});
            // Both attributes are read before the test; when both are wrong, only the count is
            // reported.
            if (!count || !type)
            {
                messages.errors.push_back((!count ? count.ErrorMessage() : type.ErrorMessage()) +
                                          "; this level and the ones after it are not read");
                return messages;
            }
            Warn(messages, p.UnknownAttributes({"id", "count", "type"}));
            // One placement becomes count equal entries. A count of zero or less adds none, and
            // the level is still stored.
            for (std::int32_t i = 0; i < count.Value(); ++i)
            {
                platforms.push_back({p.String("id", ""), type.Value()});
            }
        }
        LevelMap& map = maps[id.Value()]; // a repeated id keeps its map object and gets the new list
        map.platforms = std::move(platforms);
    }
    return messages;
}

// Unlike ReadLevelMaps, nothing is cleared, so reading the same file twice lists its obstacles
// twice.
DataFileMessages EnvironmentDataFiles::ReadObstacles(std::string_view text, const std::string& name,
                                                     ObstacleLists& lists)
{
    DataFileMessages messages;
    auto doc = ParseDataFile(text, name);
    if (!doc)
    {
        messages.errors.push_back(doc.ErrorMessage());
        return messages;
    }
    for (const XmlElement& level : doc.Value().Root().ChildElements())
    {
        ElementReader entry(DataFileReader::Where(doc.Value(), level), level);
        auto id = entry.Int("id");
        if (!id)
        {
            messages.errors.push_back(id.ErrorMessage() + "; the levels after it are not read");
            return messages;
        }
        Warn(messages, entry.UnknownAttributes({"id"}));
        std::vector<std::string> taken;
        int n = 0;
        for (const XmlElement& obstacle : level.ChildElements())
        {
            // The number counts every obstacle element, including those left out because of their
            // cohort.
            ElementReader o(entry.Where() + " <" + obstacle.Name() + "> " + std::to_string(++n), obstacle);
            auto obstacleName = o.String("name");
            if (!obstacleName)
            {
                messages.errors.push_back(obstacleName.ErrorMessage() +
                                          "; this level and the ones after it are not read");
                return messages;
            }
            Warn(messages, o.UnknownAttributes({"name", "cohort"}));
            if (o.String("cohort", "").empty())
            {
                taken.push_back(obstacleName.Take());
            }
        }
        // The lookup creates the level's entry even when no obstacle was taken, so a level that
        // was read can be told from one that was not.
        std::vector<std::string>& list = lists.ObstaclesForLevelDict[id.Value()];
        list.insert(list.end(), taken.begin(), taken.end());
        lists.AllObstaclesList.insert(lists.AllObstaclesList.end(), taken.begin(), taken.end());
    }
    return messages;
}
