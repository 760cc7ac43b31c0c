// Stateless helpers shared by every subsystem: weighted and uniform random picks and shuffles,
// interpolation and easing, number, time and colour texts, 2D geometry, UTF-8 and Base64, and
// look-ups in the object hierarchy. Nothing here keeps state between calls. Picks draw from the
// engine-wide generator, except ShuffleList, which seeds a private generator from the clock.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/framework/QAV_Point.h"
#include "game/framework/RandomValueChance.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Texture;
namespace ui
{
class Canvas;
}
} // namespace engine

class QAV_Utilities
{
public:
    QAV_Utilities() = delete;

    // ---- Random selection -------------------------------------------------------------------

    /// The id of one entry, picked with its chance in percent out of 100; -1 for an empty list.
    /// Entries with a chance of 0 or less are skipped and a total other than 100 is normalised,
    /// each with a warning.
    static int GetIdOfValueChances(const std::vector<RandomValueChance>& values);
    /// True with odds (10 × chance + 1) in 1001; always false for 0 (or less), always true for 100.
    static bool GetChance(int chance);

    /// Shuffles `list` in place with a private generator seeded from the clock and returns it.
    template <class T> static std::vector<T>& ShuffleList(std::vector<T>& list)
    {
        engine::RandomStream rng(ShuffleSeed());
        for (std::size_t n = list.size(); n > 1; --n)
        {
            const auto k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(std::min<std::size_t>(n, INT_MAX))));
            std::swap(list[k], list[n - 1]);
        }
        return list;
    }

    /// Shuffles `values` in place, then returns a uniform pick among those not in `exclusions`;
    /// a default T, with an error logged, when nothing is left to pick.
    template <class T> static T GetRandomListValueExlcuding(std::vector<T>& values, const std::vector<T>& exclusions)
    {
        ShuffleList(values);
        std::vector<T> kept;
        for (const T& v : values)
        {
            if (std::find(exclusions.begin(), exclusions.end(), v) == exclusions.end())
            {
                kept.push_back(v);
            }
        }
        if (kept.empty())
        {
            engine::Log::Error("GetRandomListValueExlcuding: every one of the " + std::to_string(values.size()) +
                               " values is excluded; nothing to pick, returning a default value");
            return T{};
        }
        return kept[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kept.size())))];
    }

    /// `maxRange` distinct entries of `valuesPool`, each drawn at an index in [minRange, count − i);
    /// reorders the pool. None when the pool has fewer than `maxRange` entries, or (with an error)
    /// when `minRange` would draw outside the pool.
    template <class T>
    static std::optional<std::vector<T>> GetRandomUniqueValues(int minRange, int maxRange, std::vector<T>& valuesPool)
    {
        const auto count = static_cast<long long>(valuesPool.size());
        if (count < maxRange)
        {
            return std::nullopt;
        }
        std::vector<T> result;
        if (maxRange <= 0)
        {
            return result;
        }
        if (minRange < 0 || minRange > count - maxRange)
        {
            engine::Log::Error("GetRandomUniqueValues: minRange " + std::to_string(minRange) + " must be in [0, " +
                               std::to_string(count - maxRange) + "] to pick " + std::to_string(maxRange) + " of " +
                               std::to_string(count) + " values");
            return std::nullopt;
        }
        result.reserve(static_cast<std::size_t>(maxRange));
        for (int i = 0; i < maxRange; ++i)
        {
            const int m = static_cast<int>(count) - i;
            const auto index = static_cast<std::size_t>(engine::Random::Range(minRange, m));
            result.push_back(valuesPool[index]);
            std::swap(valuesPool[index], valuesPool[static_cast<std::size_t>(m - 1)]);
        }
        return result;
    }

    /// `_NumberCount` distinct integers of [_MinRange, _MaxRange] in random order; empty if the
    /// range holds fewer (and, with an error, for a negative count or a range too large to list).
    static std::vector<int> GetXRandomNumbers(int _MinRange, int _MaxRange, int _NumberCount);

    // ---- Interpolation, easing and maths ----------------------------------------------------

    /// y on the line through (x1, y1) and (x2, y2) at `x`; with `limitMax` never past y2.
    static float GetLinearlyInterpolatedYForX(float x, float x1, float y1, float x2, float y2, bool limitMax);
    /// y at `x` on the line through (x1, y1) and (1.5 × x1, 1.5 × y1).
    static float GetLinearlyInterpolatedYForXPercentageBased(float x, float x1, float y1);
    /// A + (B − A) × t for any t.
    static engine::Vector3 LerpWithoutClamp(const engine::Vector3& A, const engine::Vector3& B, float t);
    /// Quadratic ease-in-out at time `t` of `d`, from `b` by change `c`.
    static float GetEaseInOutQuad(float t, float b, float c, float d);
    /// `value` grown by `step` per round, ⌈count⌉ rounds for a positive count; logs the result.
    static float GetCompoundedValueFor(float value, float count, float step);
    /// Logs the roots of a·x² + b·x + c.
    static void SolveQuadratic(double a, double b, double c);
    /// 1 when `targetDir` lies to the right of `fwd` about `up`, −1 to the left, 0 in line.
    static float GetLeftOrRight(const engine::Vector3& fwd, const engine::Vector3& targetDir,
                                const engine::Vector3& up);
    /// Horizontal distance of a level launch at horizontal speed `_Force` from height `_Height`
    /// under the physics gravity.
    static float CalculateBallisticTrajectoryDistance(float _Height, float _Force);
    /// Height at `_Time` seconds of a level launch from `_Height` (`_Force` does not change it).
    static float CalculateBallisticTrajectoryHeightAtT(float _Time, float _Force, float _Height);

    // ---- Geometry and hierarchy -------------------------------------------------------------

    /// `numberOfPoints` points evenly spaced on a circle of `radius`, counter-clockwise from +x.
    static std::vector<QAV_Point> GetPointsOnACircle(int numberOfPoints, float radius);
    /// Tweens `obj`'s world rotation over `inTime` seconds so that its up axis points at
    /// `target` in the XY plane, then calls `completeCallback` (if any).
    static void LookAt2D(engine::Transform& obj, const engine::Transform& target, float inTime,
                         std::function<void()> completeCallback);
    /// Turns `obj`'s up axis to `target` in the XY plane at once (sets the world rotation).
    static void LookAt2DImmediate(engine::Transform& obj, const engine::Transform& target);
    /// Turns `obj`'s up axis to the point `target` in the XY plane at once (sets the local rotation).
    static void LookAt2DImmediate(engine::Transform& obj, const engine::Vector3& target);
    /// Re-parents `uielement` under `parent` (null = scene root), keeping its world rotation, at
    /// local position zero and local scale one.
    static void SetParentForUIElement(engine::Transform* parent, engine::Transform& uielement);
    /// The canvas on `obj` or its nearest ancestor; null for a root object or outside any canvas.
    static engine::ui::Canvas* GetParentCanvas(const engine::GameObject& obj);
    /// Screen pixels (bottom-left origin) of `target`: a widget's pivot in the picture its canvas
    /// (`parentCanvas`, else its own) draws into; another object under a canvas by its world x, y
    /// (an overlay canvas) or through the canvas's camera; outside any canvas through the main
    /// camera ((0, 0), with a warning, when there is none).
    static engine::Vector2 GetScreenPosForObject(const engine::GameObject& target,
                                                 engine::ui::Canvas* parentCanvas = nullptr);
    /// `pos` in screen pixels scaled to `scaler`'s reference resolution (unchanged when its
    /// reference width is the screen's).
    static engine::Vector2 GetScaledScreenPos(const engine::Vector2& pos, const engine::ui::Canvas& scaler);

    /// The T on `obj`, else the first T on its ancestors; null if none.
    template <class T> static T* GetComponentForTypeInOrWithPArent(const engine::GameObject& obj)
    {
        T* found = obj.GetComponent<T>();
        if (found == nullptr && obj.GetParent() != nullptr)
        {
            found = obj.GetComponentInParent<T>();
            if (found == nullptr)
            {
                found = obj.GetParent()->GetComponentInParent<T>();
            }
        }
        return found;
    }

    /// Null for a root object; else the first T on `obj` or its ancestors.
    template <class T> static T* GetComponentForTypeInParent(const engine::GameObject& obj)
    {
        if (obj.GetParent() == nullptr)
        {
            return nullptr;
        }
        T* found = obj.GetComponentInParent<T>();
        if (found == nullptr)
        {
            found = obj.GetParent()->GetComponentInParent<T>();
        }
        return found;
    }

    // ---- Colours and formats ----------------------------------------------------------------

    /// "RRGGBB" in upper-case hex, no alpha and no prefix ("FF8000").
    static std::string colorToHex(const engine::Color32& color);
    /// The colour of "RRGGBB" or "RRGGBBAA" (every "0x" and "#" ignored); opaque black, with an
    /// error logged, for text that is not such a colour.
    static engine::Color hexToColor(const std::string& hex);
    /// The colour with the opposite hue, same saturation and value, alpha 1.
    static engine::Color GetComplementaryColor(const engine::Color& c);
    /// Short text of a count: "999", "1.5K", "123.5K", "2M", "1.25B", "3T"; below 1000 "#,0".
    static std::string FormatNumber(std::int64_t num);
    /// "MM:SS:mmm" of a time span of `seconds` (rounded to the millisecond; hours dropped).
    static std::string GetSecondsInTimeFormat(double seconds);

    // ---- Encodings --------------------------------------------------------------------------

    /// The UTF-8 bytes of `text` (no byte-order mark); invalid sequences become U+FFFD.
    static std::vector<std::uint8_t> ConvertToBytesUTF8(const std::string& text);
    /// The text of UTF-8 `bytes`; invalid sequences become U+FFFD.
    static std::string ConvertToStringUTF8(const std::vector<std::uint8_t>& bytes);
    /// Standard Base64 of `bytes`, padded with "=".
    static std::string ConvertToStringBase64(const std::vector<std::uint8_t>& bytes);
    /// The bytes of standard Base64 `text`; empty, with an error logged, for malformed text.
    static std::vector<std::uint8_t> ConvertToBytesBase64(const std::string& text);

    // ---- Pictures ---------------------------------------------------------------------------

    /// A sprite over the whole of `texture` with its pivot at the centre; null for no texture.
    static std::shared_ptr<engine::ui::Sprite> GetSpriteFromTexutre2D(std::shared_ptr<engine::Texture> texture);
    /// The sprite's texture when the sprite is as wide as it; otherwise a new texture of the
    /// sprite's rectangle (clipped to the texture, with a warning, where it reaches outside).
    /// Null for no sprite or a sprite without a texture.
    static std::shared_ptr<engine::Texture> GetTexture2DFromSprite(const std::shared_ptr<engine::ui::Sprite>& sprite);

    // ---- Helpers ----------------------------------------------------------------------------

    /// The shortest text that reads back as `value` ("121", "0.1", "1E+20", "NaN", "Infinity").
    static std::string FormatShortest(float value);
    /// Same for a double.
    static std::string FormatShortest(double value);

private:
    /// A fresh seed for ShuffleList's private generator, from the run's seed and a call count.
    static std::uint64_t ShuffleSeed();
};
