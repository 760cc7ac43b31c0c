// The achievements screen of the desktop games service ("UI_Achievements"): every achievement the
// game defines, in definition order, with its progress as the local service's file holds it and
// whether it is earned (progress 100), and how many are earned. It only shows what the service
// holds and never reports anything.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/services/LocalGamesService.h"
#include "game/framework/IInitCallBack.h"
#include "game/ui/ISampleContentScreen.h"

#include <map>
#include <string>
#include <vector>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

class UIAchievementsMenu : public engine::Component,
                           public IInitialize,
                           public IResetToDefaults,
                           public ISampleContentScreen
{
public:
    /// What one line of the list shows.
    struct Entry
    {
        std::string id;          ///< games-service identifier
        std::string title;       ///< short name ("SCORE 50")
        std::string description; ///< what earns it ("Reach a best score of 50")
        double percent = 0;      ///< progress, 0..100
        bool earned = false;     ///< progress reached 100
    };
    /// The widgets of one line.
    struct Row
    {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Text> title;
        engine::Ref<engine::ui::Text> description;
        engine::Ref<engine::ui::Image> progressFill;
        engine::Ref<engine::ui::Text> percentText;
        engine::Ref<engine::GameObject> earnedObj; ///< the earned badge
        engine::Ref<engine::ui::Image> icon;       ///< bright when earned, faded otherwise
    };

    /// The lines, top to bottom (as many as the screen has room for).
    std::vector<Row> rows;
    /// "N OF M EARNED".
    engine::Ref<engine::ui::Text> SummaryText;

    /// Every defined achievement with its progress in `progress` (by id; absent is 0).
    static std::vector<Entry> EntriesFor(const std::map<std::string, double>& progress);

    /// Shows the achievements with `service`'s progress.
    void Show(const engine::LocalGamesService& service);
    /// Shows `entries` (those beyond the rows are not shown).
    void Show(const std::vector<Entry>& entries);
    /// Shows the current games service's progress (none when it is not the local one).
    void Initialize() override;
    /// Two earned, one part-way, the rest not started.
    void ShowSampleContent() override;
    /// Ready for the next opening.
    void ResetToDefaults() override;
    /// Returns the screen to the pool (once per opening).
    void CloseMenu();

private:
    bool m_closing = false;
};
