/*
 * Turns level XML text into a checked LevelDefinition, reads a folder of such files, and parses a
 * stroke given as text. Parse reads the root's attributes, then takes the child elements in file
 * order; each goes through a Fields object that copies attributes over the struct's defaults and
 * remembers only the first fault. Faults end the parse of that level, while unknown attributes and
 * elements merely become warnings. Rules that span several elements are checked last, by
 * CheckDesign, once the whole file has been read. The folder reader builds on this: a bad file
 * costs only its own level, and the call fails only when the folder cannot be read or no level is
 * left.
 */
#include "game/content/LevelFileReader.h"

#include "game/framework/DataFileReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>

using engine::Error;
using engine::Result;
using engine::Status;
using engine::XmlElement;

// Works by turning the point instead of the rectangle: after the inverse rotation the test is a
// plain comparison with half the width and half the length. For width 8, length 20 and rotation
// 90, a point 9 to the right of the centre gets localX 0 and localZ 9, which is within 10, so it
// is on the platform; unrotated, the same point would fail against the half width of 4.
bool PlatformDefinition::Contains(LevelPoint p) const
{
    // Into the platform's own frame: undo its rotation about y (+90° turns +z towards +x).
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float dx = p.x - x;
    const float dz = p.z - z;
    const float localX = dx * std::cos(radians) - dz * std::sin(radians);
    const float localZ = dx * std::sin(radians) + dz * std::cos(radians);
    // The slack also absorbs the rounding of the sine and cosine, which could otherwise push an
    // edge point of a rotated platform just outside.
    constexpr float kEdge = 1e-3f; // a point drawn on the edge counts as on the platform
    return std::abs(localX) <= width * 0.5f + kEdge && std::abs(localZ) <= length * 0.5f + kEdge;
}

// The result points into `platforms`, so adding a platform afterwards can leave it dangling. With
// several platforms of the kind, the earliest in the vector is returned.
const PlatformDefinition* LevelDefinition::FindPlatform(ConnectablePlatformType kind) const
{
    auto it = std::find_if(platforms.begin(), platforms.end(),
                           [kind](const PlatformDefinition& p) { return p.kind == kind; });
    return it == platforms.end() ? nullptr : &*it;
}

namespace
{
// Passing one of these by value copies only a view of the table, not its entries. The entries live
// as long as the list object they were written for, which is why the tables below are constants at
// namespace scope and not temporaries.
template <class E> using Names = std::initializer_list<std::pair<std::string_view, E>>;

// The strings in these tables are the spellings used in the level files. Changing one changes the
// file format, so existing levels using the old spelling would no longer match it.
const Names<ConnectablePlatformType> kPlatformKinds{{"Start", ConnectablePlatformType::Start},
                                                    {"Checkpoint", ConnectablePlatformType::Checkpoint},
                                                    {"End", ConnectablePlatformType::End}};
const Names<GateType> kGateTypes{{"Addition", GateType::Addition},
                                 {"Multiplication", GateType::Multiplication},
                                 {"Subtraction", GateType::Subtraction},
                                 {"Division", GateType::Division}};
const Names<ObstacleShape> kShapes{{"box", ObstacleShape::Box}, {"cylinder", ObstacleShape::Cylinder}};
const Names<PickupType> kPickupTypes{{"Gem", PickupType::Gem},
                                     {"Cash", PickupType::Cash},
                                     {"Alphabet", PickupType::Alphabet},
                                     {"Boost", PickupType::Boost}};
const Names<PickupAmount> kPickupAmounts{{"Small", PickupAmount::Small}, {"Big", PickupAmount::Big}};
const Names<ManipulationType> kManipulationTypes{{"Static", ManipulationType::Static},
                                                 {"Move", ManipulationType::Move},
                                                 {"Rotate", ManipulationType::Rotate},
                                                 {"OnTriggerMove", ManipulationType::OnTriggerMove},
                                                 {"OnTriggerRotate", ManipulationType::OnTriggerRotate},
                                                 {"OnTriggerFreeFall", ManipulationType::OnTriggerFreeFall}};
const Names<OnAxis> kAxes{{"X", OnAxis::X},   {"Y", OnAxis::Y},   {"Z", OnAxis::Z},
                          {"NX", OnAxis::NX}, {"NY", OnAxis::NY}, {"NZ", OnAxis::NZ}};
const Names<MoveType> kMoveTypes{{"Sin", MoveType::Sin},
                                 {"SuddenInSlowBack", MoveType::SuddenInSlowBack},
                                 {"Step", MoveType::Step},
                                 {"Once", MoveType::Once},
                                 {"Normal", MoveType::Normal}};
const Names<RotateType> kRotateTypes{{"Normal", RotateType::Normal},
                                     {"HalfAndBack", RotateType::HalfAndBack},
                                     {"Step", RotateType::Step},
                                     {"Once", RotateType::Once},
                                     {"RandomSpeed", RotateType::RandomSpeed}};
const Names<Speed> kSpeeds{{"Low", Speed::Low}, {"Medium", Speed::Medium}, {"Fast", Speed::Fast}};
const Names<MoveAmount> kMoveAmounts{{"Small", MoveAmount::Small},
                                     {"Medium", MoveAmount::Medium},
                                     {"Large", MoveAmount::Large},
                                     {"Custom", MoveAmount::Custom}};

/// Reads the attributes of one element into fields, keeping the first fault and the names it read
/// (everything else is an unknown attribute).
class Fields
{
public:
    // One Fields serves one element: the fault and the list of known names build up over its
    // lifetime, so reusing it for another element would mix the two.
    explicit Fields(ElementReader reader) : m_r(std::move(reader)) {}

    const ElementReader& Reader() const { return m_r; }

    /// Optional: `out` keeps its default when the attribute is absent.
    void Float(const char* name, float& out) { Take(name, m_r.Float(name, out), out); }
    // The Required variants hand the reader no fallback, so a missing attribute comes back as a
    // failed result and becomes the fault.
    void RequiredFloat(const char* name, float& out) { Take(name, m_r.Float(name), out); }
    void Int(const char* name, int& out) { Take(name, m_r.Int(name, out), out); }
    void RequiredInt(const char* name, int& out) { Take(name, m_r.Int(name), out); }
    void Bool(const char* name, bool& out) { Take(name, m_r.Bool(name, out), out); }
    void RequiredString(const char* name, std::string& out) { Take(name, m_r.String(name), out); }
    // Bypasses Take because this read yields a plain string and not a Result, so it cannot raise a
    // fault. Rules such as "not empty" need a separate Check.
    void String(const char* name, std::string& out)
    {
        m_known.push_back(name);
        out = m_r.String(name, out);
    }
    // E is deduced from both `out` and the table, so a table for the wrong enum does not compile.
    template <class E> void Enum(const char* name, E& out, Names<E> names)
    {
        Take(name, m_r.Enum(name, out, names), out);
    }
    template <class E> void RequiredEnum(const char* name, E& out, Names<E> names)
    {
        Take(name, m_r.Enum(name, names), out);
    }
    // Follows the same rules as Take, written out here because the text is parsed by the engine
    // and not by the element reader: the name is noted first, then an earlier fault or an absent
    // attribute leaves `out` alone.
    void Ease(const char* name, engine::Ease& out)
    {
        m_known.push_back(name);
        std::optional<std::string> text = m_r.Element().Attribute(name);
        if (m_fault || !text)
        {
            return;
        }
        if (!engine::ParseEase(*text, out))
        {
            std::string known;
            // The list of accepted names is built from the enum itself, so the message follows the
            // engine's easing set; this needs the values to run from 0 up to Count without gaps.
            for (int e = 0; e < static_cast<int>(engine::Ease::Count); ++e)
            {
                known += (known.empty() ? "" : ", ") + std::string(engine::EaseName(static_cast<engine::Ease>(e)));
            }
            m_fault = m_r.Fault(name, *text, "is not one of " + known);
        }
    }
    /// A rule on a value read: when `ok` is false, the fault names the attribute and its text.
    void Check(bool ok, const char* name, std::string_view rule)
    {
        // An earlier fault wins. When a value could not be read, its field still holds the default
        // and a rule tested on it would say nothing about the file, so the read error is the one
        // kept.
        if (!m_fault && !ok)
        {
            m_fault = m_r.Fault(name, m_r.String(name, ""), rule);
        }
    }
    /// The first fault, if any.
    const std::optional<Error>& Fault() const { return m_fault; }
    /// Warnings for the attributes nobody asked for.
    std::vector<std::string> Unknown() const { return m_r.UnknownAttributes(m_known); }

private:
    // Common path of the typed reads. The caller has already evaluated the read, with the field's
    // current value as fallback where the attribute is optional; this step decides whether the
    // result may reach `out`. After the first fault no later value is stored through here.
    template <class T> void Take(const char* name, Result<T> r, T& out)
    {
        // Recorded before any early return, so an attribute that was asked for is not also
        // reported as unknown.
        m_known.push_back(name);
        if (m_fault)
        {
            return;
        }
        if (!r)
        {
            // Only the message is carried over, since the fault must fit one type whatever T the
            // result has.
            m_fault = Error{r.ErrorMessage()};
            return;
        }
        out = r.Value();
    }

    ElementReader m_r;
    // Holds views, not copies: the names passed in must outlive this object. The callers here pass
    // string literals, which do.
    std::vector<std::string_view> m_known;
    std::optional<Error> m_fault;
};

void ReadPlatform(Fields& f, PlatformDefinition& p)
{
    f.RequiredEnum("kind", p.kind, kPlatformKinds);
    f.Float("x", p.x);
    f.Float("z", p.z);
    f.Float("width", p.width);
    f.Float("length", p.length);
    f.Float("height", p.height);
    f.Float("rotation", p.rotation);
    // The checks run on the final value, whether it came from the file or from the default. A zero
    // or negative size would also make the half extents in Contains meaningless.
    f.Check(p.width > 0, "width", "is not above 0");
    f.Check(p.length > 0, "length", "is not above 0");
    f.Check(p.height > 0, "height", "is not above 0");
}

void ReadGate(Fields& f, GateDefinition& g)
{
    f.RequiredEnum("type", g.type, kGateTypes);
    f.RequiredInt("amount", g.amount);
    f.Float("x", g.x);
    f.Float("z", g.z);
    f.Float("width", g.width);
    f.Float("rotation", g.rotation);
    f.Check(g.amount >= 0, "amount", "is negative (the gate's type gives the sign)");
    // Zero is refused for Division only; the other gate types accept an amount of 0. If the type
    // itself failed to read, that fault is already set and this check adds nothing.
    f.Check(g.type != GateType::Division || g.amount >= 1, "amount", "divides by 0 (a Division gate needs 1 or more)");
    f.Check(g.width > 0, "width", "is not above 0");
}

void ReadObstacle(Fields& f, ObstacleDefinition& o)
{
    f.RequiredEnum("shape", o.shape, kShapes);
    f.Float("x", o.x);
    f.Float("y", o.y);
    f.Float("z", o.z);
    f.Float("sx", o.sx);
    f.Float("sy", o.sy);
    f.Float("sz", o.sz);
    f.Float("rotation", o.rotation);
    f.Bool("stretch", o.stretch);
    f.Check(o.sx > 0, "sx", "is not above 0");
    f.Check(o.sy > 0, "sy", "is not above 0");
    f.Check(o.sz > 0, "sz", "is not above 0");
    // The movement settings are attributes of the obstacle element itself, not of a child. Here
    // "type" therefore means the kind of movement, while the obstacle's form is given by "shape".
    TransformManipulatorSettings& m = o.manipulator;
    f.Enum("type", m._type, kManipulationTypes);
    f.Enum("axis", m._axis, kAxes);
    f.Enum("moveType", m._moveType, kMoveTypes);
    f.Enum("rotType", m._rotType, kRotateTypes);
    f.Enum("speed", m._speed, kSpeeds);
    f.Enum("moveAmt", m._moveAmt, kMoveAmounts);
    f.Float("rotAngle", m._rotAngle);
    f.Float("startDelay", m._startDelay);
    f.Float("stepTime", m._stepTime);
    f.Float("stepWait", m._stepWait);
    f.Int("moveStepCount", m._moveStepCount);
    f.Float("customMoveAmount", m._customMoveAmount);
    f.Int("onTriggerChance", m._onTriggerChance);
    f.Ease("onTriggerEaseType", m._onTriggerEaseType);
    f.Float("minRot", m.minRot);
    f.Float("maxRot", m.maxRot);
    f.Ease("easeTypeFirstHalf", m._easeTypeFirstHalf);
    f.Ease("easeTypeSecondHalf", m._easeTypeSecondHalf);
    // These rules hold whatever movement type is chosen: a Static obstacle with stepTime="0" is
    // refused as well.
    f.Check(m._startDelay >= 0, "startDelay", "is negative");
    f.Check(m._stepTime > 0, "stepTime", "is not above 0");
    f.Check(m._stepWait >= 0, "stepWait", "is negative");
    f.Check(m._moveStepCount >= 1, "moveStepCount", "is below 1 (a step move needs at least one step)");
    f.Check(m._onTriggerChance >= 0 && m._onTriggerChance <= 100, "onTriggerChance", "is not a percentage 0 to 100");
    // Compares the final pair, so giving only minRot can break the rule when it lies above the
    // default maxRot. The fault then names maxRot although the file does not contain it.
    f.Check(m.minRot <= m.maxRot, "maxRot", "is below minRot");
}

void ReadPickup(Fields& f, PickupDefinition& p)
{
    f.RequiredEnum("type", p.type, kPickupTypes);
    f.Int("amount", p.amount);
    f.Float("x", p.x);
    f.Float("y", p.y);
    f.Float("z", p.z);
    f.Bool("text", p.text);
    f.Check(p.amount >= 0, "amount", "is negative");
}

void ReadPickupRow(Fields& f, PickupRowDefinition& r)
{
    f.RequiredEnum("type", r.type, kPickupTypes);
    f.Int("amount", r.amount);
    f.Int("countInLayer", r.countInLayer);
    f.Int("layers", r.layers);
    f.Float("verticalGap", r.verticalGap);
    f.Int("onlyAfterLevel", r.onlyAfterLevel);
    f.Check(r.amount >= 0, "amount", "is negative");
    f.Check(r.countInLayer >= 1, "countInLayer", "is below 1");
    f.Check(r.layers >= 1, "layers", "is below 1");
}

void ReadPickupGenerator(Fields& f, PickupGeneratorDefinition& g)
{
    f.RequiredEnum("type", g.type, kPickupTypes);
    f.Int("minCount", g.minCount);
    // Lifts the default before maxCount is read, so minCount="3" alone means exactly 3 and not a
    // range of 3 to 1. The order matters: raising it after the read would hide a maxCount written
    // too small, which the check below is meant to report.
    g.maxCount = std::max(g.maxCount, g.minCount);
    f.Int("maxCount", g.maxCount);
    f.Enum("amount", g.amount, kPickupAmounts);
    f.Int("probability", g.probability);
    f.Float("x", g.x);
    f.Float("z", g.z);
    f.Check(g.minCount >= 0, "minCount", "is negative");
    f.Check(g.maxCount >= g.minCount, "maxCount", "is below minCount");
    f.Check(g.probability >= 0 && g.probability <= 100, "probability", "is not a percentage 0 to 100");
}

void ReadLetter(Fields& f, LetterDefinition& l)
{
    std::string text;
    f.RequiredString("char", text);
    f.Float("x", l.x);
    f.Float("z", l.z);
    // For a missing attribute the required read has already set the fault, so the message says
    // that and not this rule. The size is tested first, which keeps text[0] from being read on an
    // empty string.
    f.Check(text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z', "char", "is not one capital letter A to Z");
    // The first character is stored even when the check failed; the caller drops the whole level
    // on a fault, so such a letter does not get out.
    if (!text.empty())
    {
        l.letter = text[0];
    }
}

/// The <P> children of `e`, each with its x and z; other children are warned about.
Status ReadPoints(const ElementReader& parent, std::vector<LevelPoint>& out, std::vector<std::string>& warnings)
{
    // Counts only <P> elements, starting at 1, so the point number in a message matches what a
    // reader of the file counts even when other children stand in between.
    size_t index = 0;
    for (const XmlElement& child : parent.Element().ChildElements())
    {
        if (child.Name() != "P")
        {
            warnings.push_back(parent.Where() + ": unknown child element <" + child.Name() + "> ignored");
            continue;
        }
        ++index;
        Fields f(ElementReader(parent.Where() + ", <P> (point " + std::to_string(index) + ")", child));
        LevelPoint p;
        f.RequiredFloat("x", p.x);
        f.RequiredFloat("z", p.z);
        if (f.Fault())
        {
            // Stops at the first bad point. Points read before it stay in `out`, so a caller must
            // not use the list after a failure; Parse gives up the level.
            return *f.Fault();
        }
        for (std::string& w : f.Unknown())
        {
            warnings.push_back(std::move(w));
        }
        out.push_back(p);
    }
    return {};
}

std::string PointText(LevelPoint p)
{
    // Shortens the six decimals of std::to_string: 2.5 goes from "2.500000" to "2.5", and 10 from
    // "10.000000" to "10." and then to "10". The decimal point stops the stripping, so the zero in
    // 10 survives.
    const auto num = [](float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
        {
            s.pop_back();
        }
        return s;
    };
    return "(" + num(p.x) + ", " + num(p.z) + ")";
}

/// The rules every designed level keeps; one message for the first one broken.
Status CheckDesign(const LevelDefinition& level, const std::string& name, const std::string& routeWhere,
                   const std::string& destinationWhere)
{
    const auto count = [&](ConnectablePlatformType kind)
    {
        return std::count_if(level.platforms.begin(), level.platforms.end(),
                             [kind](const PlatformDefinition& p) { return p.kind == kind; });
    };
    // Must come first: it guarantees that both platforms exist, and the two dereferences of
    // FindPlatform below depend on that. Checkpoint platforms are not counted, so a level may have
    // none or several.
    for (auto [kind, text] :
         {std::pair{ConnectablePlatformType::Start, "Start"}, std::pair{ConnectablePlatformType::End, "End"}})
    {
        const auto n = count(kind);
        if (n != 1)
        {
            return Error{name + ": <Platform> attribute \"kind\": the level has " + std::to_string(n) + " " + text +
                         " platforms; it needs exactly one"};
        }
    }
    const PlatformDefinition& start = *level.FindPlatform(ConnectablePlatformType::Start);
    const PlatformDefinition& end = *level.FindPlatform(ConnectablePlatformType::End);
    // An empty location text means the element did not occur. The coordinates cannot tell, because
    // their defaults of 0, 0 are also a valid position.
    if (destinationWhere.empty())
    {
        return Error{name + ": <Destination> is missing (the End platform carries it)"};
    }
    if (!end.Contains({level.destination.x, level.destination.z}))
    {
        return Error{destinationWhere + ": attributes \"x\", \"z\" " +
                     PointText({level.destination.x, level.destination.z}) + " are not on the End platform"};
    }
    // A file without <Start> is not refused as such: the start then stays at 0, 0 and passes if
    // the Start platform covers that point.
    if (!start.Contains(level.start))
    {
        return Error{name + ": <Start> attributes \"x\", \"z\" " + PointText(level.start) +
                     " are not on the Start platform"};
    }
    if (routeWhere.empty())
    {
        return Error{name + ": <Route> is missing (every designed level has the stroke that wins it)"};
    }
    // Also guards front() and back() below, which are undefined on an empty vector. Only the two
    // ends of the route are tested against platforms; points in between may lie anywhere.
    if (level.route.size() < 2)
    {
        return Error{routeWhere + ": has " + std::to_string(level.route.size()) + " <P> points; it needs at least 2"};
    }
    if (!start.Contains(level.route.front()))
    {
        return Error{routeWhere + ", <P> (point 1): attributes \"x\", \"z\" " + PointText(level.route.front()) +
                     " are not on the Start platform"};
    }
    if (!end.Contains(level.route.back()))
    {
        return Error{routeWhere + ", <P> (point " + std::to_string(level.route.size()) + "): attributes \"x\", \"z\" " +
                     PointText(level.route.back()) + " are not on the End platform"};
    }
    return {};
}
} // namespace

// `name` serves only for messages and the level's `file` field; the text is not read from it. A
// level is returned only when it has passed every check, so callers do not see a half-filled one.
Result<LevelDefinition> LevelFileReader::Parse(std::string_view text, const std::string& name)
{
    auto parsed = DataFileReader::Parse(text, name);
    if (!parsed)
    {
        return Error{parsed.ErrorMessage()};
    }
    const engine::XmlDocument& doc = parsed.Value();
    const XmlElement root = doc.Root();
    if (root.Name() != "Level")
    {
        return Error{name + ": the root element is <" + root.Name() + ">; a level file's root is <Level>"};
    }
    LevelDefinition level;
    level.file = name;
    {
        // Read in a scope of its own, ahead of the children, so a wrong id, fov or theme is
        // reported before any fault inside the level.
        Fields f(ElementReader(name + ": <Level>", root));
        f.RequiredInt("id", level.id);
        f.Float("fov", level.fov);
        f.Int("theme", level.theme);
        f.Check(level.id >= 1, "id", "is below 1");
        f.Check(level.fov >= 0 && level.fov < 180, "fov",
                "is not a field of view from 0 (leave the camera) to below 180");
        f.Check(level.theme >= -1, "theme", "is below -1 (-1 picks the theme by level)");
        if (f.Fault())
        {
            return *f.Fault();
        }
        level.warnings = f.Unknown();
    }
    // Each holds the location of the first such element, empty until it is seen. They serve both
    // to refuse duplicates and, for the destination and the route, to tell CheckDesign that the
    // element was there.
    std::string startWhere, destinationWhere, routeWhere, tutorialWhere;
    for (const XmlElement& e : root.ChildElements())
    {
        const std::string where = DataFileReader::Where(doc, e);
        const std::string element = e.Name();
        Fields f{ElementReader(where, e)};
        // Returns a fault when the element was seen before, otherwise records where it stands. The
        // captures are references, so it must be called within the same pass of the loop.
        const auto once = [&](std::string& seen) -> std::optional<Error>
        {
            if (!seen.empty())
            {
                // Cuts the leading file name and the two characters after it from the earlier
                // location, so the message does not give the file twice. This relies on the
                // location text starting with `name`.
                return Error{where + ": a second <" + element + "> (the first is " + seen.substr(name.size() + 2) +
                             ")"};
            }
            seen = where;
            return std::nullopt;
        };
        std::optional<Error> fault;
        bool points = false;
        if (element == "Start")
        {
            fault = once(startWhere);
            f.Float("x", level.start.x);
            f.Float("z", level.start.z);
        }
        else if (element == "Platform")
        {
            // The struct is appended first and filled in place. If a fault follows, the incomplete
            // entry goes away with the level.
            ReadPlatform(f, level.platforms.emplace_back());
        }
        else if (element == "Destination")
        {
            fault = once(destinationWhere);
            f.RequiredFloat("x", level.destination.x);
            f.RequiredFloat("z", level.destination.z);
            f.String("prefab", level.destination.prefab);
            // Leaving the attribute out keeps the default prefab; only an explicitly empty one is
            // refused.
            f.Check(!level.destination.prefab.empty(), "prefab", "is empty");
        }
        else if (element == "Gate")
        {
            ReadGate(f, level.gates.emplace_back());
        }
        else if (element == "Obstacle")
        {
            ReadObstacle(f, level.obstacles.emplace_back());
        }
        else if (element == "Pickup")
        {
            ReadPickup(f, level.pickups.emplace_back());
        }
        else if (element == "PickupRow")
        {
            ReadPickupRow(f, level.pickupRows.emplace_back());
            points = true;
        }
        else if (element == "PickupGenerator")
        {
            ReadPickupGenerator(f, level.pickupGenerators.emplace_back());
        }
        else if (element == "Letter")
        {
            ReadLetter(f, level.letters.emplace_back());
        }
        else if (element == "Tutorial")
        {
            fault = once(tutorialWhere);
            points = true;
        }
        else if (element == "Route")
        {
            fault = once(routeWhere);
            points = true;
        }
        else
        {
            // Skips the rest of the pass, so an unknown element gives this one warning and none
            // for its attributes or children.
            level.warnings.push_back(where + ": unknown element ignored");
            continue;
        }
        // A duplicate outranks a bad attribute: for a second <Route> or <Start>, the repetition is
        // the fault reported.
        if (!fault && f.Fault())
        {
            fault = f.Fault();
        }
        if (fault)
        {
            return *fault;
        }
        for (std::string& w : f.Unknown())
        {
            level.warnings.push_back(std::move(w));
        }
        if (points)
        {
            // For a row, back() is the entry appended earlier in this same pass, so nothing may be
            // added to pickupRows in between. The points are read only after the element's own
            // attributes have passed.
            std::vector<LevelPoint>& into = element == "Route"      ? level.route
                                            : element == "Tutorial" ? level.tutorial
                                                                    : level.pickupRows.back().points;
            if (Status read = ReadPoints(f.Reader(), into, level.warnings); !read)
            {
                return Error{read.ErrorMessage()};
            }
            // The minimum applies here to rows only. A route's length is checked in CheckDesign,
            // and a tutorial may have any number of points, including none.
            if (element == "PickupRow" && into.size() < 2)
            {
                return Error{where + ": has " + std::to_string(into.size()) +
                             " <P> points; a row's spline needs at least 2"};
            }
        }
    }
    if (Status design = CheckDesign(level, name, routeWhere, destinationWhere); !design)
    {
        return Error{design.ErrorMessage()};
    }
    return level;
}

// The path doubles as the name, so messages from Parse start with the file's path.
Result<LevelDefinition> LevelFileReader::ReadFile(const std::string& path)
{
    auto text = DataFileReader::ReadText(path);
    if (!text)
    {
        return Error{text.ErrorMessage()};
    }
    return Parse(text.Value(), path);
}

Result<LevelFolder> LevelFileReader::ReadLevelFolder(const std::string& dir)
{
    std::error_code ec;
    std::vector<std::string> files;
    // Looks at this folder only, not at subfolders, and the extension must be exactly ".xml" in
    // lower case. If the folder cannot be opened, the iterator equals the end, the loop does not
    // run, and `ec` is examined after it.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    {
        if (entry.path().extension() == ".xml")
        {
            files.push_back(entry.path().string());
        }
    }
    if (ec)
    {
        return Error{dir + ": the level folder cannot be read (" + ec.message() + ")"};
    }
    std::sort(files.begin(), files.end()); // a stable order: the first file (by name) with an id wins
    LevelFolder folder;
    std::map<int, std::string> fileOfId;
    for (const std::string& file : files)
    {
        Result<LevelDefinition> level = ReadFile(file);
        if (!level)
        {
            folder.errors.push_back(level.ErrorMessage() + "; the level is left out");
            // A file that fails to parse never claims its id, so a later file with the same id can
            // still supply the level.
            continue;
        }
        const int id = level.Value().id;
        // emplace leaves an existing entry untouched, so `it` then refers to the file that took
        // the id first, which the message names.
        if (auto [it, added] = fileOfId.emplace(id, file); !added)
        {
            folder.errors.push_back(file + ": <Level> attribute \"id\" = \"" + std::to_string(id) +
                                    "\" is also the id of " + it->second +
                                    "; the first one is used and this level is left out");
            continue;
        }
        // Reached only for levels that are kept, so the warnings of a left-out duplicate are not
        // passed on. They are copied before Take hands the level over.
        folder.warnings.insert(folder.warnings.end(), level.Value().warnings.begin(), level.Value().warnings.end());
        folder.levels.push_back(level.Take());
    }
    // With at least one level the call succeeds and the faults travel in folder.errors. With none
    // there is no folder to return, so they are joined into the single error message.
    if (folder.levels.empty())
    {
        std::string message = dir + ": no readable level file (" + std::to_string(files.size()) + " .xml files found)";
        for (const std::string& e : folder.errors)
        {
            message += "\n" + e;
        }
        return Error{message};
    }
    // The levels arrive in file name order, where "10.xml" comes before "2.xml"; callers get them
    // by id. Ids are unique by now, so the result does not depend on how the sort treats equal
    // elements.
    std::sort(folder.levels.begin(), folder.levels.end(),
              [](const LevelDefinition& a, const LevelDefinition& b) { return a.id < b.id; });
    return folder;
}

// Walks the text from one ';' to the next. For "0,0;0,10;" the parts are "0,0", "0,10" and an
// empty last one, which is dropped, giving two points. An empty part in the middle, as in
// "0,0;;0,10", is refused as point 2.
Result<std::vector<LevelPoint>> LevelFileReader::ParseStroke(std::string_view text)
{
    if (text.find_first_not_of(" \t") == std::string_view::npos)
    {
        return Error{"--stroke: empty; a stroke is \"x,z;x,z;...\" with at least 2 points"};
    }
    std::vector<LevelPoint> points;
    size_t index = 0;
    size_t begin = 0;
    // Equality is let through on purpose: after a trailing ';' `begin` equals the size, and that
    // pass sees the empty last part. substr allows a start at the size, but one beyond it would
    // throw.
    while (begin <= text.size())
    {
        size_t end = text.find(';', begin);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view part = text.substr(begin, end - begin);
        const bool last = end == text.size();
        begin = end + 1;
        const bool blank = part.find_first_not_of(" \t") == std::string_view::npos;
        if (blank && last && index > 0)
        {
            break; // a trailing ';'
        }
        ++index;
        const size_t comma = part.find(',');
        std::optional<float> x, z;
        // Requires exactly one comma. With none, or with two as in "1,2,3", both numbers stay
        // unset and the part is refused below, just like one whose text is not a number.
        if (comma != std::string_view::npos && part.find(',', comma + 1) == std::string_view::npos)
        {
            x = ElementReader::ParseFloat(part.substr(0, comma));
            z = ElementReader::ParseFloat(part.substr(comma + 1));
        }
        if (!x || !z)
        {
            return Error{"--stroke: point " + std::to_string(index) + " \"" + std::string(part) +
                         "\" is not \"x,z\" with two numbers (the stroke is \"x,z;x,z;...\")"};
        }
        points.push_back({*x, *z});
        if (last)
        {
            break;
        }
    }
    if (points.size() < 2)
    {
        return Error{"--stroke: " + std::to_string(points.size()) + " point" + (points.size() == 1 ? "" : "s") +
                     "; a stroke needs at least 2 (\"x,z;x,z;...\")"};
    }
    return points;
}
