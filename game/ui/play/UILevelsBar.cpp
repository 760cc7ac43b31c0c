/*
 * Gathers the level tiles once, then on each enable reads the saved level, works out the block it
 * belongs to and sets every tile and the fill from it. While enabled it listens for finished
 * levels and answers each with a delayed tween of the fill. The block start kept in startlevel
 * links the two paths, so Init has to run before a finish is handled.
 */
#include "game/ui/play/UILevelsBar.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/progress/GameDataManager.h"
#include "game/session/GameManager.h"
#include "game/ui/play/UILevelProgressTile.h"

using namespace engine;

std::int32_t UILevelsBar::BlockStart(std::int32_t level)
{
    // A multiple of five closes its block and needs its own case: 10 gives 10 - 4 = 6, just as 7
    // gives 7 - 2 + 1 = 6. The general formula alone would turn 10 into 11.
    return level % kBlockSize == 0 ? level - (kBlockSize - 1) : level - level % kBlockSize + 1;
}

void UILevelsBar::Awake()
{
    // Tiles already in the list are kept, so a second run adds no duplicates.
    if (!LevelsParent || !tiles.empty())
    {
        return;
    }
    Transform& parent = LevelsParent->GetTransform();
    for (int i = 0; i < parent.GetChildCount(); ++i)
    {
        if (auto* tile = parent.GetChild(i)->GetGameObject().GetComponent<UILevelProgressTile>())
        {
            tiles.emplace_back(tile);
        }
    }
}

void UILevelsBar::OnEnable()
{
    Ref<UILevelsBar> self(this);
    m_levelFinished = Connection(GameManager::onLevelFinished,
                                 [self](int level)
                                 {
                                     if (self)
                                     {
                                         self->ProcessLevelFinish(level);
                                     }
                                 });
    Init();
}

void UILevelsBar::OnDisable()
{
    m_levelFinished.Reset();
    TweenService::KillTweensOf(this);
}

void UILevelsBar::Init()
{
    if (!GameDataManager::isCreated() || !GameDataManager::Instance()->GetPlayerData())
    {
        return; // built before the save is read: the bar shows its level when it is next enabled
    }
    const std::int32_t level = GameDataManager::Instance()->GetPlayerData()->Level;
    // Set before ProcessInfo, which counts tile levels and fill steps from it.
    startlevel = BlockStart(level);
    ProcessInfo(level);
}

// Five tiles have four gaps between them, so level 8 in the block starting at 6 fills 2 / 4 = 0.5.
float UILevelsBar::FillFor(float steps) const
{
    // A bar of one tile has no distance to fill: it is full once its level is reached.
    return range > 1 ? steps / static_cast<float>(range - 1) : (steps >= 0.0f ? 1.0f : 0.0f);
}

void UILevelsBar::ProcessInfo(std::int32_t currLevel)
{
    // Stops at the shorter of range and the tile list.
    for (std::int32_t i = 0; i < range && i < static_cast<std::int32_t>(tiles.size()); ++i)
    {
        if (!tiles[static_cast<std::size_t>(i)])
        {
            continue;
        }
        LevelProgressTileDetails details;
        details.levelId = startlevel + i;
        details.isComplete = details.levelId < currLevel;
        details.isCurrent = details.levelId == currLevel;
        details.isBonus = false;
        tiles[static_cast<std::size_t>(i)]->Init(details);
    }
    if (FillImg)
    {
        FillImg->SetFillAmount(FillFor(static_cast<float>(currLevel - startlevel)));
    }
}

void UILevelsBar::ProcessLevelFinish(std::int32_t level)
{
    if (!FillImg)
    {
        return;
    }
    // Drops a fill still waiting or moving, so that two tweens never write the same image.
    TweenService::KillTweensOf(this);
    Ref<ui::Image> fill = FillImg;
    // The extra step aims at the next tile: finishing 8 in the block from 6 gives 3 / 4 = 0.75.
    const float to = FillFor(static_cast<float>(level - startlevel + 1));
    TweenService::To([fill] { return fill ? fill->GetFillAmount() : 0.0f; },
                     [fill](float v)
                     {
                         if (fill)
                         {
                             fill->SetFillAmount(v);
                         }
                     },
                     to, kFillSeconds)
        .SetDelay(kFillDelaySeconds)
        .SetTarget(this);
}
