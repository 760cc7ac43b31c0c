/*
 * Turns game events into display changes: handlers connected in OnEnable update the score, spawn
 * flying cash icons, start the flash, drive the tutorial hand and run the final count-up. Longer
 * effects run as tweens or routines, while the flash is a single strength value that a hit sets
 * and Update fades. The object is pooled, so Initialize must clear what the previous level left
 * behind before the display is used again. Positions go through WorldToDisplay or DisplayPointOf,
 * which share one centre-based coordinate system.
 */
#include "game/ui/play/UIMainGame.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/crowd/PathManager.h"
#include "game/crowd/Pickup.h"
#include "game/framework/GameTags.h"
#include "game/framework/ObjectPool.h"
#include "game/session/CurrentGame.h"
#include "game/session/GameManager.h"
#include "game/session/ScoringSystem.h"
#include "game/ui/play/UICoinDynamic.h"
#include "game/ui/play/UIDynamicRichText.h"
#include "game/ui/shell/TutorialSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace engine;

namespace
{
/// A handler that does nothing once `component` is gone.
template <class T, class... Args> auto Guarded(T* component, void (T::*method)(Args...))
{
    // The closure holds a Ref instead of the raw pointer, so it can test whether the component
    // still exists when the event arrives.
    Ref<T> ref(component);
    return [ref, method](Args... args)
    {
        if (ref)
        {
            (ref.Get()->*method)(args...);
        }
    };
}

// Chosen for methods whose parameters are const references, such as the Vector3 handlers. The
// closure takes those arguments by value, so the method's references point at copies that live for
// the whole call.
template <class T, class... Args> auto Guarded(T* component, void (T::*method)(const Args&...))
{
    Ref<T> ref(component);
    return [ref, method](Args... args)
    {
        if (ref)
        {
            (ref.Get()->*method)(args...);
        }
    };
}
} // namespace

void UIMainGame::OnEnable()
{
    m_scoreUpdated =
        Connection(ScoringSystem::onScoreUpdated, Guarded(this, &UIMainGame::ScoringSystem_onScoreUpdated));
    Ref<UIMainGame> self(this);
    m_pickup = Connection(Pickup::onPickup,
                          [self](PickupType type, int amount, Vector3 position)
                          {
                              if (self)
                              {
                                  self->Pickup_onPickup(type, amount, position);
                              }
                          });
    m_reached = Connection(PathManager::onCharacterReachedDestination,
                           Guarded(this, &UIMainGame::PathManager_onCharacterReachedDestination));
    m_hitObstacle =
        Connection(PathManager::onCharacterHitObstacle, Guarded(this, &UIMainGame::PathManager_onCharacterHitObstacle));
    m_scoreMult = Connection(GameManager::onScoreMultProcessed,
                             [self](ScoreMultiplierInfo info, std::function<void()> callback)
                             {
                                 if (self)
                                 {
                                     self->GameManager_onScoreMultProcessed(info, std::move(callback));
                                 }
                             });
    m_gameEnd = Connection(GameManager::onGameEnd, Guarded(this, &UIMainGame::GameManager_onGameEnd));
    m_tutorialSpline = Connection(TutorialSpline::onTutorialSplineActive,
                                  Guarded(this, &UIMainGame::TutorialSpline_onTutorialSplineActive));
}

void UIMainGame::OnDisable()
{
    m_scoreUpdated.Reset();
    m_pickup.Reset();
    m_reached.Reset();
    m_hitObstacle.Reset();
    m_scoreMult.Reset();
    m_gameEnd.Reset();
    m_tutorialSpline.Reset();
    // Ends a running count-up, which would otherwise go on writing to the score label after the
    // display is disabled.
    m_countUp.Kill();
}

void UIMainGame::Initialize()
{
    currScore = 0;
    if (ScoreText)
    {
        ScoreText->text = "0";
    }
    if (ScoreText2)
    {
        ScoreText2->GetGameObject().SetActive(false);
    }
    if (LevelText)
    {
        LevelText->text = "LEVEL " + std::to_string(CurrentGame::level);
    }
    // Zero strength also keeps Update idle, so the panel hidden below stays hidden until the next
    // hit.
    fxPanelAlpha = 0.0f;
    if (FXPanelCG)
    {
        FXPanelCG->SetAlpha(0.0f);
    }
    if (FXPanel)
    {
        FXPanel->GetGameObject().SetActive(false);
    }
    if (ScoresObj)
    {
        ScoresObj->SetActive(false);
    }
    StopTutorialHand();
    // The text goes back only if it is still active and not already free, which prevents returning
    // the same item twice.
    if (m_impactText && m_impactText->ActiveSelf() && !ObjectPool::Instance()->IsInFreeSet(m_impactText.Get()))
    {
        ObjectPool::Instance()->ReturnItemToPool(m_impactText.Get());
    }
    // Forgotten in either case, because the pool may hand the same object to another user later.
    m_impactText = nullptr;
}

void UIMainGame::Update()
{
    // Nothing is drawn at zero strength. The frame that reaches zero has already written that
    // value to the group, so no faint flash remains.
    if (fxPanelAlpha <= 0.0f)
    {
        return;
    }
    // Initialize switches the panel off, so the first hit of a level has to switch it on. After
    // the fade it stays active at zero alpha.
    if (FXPanel && !FXPanel->GetGameObject().ActiveSelf())
    {
        FXPanel->GetGameObject().SetActive(true);
    }
    // Scaled by frame time: a frame of 0.1 s takes 1.0 down to 0.7. The lower bound keeps the
    // strength within 0..1.
    fxPanelAlpha = std::max(0.0f, fxPanelAlpha - kFlashFadePerSecond * Time::DeltaTime());
    if (FXPanelCG)
    {
        FXPanelCG->SetAlpha(fxPanelAlpha);
    }
}

Vector2 UIMainGame::WorldToDisplay(const Vector3& worldPos) const
{
    const Camera* camera = Camera::main();
    const auto* canvas = GetGameObject().GetComponent<ui::Canvas>();
    // With no main camera, or no canvas on this object, the answer is the centre of the display.
    if (camera == nullptr || canvas == nullptr)
    {
        return {0, 0};
    }
    const Vector3 screen = camera->WorldToScreenPoint(worldPos);
    // Taking off half the canvas size moves the origin to the centre: on a canvas 1000 units wide,
    // x = 750 becomes 250.
    return canvas->ScreenToCanvas(Vector2(screen.x, screen.y)) - canvas->Size() * 0.5f;
}

Vector2 UIMainGame::DisplayPointOf(const GameObject& widget) const
{
    return UICoinDynamic::PointOn(GetGameObject(), widget);
}

void UIMainGame::ShowCashGainUX(const Vector3& worldPos)
{
    // Without a score label the icon flies to the centre of the display.
    const Vector2 target = ScoreText ? DisplayPointOf(ScoreText->GetGameObject()) : Vector2(0, 0);
    UICoinDynamic::Spawn(GetGameObject(), WorldToDisplay(worldPos), kCashIconScale, target);
}

void UIMainGame::ProcessFinalScoreMultUX(const ScoreMultiplierInfo& info, std::function<void()> callback)
{
    // When the pool has no text to give, only the multiplier is left out; the count-up below is
    // still scheduled.
    if (GameObject* impact = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ImpactText"))
    {
        m_impactText = impact;
        impact->GetTransform().SetParent(&GetGameObject().GetTransform(), false);
        const Vector2 score = ScoreText ? DisplayPointOf(ScoreText->GetGameObject()) : Vector2(0, 0);
        if (auto* rect = impact->GetComponent<ui::RectTransform>())
        {
            rect->anchoredPosition = score - Vector2(0.0f, kMultiplierDrop);
        }
        if (auto* text = impact->GetComponent<UIDynamicRichText>())
        {
            char mult[32];
            // One decimal is printed, so a multiplier of 3 reads "x3.0" and 2.5 reads "x2.5".
            std::snprintf(mult, sizeof mult, "x%.1f", static_cast<double>(info.mult));
            text->Initialize(mult, "", kMultiplierFontSize, kMultiplierSecFontSize);
        }
    }
    Ref<UIMainGame> self(this);
    // Gives the multiplier time to be read before the score moves. The callback is handed on to
    // AnimateScore, which runs it when the count ends.
    TweenService::DelayedCall(kCountUpDelaySeconds,
                              [self, info, callback]
                              {
                                  if (self)
                                  {
                                      self->AnimateScore(info.currScore, info.newScore, callback);
                                  }
                              })
        .SetTarget(this);
}

void UIMainGame::AnimateScore(std::int32_t fromScore, std::int32_t toScore, std::function<void()> cb)
{
    // A count still running is stopped first, so that only one tween writes the label.
    m_countUp.Kill();
    Ref<ui::Text> label = ScoreText;
    m_countUp = TweenService::Value(static_cast<float>(fromScore), static_cast<float>(toScore), kCountUpSeconds,
                                    [label, toScore](float value)
                                    {
                                        if (label)
                                        {
                                            // Whole numbers only, truncated toward zero, never past the end.
                                            const auto shown = static_cast<std::int32_t>(std::trunc(value));
                                            label->text = std::to_string(std::min(shown, toScore));
                                        }
                                    })
                    .SetTarget(this)
                    .OnComplete(
                        [label, toScore, cb]
                        {
                            if (label)
                            {
                                // Writes the exact integer at the end, since the tween works in
                                // floats, which cannot hold every whole number above 16,777,216.
                                label->text = std::to_string(toScore);
                            }
                            if (cb)
                            {
                                cb();
                            }
                        });
}

void UIMainGame::StartGemCollect(int visibleAmt, const Vector3& worldPos, std::function<void()> OnComplete)
{
    StartRoutine(ProcessGemCollect(visibleAmt, worldPos, std::move(OnComplete)));
}

// The position and callback are taken by value because the routine outlives the call that starts
// it; a reference could dangle after the first wait.
Routine UIMainGame::ProcessGemCollect(int visibleAmt, Vector3 worldPos, std::function<void()> OnComplete)
{
    const Vector2 start = WorldToDisplay(worldPos);
    // The landing point is the currency display, else the score, else the centre. It is worked out
    // once, so every icon of the burst heads for the same place.
    const GameObject* landing = VCUI ? VCUI.Get() : (ScoreText ? &ScoreText->GetGameObject() : nullptr);
    const Vector2 target = landing ? DisplayPointOf(*landing) : Vector2(0, 0);
    for (int i = 0; i < visibleAmt; ++i)
    {
        const Vector2 offset(static_cast<float>(Random::Range(-200, 200)), static_cast<float>(Random::Range(-10, 10)));
        UICoinDynamic::Spawn(GetGameObject(), start + offset, Random::Range(1.0f, 1.25f), target);
        // A short random gap makes the icons leave one after another instead of all at once.
        co_await WaitForSeconds{Random::Range(0.0f, 0.05f)};
    }
    // Reached even when visibleAmt is zero or less, so OnComplete still follows after one second.
    co_await WaitForSeconds{1.0f};
    if (OnComplete)
    {
        OnComplete();
    }
}

void UIMainGame::ShowTutorialHand(const Spline& spline)
{
    // The old routine must end first, or two of them would move the same hand.
    StopTutorialHand();
    // The cast only serves to build the Ref; the routine does nothing to the spline but evaluate
    // positions on it.
    tutorialHandCR = StartRoutine(StartTutorialHandSpline(Ref<Spline>(const_cast<Spline*>(&spline))));
}

void UIMainGame::StopTutorialHand()
{
    if (tutorialHandCR.IsRunning())
    {
        StopRoutine(tutorialHandCR);
    }
    tutorialHandCR = {};
    // Hides the hand even when no routine was running, which Initialize relies on for a clean
    // start.
    if (TutorialHand)
    {
        TutorialHand->SetActive(false);
    }
}

void UIMainGame::PlaceHand(const Vector3& worldPos)
{
    if (auto* rect = TutorialHand ? TutorialHand->GetComponent<ui::RectTransform>() : nullptr)
    {
        rect->anchoredPosition = WorldToDisplay(worldPos);
    }
}

// Loops along the path for as long as the spline exists. At 0.5 of the path per second a pass
// takes about 2 s, followed by a rest of 0.5 s and one frame at the exact end. StopTutorialHand
// ends the loop from outside.
Routine UIMainGame::StartTutorialHandSpline(Ref<Spline> spline)
{
    co_await WaitForSeconds{kHandStartSeconds};
    if (TutorialHand)
    {
        // Nothing is awaited between showing the hand and placing it, so it does not wait a frame
        // at its old position.
        TutorialHand->SetActive(true);
    }
    float p = 0.0f;
    while (spline)
    {
        p = std::min(1.0f, p + kHandSpeed * Time::DeltaTime());
        const Vector3 at = spline->EvaluatePosition(p);
        if (p < 1.0f)
        {
            PlaceHand(at);
            co_await NextFrame{};
            continue;
        }
        // Progress restarts here, so the next pass begins at the start of the path.
        p = 0.0f;
        co_await WaitForSeconds{kHandRestSeconds}; // the hand rests where it was drawn last
        // The spline may have gone during the rest, and the loop condition was tested before it.
        if (!spline)
        {
            break;
        }
        PlaceHand(spline->EvaluatePosition(1.0));
        co_await NextFrame{};
    }
}

void UIMainGame::ShowScores()
{
    if (ScoresObj && !ScoresObj->ActiveSelf())
    {
        ScoresObj->SetActive(true);
    }
}

void UIMainGame::ScoringSystem_onScoreUpdated()
{
    // The event carries no amount, so the total is read afresh instead of being added up here.
    currScore = ScoringSystem::Instance()->GetSessionScore();
    if (ScoreText)
    {
        ScoreText->text = std::to_string(currScore);
    }
}

// Type and amount are ignored: each pickup sends one icon, whatever it was worth.
void UIMainGame::Pickup_onPickup(PickupType, int, const Vector3& position)
{
    ShowScores();
    ShowCashGainUX(position);
}

void UIMainGame::PathManager_onCharacterReachedDestination(const Vector3& position)
{
    ShowScores();
    ShowCashGainUX(position);
}

// Only sets the strength; Update draws and fades it. A second hit during a fade restarts the flash
// at full strength.
void UIMainGame::PathManager_onCharacterHitObstacle(const Vector3&) { fxPanelAlpha = 1.0f; }

void UIMainGame::GameManager_onScoreMultProcessed(const ScoreMultiplierInfo& info, std::function<void()> callback)
{
    ProcessFinalScoreMultUX(info, std::move(callback));
}

void UIMainGame::TutorialSpline_onTutorialSplineActive(Spline* spline, bool active)
{
    // An active event without a spline is treated like an inactive one and hides the hand.
    if (active && spline != nullptr)
    {
        ShowTutorialHand(*spline);
    }
    else
    {
        StopTutorialHand();
    }
}

void UIMainGame::GameManager_onGameEnd() { ObjectPool::Instance()->ReturnItemToPool(&GetGameObject()); }
