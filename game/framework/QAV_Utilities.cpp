/*
 * Supplies independent helpers for random picks, interpolation, 2D geometry, screen positions,
 * colours, number and time text, encodings and pictures. The unnamed namespace holds the work they
 * share: FormatNumber picks a band and leaves the digits to FormatTrimmedDecimals or
 * FormatGrouped, the LookAt functions take their angle from LookAt2DAngle, and both UTF-8
 * conversions go through SanitizeUtf8. The one value kept here between calls is the counter in
 * ShuffleSeed. Several helpers answer unusable input with a log entry and a neutral result, such
 * as an empty list or opaque black, instead of throwing.
 */
#include "game/framework/QAV_Utilities.h"

#include "engine/core/Engine.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Screen.h"
#include "engine/io/Base64.h"
#include "engine/io/Utf8.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace engine;

namespace
{

/// Longest time span a "MM:SS:mmm" text is made for, in milliseconds (about 29,000 years).
constexpr double kMaxTimeSpanMilliseconds = 9.2e14;

/// "%.*Dn" of an integer: at least `digits` digits, zero-padded, with a leading "-" if negative.
std::string FormatPadded(std::int64_t value, int digits)
{
    // The sign is added last and does not count towards the width: 7 in three digits gives "007",
    // -7 gives "-007".
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < digits)
    {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

/// "#,0" of an integer: thousands grouped with commas.
std::string FormatGrouped(std::int64_t value)
{
    // Negating the smallest int64 would overflow, so one is added before the sign change and put
    // back as unsigned.
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes where the number of digits left is a multiple of three: "1234567" gets one
        // with six left and one with three left, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
        {
            out += ',';
        }
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

/// "0.##"-style text of a non-negative `value` with at most `maxDecimals` decimals, trailing zeros
/// dropped. Like the number formats the data was designed with, the value is first taken to 15
/// significant digits and then rounded half away from zero, so 1.005 reads "1.01".
std::string FormatTrimmedDecimals(double value, int maxDecimals)
{
    char buffer[64];
    // Fourteen decimals after the first digit make 15 significant digits. With one decimal
    // allowed, 123.456 becomes digits 123456000000000 and exponent 2, so three digits precede the
    // point and four are kept; the fifth, a 5, rounds 1234 up to 1235 and the text is "123.5".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // buffer: d.dddddddddddddde±XX
    std::string mantissa;
    const char* p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p)
    {
        if (*p >= '0' && *p <= '9')
        {
            mantissa += *p;
        }
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    // digits[k] is the digit at decimal position (exponent − k): place integer part and fraction.
    int pointIndex = exponent + 1; // number of digits before the decimal point
    std::string digits = mantissa;
    // Values below 1 get leading zeros so that the integer part has one digit: 0.05 has exponent
    // -2, gains two zeros and starts 005, with the point after the first digit.
    if (pointIndex <= 0)
    {
        digits.insert(0, static_cast<std::size_t>(1 - pointIndex), '0');
        pointIndex = 1;
    }
    const std::size_t keep = static_cast<std::size_t>(pointIndex + maxDecimals);
    if (digits.size() < keep)
    {
        digits.append(keep - digits.size(), '0');
    }
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp)
    {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i)
        {
            if (digits[static_cast<std::size_t>(i)] == '9')
            {
                digits[static_cast<std::size_t>(i)] = '0';
            }
            else
            {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // Only a run of nines carries off the front: 9.999 at two decimals goes from 999 to 000,
        // gains a 1 and moves the point, giving "10" once the trailing zeros are dropped.
        if (i < 0)
        {
            digits.insert(0, 1, '1');
            ++pointIndex;
        }
    }
    std::string integerPart = digits.substr(0, static_cast<std::size_t>(pointIndex));
    std::string fraction = digits.substr(static_cast<std::size_t>(pointIndex));
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    while (!fraction.empty() && fraction.back() == '0')
    {
        fraction.pop_back();
    }
    return fraction.empty() ? integerPart : integerPart + "." + fraction;
}

/// `bytes` as UTF-8 text, each maximal ill-formed part replaced by U+FFFD (as .NET's decoder does).
std::string SanitizeUtf8(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size;)
    {
        const utf8::Decoded c = utf8::DecodeAt(text, i);
        if (c.valid)
        {
            out.append(text.substr(i, c.length));
        }
        else
        {
            utf8::Append(out, utf8::kReplacement);
        }
        i += c.length;
    }
    return out;
}

/// The angle in degrees that turns an object's up axis towards `direction` in the XY plane.
float LookAt2DAngle(const Vector3& from, const Vector3& to)
{
    const Vector3 dir = SafeNormalize(to - from);
    // atan2 measures from the X axis while the up axis already stands at 90 degrees, hence the
    // subtraction: a target straight above gives 0, one to the right gives -90.
    return std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

/// Removes every occurrence of `what` from `text`, left to right.
void RemoveAll(std::string& text, const std::string& what)
{
    // The search goes on from the cut, so text joined up across it is not matched again: removing
    // "0x" from "00xx" leaves "0x". An empty `what` would never end the loop.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    {
        text.erase(at, what.size());
    }
}

// Gives the fewest digits that read back as the same value in type F, which is why float and
// double have separate overloads: 0.1f gives "0.1", but widened to double it would show further
// digits.
template <class F> std::string FormatShortestImpl(F value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
    {
        if (c == 'e')
        {
            c = 'E';
        }
    }
    return text;
}

} // namespace

// ---- Random selection ------------------------------------------------------------------------

int QAV_Utilities::GetIdOfValueChances(const std::vector<RandomValueChance>& values)
{
    // With whole-percent chances adding up to 100 this is the 100-slot table walked in list order:
    // a draw r in [0, 100) lands in the entry whose running total first passes r. Other lists are
    // reported and drawn in proportion to their positive chances, so no draw runs off the list.
    std::int64_t total = 0;
    // Entries that are not positive are left out here and in the picking loop alike, so that the
    // draw and the picking cover the same entries.
    for (const RandomValueChance& v : values)
    {
        if (v.chance <= 0)
        {
            Log::Warning("GetIdOfValueChances: entry with id " + std::to_string(v.id) + " has chance " +
                         std::to_string(v.chance) + " and can never be picked");
            continue;
        }
        total += v.chance;
    }
    if (total <= 0)
    {
        Log::Error("GetIdOfValueChances: no entry has a positive chance (" + std::to_string(values.size()) +
                   " entries); returning -1");
        return -1;
    }
    if (total != 100)
    {
        Log::Warning("GetIdOfValueChances: the chances add up to " + std::to_string(total) +
                     " instead of 100; picking in proportion to them");
    }
    // The integer draw takes int bounds, so larger totals are drawn by scaling a fraction to total
    // - 1, which keeps r below total for fractions up to 1.
    std::int64_t r = total <= INT_MAX ? Random::Range(0, static_cast<int>(total))
                                      : static_cast<std::int64_t>(Random::Value() * static_cast<double>(total - 1));
    for (const RandomValueChance& v : values)
    {
        if (v.chance <= 0)
        {
            continue;
        }
        // Subtracting the entries already passed replaces a running sum. With chances 20, 30 and
        // 50, a draw of 45 fails the first, drops to 25 and picks the second.
        if (r < v.chance)
        {
            return v.id;
        }
        r -= v.chance;
    }
    return values.back().id; // not reached: r < total
}

bool QAV_Utilities::GetChance(int chance)
{
    // The draw can be 0, which would pass the test below even for a chance of 0.
    if (chance == 0)
    {
        return false;
    }
    const int r = Random::Range(0, 1001);
    // The 64-bit product cannot overflow for large arguments. A chance of 100 gives 1000, the
    // highest draw, and so always succeeds.
    return r <= 10LL * chance;
}

std::vector<int> QAV_Utilities::GetXRandomNumbers(int _MinRange, int _MaxRange, int _NumberCount)
{
    // Both ends belong to the range, and 64 bits hold the span of even the widest pair of ints. A
    // range with fewer numbers than asked for gives an empty list without a log entry.
    const std::int64_t span = static_cast<std::int64_t>(_MaxRange) - _MinRange + 1;
    if (span < _NumberCount)
    {
        return {};
    }
    if (_NumberCount < 0)
    {
        Log::Error("GetXRandomNumbers: the count " + std::to_string(_NumberCount) + " is negative");
        return {};
    }
    if (span > INT_MAX)
    {
        Log::Error("GetXRandomNumbers: the range [" + std::to_string(_MinRange) + ", " + std::to_string(_MaxRange) +
                   "] holds too many numbers to list");
        return {};
    }
    std::vector<int> remaining;
    remaining.reserve(static_cast<std::size_t>(span));
    for (std::int64_t n = _MinRange; n <= _MaxRange; ++n)
    {
        remaining.push_back(static_cast<int>(n));
    }
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(_NumberCount));
    for (int i = 0; i < _NumberCount; ++i)
    {
        const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(remaining.size())));
        out.push_back(remaining[index]);
        // Removing each drawn number keeps the results distinct: from 1, 2, 3 an index of 1 takes
        // 2 and leaves 1 and 3 for the next draw.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return out;
}

std::uint64_t QAV_Utilities::ShuffleSeed()
{
    // A new generator per call, as before, but seeded from the run's seed and a per-run call count
    // rather than the wall clock: a run started with --seed repeats exactly, shuffles included,
    // and the global generator's stream is left untouched.
    static engine::RunStatic<std::uint64_t> calls;
    const std::uint64_t runSeed =
        engine::Engine::Exists()
            ? engine::Engine::Current().Settings().seed
            : static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The shift keeps only the low 32 bits of the run's seed, in the upper half. The count is
    // raised before use and multiplied by an odd constant, so different counts give different
    // products and calls with the same run seed do not repeat.
    return (runSeed << 32) ^ (0x9E3779B97F4A7C15ull * ++*calls);
}

// ---- Interpolation, easing and maths ---------------------------------------------------------

float QAV_Utilities::GetLinearlyInterpolatedYForX(float x, float x1, float y1, float x2, float y2, bool limitMax)
{
    // Follows the straight line through both points, also beyond them; x1 and x2 must differ.
    // limitMax holds y at y2 only, not at y1: on the line from (0, 0) to (10, 100), x = 15 gives
    // 150, limited to 100.
    float y = (x - x1) * ((y2 - y1) / (x2 - x1)) + y1;
    if (limitMax)
    {
        if (y2 > y1)
        {
            y = std::min(y, y2);
        }
        else
        {
            y = std::max(y, y2);
        }
    }
    return y;
}

float QAV_Utilities::GetLinearlyInterpolatedYForXPercentageBased(float x, float x1, float y1)
{
    // The second point of the line is (1.5 x1, 1.5 y1), so x1 must not be zero. For x1 = 10 and y1
    // = 20, an x of 15 gives 30.
    return (x - x1) * ((1.5f * y1 - y1) / (1.5f * x1 - x1)) + y1;
}

Vector3 QAV_Utilities::LerpWithoutClamp(const Vector3& A, const Vector3& B, float t) { return A + (B - A) * t; }

float QAV_Utilities::GetEaseInOutQuad(float t, float b, float c, float d)
{
    // t is the time passed, b the start, c the change and d the duration, which must not be zero.
    // Dividing by half of d makes t run from 0 to 2, with the curve's halves meeting at 1. For b =
    // 0, c = 10, d = 2, time 0.5 gives 1.25 and time 1.5 gives 8.75.
    t /= d / 2.0f;
    if (t < 1.0f)
    {
        return c / 2.0f * t * t + b;
    }
    t -= 1.0f;
    return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
}

float QAV_Utilities::GetCompoundedValueFor(float value, float count, float step)
{
    // An infinite count would keep the loop below running for ever.
    if (std::isinf(count))
    {
        Log::Error("GetCompoundedValueFor: the count is infinite; the value is left as it is");
    }
    else if (count > 0.0f)
    {
        // Any positive count compounds at least once, and a fraction counts as a whole step: 2.5
        // compounds three times. A value of 100 with step 0.1 and count 2 becomes about 121.
        value += value * step;
        for (std::int64_t i = 1; static_cast<double>(i) < count; ++i)
        {
            value += value * step;
        }
    }
    Log::Info("Compounded value: " + FormatShortest(value));
    return value;
}

void QAV_Utilities::SolveQuadratic(double a, double b, double c)
{
    // The discriminant picks the case, and the result is only logged; a must not be zero. For a =
    // 1, b = -3, c = 2 it is 1, and the roots are 2 and 1.
    const double d = b * b - 4.0 * a * c;
    if (d > 0.0)
    {
        const double root = std::sqrt(d);
        Log::Info("Two Real Solutions: " + FormatShortest((-b + root) / (2.0 * a)) + "," +
                  FormatShortest((-b - root) / (2.0 * a)));
    }
    else if (d < 0.0)
    {
        Log::Info("Two Imaginary Solutions" + FormatShortest(std::sqrt(-d) / (2.0 * a)));
    }
    else
    {
        Log::Info("One Real Solution: " + FormatShortest((std::sqrt(d) - b) / (2.0 * a)));
    }
}

float QAV_Utilities::GetLeftOrRight(const Vector3& fwd, const Vector3& targetDir, const Vector3& up)
{
    // The cross product leans along `up` or against it depending on the side: forward +Z, target
    // +X and up +Y give 1. A target straight ahead or behind gives 0.
    const float d = glm::dot(glm::cross(fwd, targetDir), up);
    return d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
}

float QAV_Utilities::CalculateBallisticTrajectoryDistance(float _Height, float _Force)
{
    const float g = Physics::Gravity().y;
    const float vy = 0.0f;
    // With no vertical start speed, this is the horizontal speed _Force times the fall time. It
    // needs g below zero: with g = -10, height 5 and force 3, the fall takes 1 second and covers 3
    // units.
    return _Force / -g * (vy + std::sqrt(vy * vy - 2.0f * g * _Height));
}

float QAV_Utilities::CalculateBallisticTrajectoryHeightAtT(float _Time, float _Force, float _Height)
{
    (void)_Force; // a level launch: the horizontal speed does not change the height
    const float g = Physics::Gravity().y;
    const float vy = 0.0f;
    return vy * _Time + g / 2.0f * _Time * _Time + _Height;
}

// ---- Geometry and hierarchy ------------------------------------------------------------------

std::vector<QAV_Point> QAV_Utilities::GetPointsOnACircle(int numberOfPoints, float radius)
{
    std::vector<QAV_Point> points;
    if (numberOfPoints <= 0)
    {
        return points;
    }
    points.reserve(static_cast<std::size_t>(numberOfPoints));
    const float stepRadians = 6.2831855f / static_cast<float>(numberOfPoints);
    for (int i = 0; i < numberOfPoints; ++i)
    {
        // Starts on the X axis and goes counter-clockwise without repeating the first point: four
        // points of radius 2 lie, up to rounding, at (2, 0), (0, 2), (-2, 0) and (0, -2).
        const float angle = stepRadians * static_cast<float>(i);
        points.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    return points;
}

void QAV_Utilities::LookAt2D(Transform& obj, const Transform& target, float inTime,
                             std::function<void()> completeCallback)
{
    const float angle = LookAt2DAngle(obj.GetPosition(), target.GetPosition());
    Tween tween = TweenService::Rotate(obj, Vector3(0.0f, 0.0f, angle), inTime);
    if (completeCallback)
    {
        tween.OnComplete(std::move(completeCallback));
    }
}

void QAV_Utilities::LookAt2DImmediate(Transform& obj, const Transform& target)
{
    obj.SetRotation(QuaternionFromEuler(Vector3(0.0f, 0.0f, LookAt2DAngle(obj.GetPosition(), target.GetPosition()))));
}

void QAV_Utilities::LookAt2DImmediate(Transform& obj, const Vector3& target)
{
    obj.SetLocalRotation(QuaternionFromEuler(Vector3(0.0f, 0.0f, LookAt2DAngle(obj.GetPosition(), target))));
}

void QAV_Utilities::SetParentForUIElement(Transform* parent, Transform& uielement)
{
    uielement.SetParent(parent);
    // Local values are relative to the parent, so they are set after the change of parent.
    uielement.SetLocalPosition(Vec3::Zero);
    uielement.SetLocalScale(Vec3::One);
}

ui::Canvas* QAV_Utilities::GetParentCanvas(const GameObject& obj)
{
    // An object without a parent gives null even if it carries a canvas itself.
    return obj.GetParent() ? obj.GetComponentInParent<ui::Canvas>() : nullptr;
}

Vector2 QAV_Utilities::GetScreenPosForObject(const GameObject& target, ui::Canvas* parentCanvas)
{
    ui::Canvas* canvas = parentCanvas ? parentCanvas : GetParentCanvas(target);
    const Vector3 world = target.GetTransform().GetPosition();
    if (!canvas)
    {
        if (Camera* cam = Camera::main())
        {
            return Vector2(cam->WorldToScreenPoint(world));
        }
        Log::Warning("GetScreenPosForObject: '" + target.GetName() +
                     "' is under no canvas and there is no main camera");
        return {0, 0};
    }
    // A null camera has a meaning below: the canvas is measured against the whole screen, and an
    // object without a RectTransform has its world x and y taken as the screen position.
    Camera* cam = canvas->IsOverlay() ? nullptr : canvas->worldCamera.Get();
    if (const auto* rt = target.GetComponent<ui::RectTransform>())
    {
        // Widgets are laid out in canvas units over the picture the canvas draws into.
        const Vector2 pixels =
            cam ? Vector2(static_cast<float>(cam->PixelWidth()), static_cast<float>(cam->PixelHeight()))
                : Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const ui::Rect rect = rt->GetRect();
        // The pivot is a fraction of the rectangle: min (-50, -20), size (100, 40) and pivot (0.5,
        // 0.5) give (0, 0). The third coordinate of 1 lets the matrix's translation count.
        const Vector3 pivot = rt->CanvasMatrix() * Vector3(rect.min + rect.size * rt->pivot, 1.0f);
        return Vector2(pivot) * canvas->ScaleFactorFor(pixels);
    }
    return cam ? Vector2(cam->WorldToScreenPoint(world)) : Vector2(world);
}

Vector2 QAV_Utilities::GetScaledScreenPos(const Vector2& pos, const ui::Canvas& scaler)
{
    // At least 1 in each direction, so that the divisions below never divide by zero.
    const Vector2 screen(static_cast<float>(std::max(Screen::Width(), 1)),
                         static_cast<float>(std::max(Screen::Height(), 1)));
    if (scaler.referenceResolution.x == screen.x)
    {
        return pos;
    }
    return {pos.x * scaler.referenceResolution.x / screen.x, pos.y * scaler.referenceResolution.y / screen.y};
}

// ---- Colours and formats ---------------------------------------------------------------------

std::string QAV_Utilities::colorToHex(const Color32& color)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", color.r, color.g, color.b);
    return buffer;
}

Color QAV_Utilities::hexToColor(const std::string& hex)
{
    std::string clean = hex;
    RemoveAll(clean, "0x");
    RemoveAll(clean, "#");
    // Eight digits include alpha; other lengths from six up read the first six and keep the 255
    // set below. "#FF8000" gives 255, 128, 0, 255.
    const std::size_t pairs = clean.size() == 8 ? 4 : 3;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    bool ok = clean.size() >= 6;
    for (std::size_t i = 0; ok && i < pairs; ++i)
    {
        const int hi = HexDigit(clean[2 * i]);
        const int lo = HexDigit(clean[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (!ok)
    {
        Log::Error("hexToColor: '" + hex + "' is not a colour in the form RRGGBB or RRGGBBAA; using opaque black");
        return Color::Black();
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}

Color QAV_Utilities::GetComplementaryColor(const Color& c)
{
    float h = 0.0f, s = 0.0f, v = 0.0f;
    RGBToHSV(c, h, s, v);
    // Hue runs from 0 to 1, so half a turn is 0.5 and fmod wraps it: 0.75 becomes 0.25.
    h = std::fmod(h + 0.5f, 1.0f);
    Color out = HSVToRGB(h, s, v);
    out.a = 1.0f;
    return out;
}

std::string QAV_Utilities::FormatNumber(std::int64_t num)
{
    struct Band
    {
        std::int64_t threshold;
        double divisor;
        int decimals;
        const char* suffix;
    };
    static constexpr Band kBands[] = {
        {1'000'000'000'000, 1e12, 2, "T"}, {1'000'000'000, 1e9, 2, "B"}, {100'000'000, 1e6, 1, "M"},
        {1'000'000, 1e6, 2, "M"},          {100'000, 1e3, 1, "K"},       {1'000, 1e3, 2, "K"},
    };
    // The bands run from large to small and the first match wins. 1,234,567 gives "1.23M" and
    // 123,456 gives "123.5K"; negative numbers reach no band and are only grouped.
    for (const Band& band : kBands)
    {
        if (num >= band.threshold)
        {
            return FormatTrimmedDecimals(static_cast<double>(num) / band.divisor, band.decimals) + band.suffix;
        }
    }
    return FormatGrouped(num);
}

std::string QAV_Utilities::GetSecondsInTimeFormat(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    // Keeps the conversion to int64 below within range; NaN and infinity have no integer form.
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) > kMaxTimeSpanMilliseconds)
    {
        Log::Error("GetSecondsInTimeFormat: " + FormatShortest(seconds) +
                   " seconds is not a time span; showing 00:00:000");
        return "00:00:000";
    }
    // The cast truncates, so adding half a unit in the direction of the sign rounds to the nearest
    // millisecond.
    const auto total = static_cast<std::int64_t>(milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5));
    // Whole hours are dropped: 61.5 seconds and 3661.5 seconds both give "01:01:500".
    const std::int64_t minutes = (total / 60'000) % 60;
    const std::int64_t secs = (total / 1'000) % 60;
    const std::int64_t millis = total % 1'000;
    return FormatPadded(minutes, 2) + ":" + FormatPadded(secs, 2) + ":" + FormatPadded(millis, 3);
}

// ---- Encodings -------------------------------------------------------------------------------

std::vector<std::uint8_t> QAV_Utilities::ConvertToBytesUTF8(const std::string& text)
{
    const std::string clean = SanitizeUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return std::vector<std::uint8_t>(clean.begin(), clean.end());
}

std::string QAV_Utilities::ConvertToStringUTF8(const std::vector<std::uint8_t>& bytes)
{
    return SanitizeUtf8(bytes.data(), bytes.size());
}

std::string QAV_Utilities::ConvertToStringBase64(const std::vector<std::uint8_t>& bytes)
{
    return Base64::Encode(bytes);
}

std::vector<std::uint8_t> QAV_Utilities::ConvertToBytesBase64(const std::string& text)
{
    Result<std::vector<std::uint8_t>> decoded = Base64::Decode(text);
    if (!decoded.Ok())
    {
        Log::Error("ConvertToBytesBase64: " + decoded.ErrorMessage());
        return {};
    }
    return decoded.Take();
}

// ---- Pictures --------------------------------------------------------------------------------

std::shared_ptr<ui::Sprite> QAV_Utilities::GetSpriteFromTexutre2D(std::shared_ptr<Texture> texture)
{
    if (!texture)
    {
        return nullptr;
    }
    auto sprite = std::make_shared<ui::Sprite>();
    // The size is read before the texture pointer is moved into the sprite, after which it is
    // null.
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->pivot = {0.5f, 0.5f};
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Texture> QAV_Utilities::GetTexture2DFromSprite(const std::shared_ptr<ui::Sprite>& sprite)
{
    if (!sprite || !sprite->texture)
    {
        return nullptr;
    }
    const Texture& source = *sprite->texture;
    const Vector4& r = sprite->rect;
    // A width that is not positive, or equal to the texture's, hands back the sprite's own shared
    // texture, not a copy.
    if (r.z <= 0.0f || static_cast<int>(r.z) == source.Width())
    {
        return sprite->texture;
    }
    // The rectangle counts rows from the bottom; the pixels are stored from the top.
    const int w = source.Width(), h = source.Height();
    const int x0 = std::clamp(static_cast<int>(r.x), 0, w), x1 = std::clamp(static_cast<int>(r.x + r.z), 0, w);
    const int y0 = std::clamp(static_cast<int>(r.y), 0, h), y1 = std::clamp(static_cast<int>(r.y + r.w), 0, h);
    if (x1 - x0 != static_cast<int>(r.z) || y1 - y0 != static_cast<int>(r.w))
    {
        Log::Warning("GetTexture2DFromSprite: the rectangle of sprite '" + sprite->name +
                     "' reaches outside its texture; only the part inside is copied");
    }
    engine::PixelImage out;
    out.width = std::max(x1 - x0, 0);
    out.height = std::max(y1 - y0, 0);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
    const engine::PixelImage& in = source.Pixels();
    for (int row = 0; row < out.height; ++row)
    {
        // A rectangle with y 10 and height 20 in a texture 100 high has y1 = 30, so it covers
        // stored rows 70 to 89.
        const int fromRow = h - y1 + row; // the top row of the rectangle first
        const auto* from =
            in.rgba.data() +
            (static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)) * 4u;
        std::copy(from, from + static_cast<std::size_t>(out.width) * 4u,
                  out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * out.width * 4u));
    }
    auto texture = std::make_shared<Texture>(std::move(out));
    texture->filter = source.filter;
    texture->repeat = source.repeat;
    texture->mipmaps = source.mipmaps;
    return texture;
}

// ---- Helpers ---------------------------------------------------------------------------------

std::string QAV_Utilities::FormatShortest(float value) { return FormatShortestImpl(value); }
std::string QAV_Utilities::FormatShortest(double value) { return FormatShortestImpl(value); }
