/*
 * Paints one tile from its details and updates it when a level finishes. While enabled, the tile
 * listens to GameManager::onLevelFinished and compares the finished number with its own, so
 * neighbouring tiles react to the same event without knowing each other. The changes are delayed
 * calls tied to the tile, and they update lptd along with the visuals because the text colour and
 * picture choices read it.
 */
#include "game/ui/play/UILevelProgressTile.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/session/GameManager.h"

#include <string>

using namespace engine;

void UILevelProgressTile::OnEnable()
{
    Ref<UILevelProgressTile> self(this);
    m_levelFinished = Connection(GameManager::onLevelFinished,
                                 [self](int finished)
                                 {
                                     if (self)
                                     {
                                         self->GameManager_onLevelFinished(finished);
                                     }
                                 });
}

void UILevelProgressTile::OnDisable()
{
    // Ends the subscription, and the kill below drops a change still waiting. A tile disabled
    // during its delay therefore keeps its old state until Init is given new details.
    m_levelFinished.Reset();
    TweenService::KillTweensOf(this);
}

void UILevelProgressTile::Init(const LevelProgressTileDetails& details)
{
    // Stored first, because ProcessText, ProcessBoss and ProcessBonus read lptd rather than only
    // their arguments.
    lptd = details;
    level = details.levelId;
    if (MainText)
    {
        MainText->text = std::to_string(level);
    }
    ProcessText();
    SetComplete(details.isComplete);
    SetCurrent(details.isCurrent);
    ProcessBoss(details.isBoss);
    ProcessBonus(details.isBonus);
}

void UILevelProgressTile::ProcessText()
{
    if (MainText)
    {
        MainText->color = (lptd.isCurrent || lptd.isComplete) ? Color::White() : defTextColor;
    }
}

void UILevelProgressTile::SetComplete(bool flag)
{
    if (BG)
    {
        BG->color = flag ? completeBGColor : Color::White();
    }
}

void UILevelProgressTile::SetCurrent(bool flag)
{
    if (CurrLevelIndicator)
    {
        CurrLevelIndicator->GetGameObject().SetActive(flag);
    }
    if (CurrentActiveFX)
    {
        CurrentActiveFX->SetActive(flag);
    }
    GetGameObject().GetTransform().SetLocalScale(Vector3(flag ? kCurrentScale : 1.0f));
}

void UILevelProgressTile::ProcessBoss(bool flag)
{
    if (MainText)
    {
        // Tests the bonus flag too, as ProcessBonus does with the boss flag. Otherwise, on a boss
        // tile, the ProcessBonus(false) that follows in Init would show the number again over the
        // picture.
        MainText->GetGameObject().SetActive(!flag && !lptd.isBonus);
    }
    if (BossLevelImg)
    {
        BossLevelImg->GetGameObject().SetActive(flag);
    }
}

void UILevelProgressTile::ProcessBonus(bool flag)
{
    if (MainText)
    {
        MainText->GetGameObject().SetActive(!flag && !lptd.isBoss);
    }
    if (BonusLevelImg)
    {
        BonusLevelImg->GetGameObject().SetActive(flag);
    }
}

void UILevelProgressTile::ProcessLevelFinish()
{
    // The flags change before ProcessText runs; with isComplete set, the number stays white
    // although the tile is no longer current.
    lptd.isCurrent = false;
    lptd.isComplete = true;
    SetCurrent(false);
    SetComplete(true);
    ProcessText();
    if (LevelCompleteFX)
    {
        LevelCompleteFX->SetActive(false); // restarts its animation
        LevelCompleteFX->SetActive(true);
    }
}

void UILevelProgressTile::GameManager_onLevelFinished(int finished)
{
    Ref<UILevelProgressTile> self(this);
    // If level 4 finishes, tile 4 turns complete and shrinks to normal size after 1 s, and tile 5
    // becomes current after 3 s. Between the two, neither is marked current.
    if (finished == level)
    {
        TweenService::DelayedCall(kCompleteDelaySeconds,
                                  [self]
                                  {
                                      if (self)
                                      {
                                          self->ProcessLevelFinish();
                                      }
                                  })
            .SetTarget(this);
    }
    else if (finished + 1 == level)
    {
        TweenService::DelayedCall(kNextCurrentDelaySeconds,
                                  [self]
                                  {
                                      if (self)
                                      {
                                          // Set before ProcessText, which would otherwise keep the
                                          // number in defTextColor.
                                          self->lptd.isCurrent = true;
                                          self->SetCurrent(true);
                                          self->ProcessText();
                                      }
                                  })
            .SetTarget(this);
    }
}
