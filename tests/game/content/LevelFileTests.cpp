// Level files: a file with every element read completely, a table of broken files each giving
// its one message, warnings for unknown names, the level folder (sorted by id, broken files and
// repeated ids left out, a clear failure when nothing is readable) and the stroke text.
#include "game/content/LevelFileReader.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
const std::string kFixtures = std::string(SWARMLINE_SOURCE_DIR) + "/tests/game/content/levels";

/// A small good level whose body can be changed: `replace` swaps the first occurrence of `what`.
std::string Level(const std::string& what = "", const std::string& with = "")
{
    // The position of each child matters, because messages number them from 1: Start is entry 1,
    // End 2, Destination 3, Gate 4 and Route 5. The cases below rely on these numbers, so a new
    // element here shifts the expected texts. The route begins on the Start platform, it ends on
    // the End platform, and the destination at z 31 lies on the End platform too.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<Level id=\"1\">\n"
                       "  <Platform kind=\"Start\" x=\"0\" z=\"0\"/>\n"
                       "  <Platform kind=\"End\" x=\"0\" z=\"30\"/>\n"
                       "  <Destination x=\"0\" z=\"31\"/>\n"
                       "  <Gate type=\"Addition\" amount=\"5\" x=\"0\" z=\"15\"/>\n"
                       "  <Route> <P x=\"0\" z=\"0\"/> <P x=\"0\" z=\"30\"/> </Route>\n"
                       "</Level>\n";
    // An empty search text leaves the level as it is, which is how the tests get the good version.
    if (!what.empty())
    {
        // Text that is not found is recorded as a failure, and replace then throws
        // std::out_of_range for npos. A row whose search text no longer matches the level
        // therefore cannot pass unnoticed as an unchanged level.
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        text.replace(at, what.size(), with);
    }
    return text;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before a
// reader opens the file.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
} // namespace

TEST(LevelFile, AFileWithEveryElementIsReadCompletely)
{
    auto read = LevelFileReader::ReadFile(kFixtures + "/Complete.xml");
    // Stops the test on failure, since the value is taken from the result right after. The
    // reader's own message is printed to show what was wrong in the fixture.
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    const LevelDefinition& l = read.Value();
    EXPECT_TRUE(l.warnings.empty());
    EXPECT_EQ(l.id, 3);
    // Floats are compared exactly throughout this test, not within a tolerance. The reader must
    // therefore produce the same float as the literal, even for values such as 0.8f and 0.1f that
    // have no exact binary form.
    EXPECT_EQ(l.fov, 62.5f);
    EXPECT_EQ(l.theme, 2);
    EXPECT_EQ(l.start, (LevelPoint{0.5f, -1}));

    // List sizes are asserted before indexing, because reading past the end of a vector is
    // undefined.
    ASSERT_EQ(l.platforms.size(), 3u);
    EXPECT_EQ(l.platforms[0].kind, ConnectablePlatformType::Start);
    EXPECT_EQ(l.platforms[0].length, 6.0f);
    EXPECT_EQ(l.platforms[0].height, 2.0f);
    EXPECT_EQ(l.platforms[1].kind, ConnectablePlatformType::Checkpoint);
    EXPECT_EQ(l.platforms[1].rotation, 45.0f);
    EXPECT_EQ(l.platforms[1].height, 1.0f); // default
    EXPECT_EQ(l.platforms[2].kind, ConnectablePlatformType::End);
    EXPECT_EQ(l.destination.x, 1.0f);
    EXPECT_EQ(l.destination.z, 41.0f);
    EXPECT_EQ(l.destination.prefab, "BigRocket");

    ASSERT_EQ(l.gates.size(), 2u);
    EXPECT_EQ(l.gates[0].type, GateType::Addition);
    EXPECT_EQ(l.gates[0].amount, 10);
    EXPECT_EQ(l.gates[0].width, 5.0f);
    EXPECT_EQ(l.gates[1].type, GateType::Division);
    EXPECT_EQ(l.gates[1].width, 6.0f);
    EXPECT_EQ(l.gates[1].rotation, 15.0f);

    ASSERT_EQ(l.obstacles.size(), 2u);
    const ObstacleDefinition& o = l.obstacles[0];
    EXPECT_EQ(o.shape, ObstacleShape::Cylinder);
    EXPECT_EQ(o.y, 1.0f);
    EXPECT_EQ(o.sx, 6.0f);
    EXPECT_EQ(o.sz, 0.8f);
    EXPECT_EQ(o.rotation, 30.0f);
    // The manipulator settings are nested in the definition but are written as attributes of the
    // Obstacle element itself, as the cases with speed, moveStepCount and easeTypeFirstHalf in the
    // next test show.
    const TransformManipulatorSettings& m = o.manipulator;
    EXPECT_EQ(m._type, ManipulationType::OnTriggerRotate);
    EXPECT_EQ(m._axis, OnAxis::NZ);
    EXPECT_EQ(m._moveType, MoveType::Step);
    EXPECT_EQ(m._rotType, RotateType::HalfAndBack);
    EXPECT_EQ(m._speed, Speed::Fast);
    EXPECT_EQ(m._moveAmt, MoveAmount::Custom);
    EXPECT_EQ(m._rotAngle, -45.0f);
    EXPECT_EQ(m._startDelay, 0.5f);
    EXPECT_EQ(m._stepTime, 0.25f);
    EXPECT_EQ(m._stepWait, 0.1f);
    EXPECT_EQ(m._moveStepCount, 3);
    EXPECT_EQ(m._customMoveAmount, 4.5f);
    EXPECT_EQ(m._onTriggerChance, 40);
    EXPECT_EQ(m._onTriggerEaseType, engine::Ease::OutQuad);
    EXPECT_EQ(m.minRot, 10.0f);
    EXPECT_EQ(m.maxRot, 20.0f);
    EXPECT_EQ(m._easeTypeFirstHalf, engine::Ease::OutExpo);
    EXPECT_EQ(m._easeTypeSecondHalf, engine::Ease::Linear);
    // The second obstacle sets few attributes, so it pins what the reader fills in when they are
    // absent: a box that does not move, 1.5 high, with y at 0.75, half that height.
    const ObstacleDefinition& plain = l.obstacles[1]; // defaults
    EXPECT_EQ(plain.shape, ObstacleShape::Box);
    EXPECT_EQ(plain.y, 0.75f);
    EXPECT_EQ(plain.sy, 1.5f);
    EXPECT_EQ(plain.manipulator._type, ManipulationType::Static);

    // Single pickups, rows and generators are three different elements, and each kind goes into a
    // list of its own.
    ASSERT_EQ(l.pickups.size(), 1u);
    EXPECT_EQ(l.pickups[0].type, PickupType::Cash);
    EXPECT_EQ(l.pickups[0].amount, 5);
    EXPECT_EQ(l.pickups[0].y, 1.0f);
    EXPECT_TRUE(l.pickups[0].text);
    ASSERT_EQ(l.pickupRows.size(), 1u);
    const PickupRowDefinition& row = l.pickupRows[0];
    EXPECT_EQ(row.type, PickupType::Gem);
    EXPECT_EQ(row.amount, 2);
    EXPECT_EQ(row.countInLayer, 4);
    EXPECT_EQ(row.layers, 2);
    EXPECT_EQ(row.verticalGap, 0.5f);
    EXPECT_EQ(row.onlyAfterLevel, 1);
    EXPECT_EQ(row.points, (std::vector<LevelPoint>{{-2, 8}, {2, 8}}));
    ASSERT_EQ(l.pickupGenerators.size(), 1u);
    const PickupGeneratorDefinition& g = l.pickupGenerators[0];
    EXPECT_EQ(g.minCount, 2);
    EXPECT_EQ(g.maxCount, 4);
    EXPECT_EQ(g.amount, PickupAmount::Big);
    EXPECT_EQ(g.probability, 75);
    EXPECT_EQ(g.x, 1.0f);
    ASSERT_EQ(l.letters.size(), 1u);
    EXPECT_EQ(l.letters[0].letter, 'B');
    // The tutorial and the route share their middle point and differ at the ends, (0, 0) and (0,
    // 40) against (0, 2) and (0, 38), so a mix-up of the two lists would show.
    EXPECT_EQ(l.tutorial, (std::vector<LevelPoint>{{0, 0}, {-4, 20}, {0, 40}}));
    EXPECT_EQ(l.route, (std::vector<LevelPoint>{{0, 2}, {-4, 20}, {0, 38}}));
}

TEST(LevelFile, EachBrokenFileGivesOneMessageNamingTheFileTheElementAndTheAttribute)
{
    struct Case
    {
        std::string what, with; // the change to the good level
        std::string message;    // what the message says after "bad.xml: "
    };
    // Each row makes one change to the good level. Elements put in front of Route become entry 5.
    // The value 1e40 is refused because it does not fit a float, whose largest value is about
    // 3.4e38. Checks on the level as a whole, such as the number of Start platforms or a missing
    // Route, have no entry number. With an empty Route ahead of the good one, the expected message
    // is about the second Route, not about the first having too few points, so the repeat is
    // noticed first.
    const std::vector<Case> cases = {
        {"<Level id=\"1\">", "<Level>", "<Level>: missing attribute \"id\""},
        {"id=\"1\"", "id=\"one\"", "<Level>: attribute \"id\" = \"one\" is not a whole number"},
        {"id=\"1\"", "id=\"0\"", "<Level>: attribute \"id\" = \"0\" is below 1"},
        {"id=\"1\"", "id=\"1\" fov=\"wide\"", "<Level>: attribute \"fov\" = \"wide\" is not a number"},
        {"id=\"1\"", "id=\"1\" theme=\"-2\"", "<Level>: attribute \"theme\" = \"-2\" is below -1"},
        {"kind=\"Start\"", "kind=\"Begin\"",
         "<Platform> (entry 1): attribute \"kind\" = \"Begin\" is not one of Start, Checkpoint, End"},
        {"kind=\"End\" x=\"0\"", "kind=\"End\" width=\"0\" x=\"0\"",
         "<Platform> (entry 2): attribute \"width\" = \"0\" is not above 0"},
        {"type=\"Addition\" amount=\"5\"", "type=\"Addition\"", "<Gate> (entry 4): missing attribute \"amount\""},
        {"type=\"Addition\"", "type=\"Plus\"",
         "<Gate> (entry 4): attribute \"type\" = \"Plus\" is not one of Addition, Multiplication, Subtraction, "
         "Division"},
        {"type=\"Addition\" amount=\"5\"", "type=\"Division\" amount=\"0\"",
         "<Gate> (entry 4): attribute \"amount\" = \"0\" divides by 0"},
        {"amount=\"5\"", "amount=\"-5\"", "<Gate> (entry 4): attribute \"amount\" = \"-5\" is negative"},
        {"x=\"0\" z=\"15\"", "x=\"0\" z=\"1e40\"", "<Gate> (entry 4): attribute \"z\" = \"1e40\" is not a number"},
        {"<Route>", "<Obstacle shape=\"box\" speed=\"Slow\"/><Route>",
         "<Obstacle> (entry 5): attribute \"speed\" = \"Slow\" is not one of Low, Medium, Fast"},
        {"<Route>", "<Obstacle shape=\"sphere\"/><Route>",
         "<Obstacle> (entry 5): attribute \"shape\" = \"sphere\" is not one of box, cylinder"},
        {"<Route>", "<Obstacle shape=\"box\" easeTypeFirstHalf=\"Wobbly\"/><Route>",
         "<Obstacle> (entry 5): attribute \"easeTypeFirstHalf\" = \"Wobbly\" is not one of Linear, InSine"},
        {"<Route>", "<Obstacle shape=\"box\" moveStepCount=\"0\"/><Route>",
         "<Obstacle> (entry 5): attribute \"moveStepCount\" = \"0\" is below 1"},
        {"<Route>", "<Pickup type=\"Ruby\"/><Route>",
         "<Pickup> (entry 5): attribute \"type\" = \"Ruby\" is not one of Gem, Cash, Alphabet, Boost"},
        {"<Route>", "<Pickup type=\"Cash\" text=\"yes\"/><Route>",
         "<Pickup> (entry 5): attribute \"text\" = \"yes\" is not true or false"},
        {"<Route>", "<PickupRow type=\"Gem\"><P x=\"0\" z=\"4\"/></PickupRow><Route>",
         "<PickupRow> (entry 5): has 1 <P> points; a row's spline needs at least 2"},
        {"<Route>", "<PickupGenerator type=\"Gem\" minCount=\"3\" maxCount=\"2\"/><Route>",
         "<PickupGenerator> (entry 5): attribute \"maxCount\" = \"2\" is below minCount"},
        {"<Route>", "<PickupGenerator type=\"Gem\" amount=\"Huge\"/><Route>",
         "<PickupGenerator> (entry 5): attribute \"amount\" = \"Huge\" is not one of Small, Big"},
        {"<Route>", "<Letter char=\"ab\"/><Route>",
         "<Letter> (entry 5): attribute \"char\" = \"ab\" is not one capital letter"},
        {"<P x=\"0\" z=\"30\"/>", "<P x=\"0\"/>", "<Route> (entry 5), <P> (point 2): missing attribute \"z\""},
        {"<Platform kind=\"End\"", "<Platform kind=\"Start\"",
         "<Platform> attribute \"kind\": the level has 2 Start platforms; it needs exactly one"},
        {"<Platform kind=\"Start\" x=\"0\" z=\"0\"/>", "",
         "<Platform> attribute \"kind\": the level has 0 Start platforms; it needs exactly one"},
        {"<Destination x=\"0\" z=\"31\"/>", "", "<Destination> is missing"},
        {"<Destination x=\"0\" z=\"31\"/>", "<Destination x=\"0\"/>",
         "<Destination> (entry 3): missing attribute \"z\""},
        {"<Destination x=\"0\" z=\"31\"/>", "<Destination x=\"0\" z=\"20\"/>",
         "<Destination> (entry 3): attributes \"x\", \"z\" (0, 20) are not on the End platform"},
        {"<Route> <P x=\"0\" z=\"0\"/> <P x=\"0\" z=\"30\"/> </Route>", "", "<Route> is missing"},
        {"<Route> <P x=\"0\" z=\"0\"/>", "<Route> <P x=\"0\" z=\"-9\"/>",
         "<Route> (entry 5), <P> (point 1): attributes \"x\", \"z\" (0, -9) are not on the Start platform"},
        {"<P x=\"0\" z=\"30\"/>", "<P x=\"6\" z=\"30\"/>",
         "<Route> (entry 5), <P> (point 2): attributes \"x\", \"z\" (6, 30) are not on the End platform"},
        {"<Route> <P x=\"0\" z=\"0\"/> <P x=\"0\" z=\"30\"/> </Route>", "<Route> <P x=\"0\" z=\"0\"/> </Route>",
         "<Route> (entry 5): has 1 <P> points; it needs at least 2"},
        {"<Route>", "<Route></Route><Route>", "<Route> (entry 6): a second <Route> (the first is <Route> (entry 5))"},
        {"<Level id=\"1\">", "<Level id=\"1\"><Start x=\"0\" z=\"20\"/>",
         "<Start> attributes \"x\", \"z\" (0, 20) are not on the Start platform"},
        {"</Level>", "", "XML"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "", "no root element after the XML declaration"},
    };
    for (const Case& c : cases)
    {
        // Parse takes the text and a name used in messages, so these cases need no file on disk.
        auto read = LevelFileReader::Parse(Level(c.what, c.with), "bad.xml");
        ASSERT_FALSE(read.Ok()) << c.message;
        // Searching backwards from position 0 can match at the start alone, so this checks that
        // the message begins with the file name.
        EXPECT_EQ(read.ErrorMessage().rfind("bad.xml", 0), 0u) << read.ErrorMessage();
        // Looks for a part of the message, because some rows give just a fragment: for the missing
        // end tag it is enough that the text mentions XML.
        EXPECT_NE(read.ErrorMessage().find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << read.ErrorMessage();
        // One message stays on one line, so that a list of several can be printed with one line
        // per file.
        EXPECT_EQ(read.ErrorMessage().find('\n'), std::string::npos) << read.ErrorMessage();
    }
    // A well-formed file of another kind must be refused for its root element, not for the first
    // attribute or child that does not fit.
    auto upgrades = LevelFileReader::ReadFile(std::string(SWARMLINE_SOURCE_DIR) + "/assets/tuning/Upgrades.xml");
    ASSERT_FALSE(upgrades.Ok());
    EXPECT_NE(
        upgrades.ErrorMessage().find("Upgrades.xml: the root element is <Upgrades>; a level file's root is <Level>"),
        std::string::npos);
    // The untouched level is good, a rotated platform counts its own corners, and an edge counts.
    EXPECT_TRUE(LevelFileReader::Parse(Level(), "good.xml").Ok());
    // The last route point is moved to 4 away from the centre of the End platform in both x and z,
    // which is still on it. The failing row above uses x = 6, which is off it.
    EXPECT_TRUE(LevelFileReader::Parse(Level("<P x=\"0\" z=\"30\"/>", "<P x=\"4\" z=\"34\"/>"), "edge.xml").Ok());
    // Width 2, length 10, turned by 90 degrees. The half length of 5 now lies along x and the half
    // width of 1 along z, so (4.5, 0) is inside and (0, 4.5) is outside. Without the rotation both
    // answers would be swapped.
    PlatformDefinition turned{ConnectablePlatformType::End, 0, 0, 2, 10, 1, 90};
    EXPECT_TRUE(turned.Contains({4.5f, 0}));
    EXPECT_FALSE(turned.Contains({0, 4.5f}));
}

TEST(LevelFile, UnknownNamesAreWarnedAboutAndIgnored)
{
    // Both additions go in front of Route, so the gate is entry 5 and the cloud entry 6. An
    // element that is ignored still takes up a number, which keeps the numbers true to the file.
    auto read = LevelFileReader::Parse(
        Level("<Route>", "<Gate type=\"Addition\" amount=\"1\" colour=\"red\"/><Cloud/><Route>"), "warn.xml");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    const std::vector<std::string>& w = read.Value().warnings;
    ASSERT_EQ(w.size(), 2u);
    // The whole text is compared here, not a part of it, and the warnings come in file order.
    EXPECT_EQ(w[0], "warn.xml: <Gate> (entry 5): unknown attribute \"colour\" ignored");
    EXPECT_EQ(w[1], "warn.xml: <Cloud> (entry 6): unknown element ignored");
}

TEST(LevelFile, TheFolderIsSortedByIdAndLeavesOutBrokenFilesAndRepeatedIds)
{
    testing_support::TempDir dir;
    const std::string d = dir.Path();
    // The file names sort in the opposite order to the ids: the file with id 3 comes before the
    // one with id 1. The order of the result can therefore not come from the names.
    Write(d + "/a_third.xml", Level("id=\"1\"", "id=\"3\""));
    Write(d + "/b_first.xml", Level());
    Write(d + "/c_broken.xml", Level("amount=\"5\"", "amount=\"five\""));
    // Same id as a_third.xml, but otherwise a good level, so it is left out for the repeated id
    // alone.
    Write(d + "/d_again.xml", Level("id=\"1\"", "id=\"3\""));
    // Has no .xml ending, so it counts neither as a level nor as an error.
    Write(d + "/notes.txt", "not a level");
    auto read = LevelFileReader::ReadLevelFolder(d);
    // Broken files do not fail the folder as long as a level can be read; they are reported in the
    // errors of the result.
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    const LevelFolder& f = read.Value();
    ASSERT_EQ(f.levels.size(), 2u);
    EXPECT_EQ(f.levels[0].id, 1);
    EXPECT_EQ(f.levels[1].id, 3);
    EXPECT_EQ(f.levels[1].file, d + "/a_third.xml"); // the first file (by name) with the id wins
    // Two errors, in the order of the file names: the broken amount and then the repeated id. The
    // second message names both files, so it is clear which one was kept.
    ASSERT_EQ(f.errors.size(), 2u);
    EXPECT_NE(f.errors[0].find("c_broken.xml: <Gate> (entry 4): attribute \"amount\" = \"five\""), std::string::npos);
    EXPECT_NE(f.errors[0].find("the level is left out"), std::string::npos);
    EXPECT_NE(f.errors[1].find("d_again.xml: <Level> attribute \"id\" = \"3\" is also the id of " + d + "/a_third.xml"),
              std::string::npos);

    testing_support::TempDir brokenOnly;
    // The only file is cut off inside its first tag, so the folder has an .xml file but no level.
    Write(brokenOnly.Path() + "/x.xml", "<Level");
    auto none = LevelFileReader::ReadLevelFolder(brokenOnly.Path());
    ASSERT_FALSE(none.Ok());
    // The failure tells how many .xml files were found, which separates a folder of broken files
    // from an empty one. The message of the file itself follows on a new line.
    EXPECT_NE(none.ErrorMessage().find(": no readable level file (1 .xml files found)"), std::string::npos);
    EXPECT_NE(none.ErrorMessage().find("\n" + brokenOnly.Path() + "/x.xml"), std::string::npos);
    // A folder that does not exist gives a different message from one without readable levels.
    auto missing = LevelFileReader::ReadLevelFolder(d + "/nope");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ErrorMessage().find("the level folder cannot be read"), std::string::npos);
}

TEST(LevelFile, StrokeText)
{
    // Spaces around numbers and separators are ignored, and a single semicolon at the end does not
    // start another point, so this text has three points.
    auto good = LevelFileReader::ParseStroke(" 0,0 ; -4.5, 20;0,40;");
    ASSERT_TRUE(good.Ok()) << good.ErrorMessage();
    EXPECT_EQ(good.Value(), (std::vector<LevelPoint>{{0, 0}, {-4.5f, 20}, {0, 40}}));
    // Points are numbered from 1. An empty part between two semicolons is an error, unlike the one
    // after a closing semicolon. Too few or too many numbers in a point are refused, and so is
    // inf, which common number parsers accept.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"", "--stroke: empty"},
        {"0,0", "--stroke: 1 point; a stroke needs at least 2"},
        {"0,0;4", "--stroke: point 2 \"4\" is not \"x,z\""},
        {"0,0;;4,4", "--stroke: point 2 \"\" is not \"x,z\""},
        {"0,0;a,4", "--stroke: point 2 \"a,4\""},
        {"0,0;1,2,3", "--stroke: point 2 \"1,2,3\""},
        {"0,0;inf,3", "--stroke: point 2 \"inf,3\""},
    };
    for (const auto& [text, message] : bad)
    {
        auto read = LevelFileReader::ParseStroke(text);
        ASSERT_FALSE(read.Ok()) << text;
        // The table holds just the start of some messages, so they are searched for instead of
        // compared whole.
        EXPECT_NE(read.ErrorMessage().find(message), std::string::npos) << read.ErrorMessage();
    }
}
