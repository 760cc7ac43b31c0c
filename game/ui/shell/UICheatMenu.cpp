/*
 * Runs the debug menu's actions: typed values are parsed and written to the game's data, and
 * buttons open pool screens filled with sample content. Results go through Status to the text line
 * and the log. Actions that leave the menu close it first, and m_closing makes a second close or
 * open request do nothing until Initialize or ResetToDefaults clears it.
 */
#include "game/ui/shell/UICheatMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/framework/GameLevels.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/VirtualStorage.h"
#include "game/session/SessionDetails.h"
#include "game/ui/ISampleContentScreen.h"
#include "game/ui/IVirtualCurrencyRewardScreen.h"
#include "game/ui/UIScreenOpener.h"
#include "game/ui/prefabs/PrefabParts.h"
#include "game/ui/shell/UIOfflineGemsRewardMenu.h"
#include "game/ui/skins/SkinCatalogue.h"

#include <cctype>
#include <charconv>

using namespace engine;

namespace
{
/// The colour of the entry that loads the skin catalogue (set apart from the screens' buttons).
const Color kSkinsColor{0.55f, 0.85f, 0.45f, 1.0f};
} // namespace

std::optional<std::int32_t> UICheatMenu::ParseInt32(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    // The cast matters: isspace is undefined for negative char values, which bytes above 127 can
    // be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    {
        --end;
    }
    // from_chars accepts a minus but no plus, so the plus is skipped by hand. A second sign is
    // refused here, since "+-7" would otherwise read as -7.
    if (begin < end && text[begin] == '+')
    {
        ++begin;
        if (begin < end && (text[begin] == '-' || text[begin] == '+'))
        {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // The number must use up all the remaining text: "12a" stops at the a, "2147483648" is out of
    // range, and blank text leaves first equal to last; each gives nothing.
    if (first == last || ec != std::errc() || ptr != last)
    {
        return std::nullopt;
    }
    return value;
}

GameObject* UICheatMenu::ShowScreen(const std::string& itemName)
{
    bool alreadyOpen = false;
    GameObject* screen = UIScreenOpener::Open(itemName, &alreadyOpen);
    if (screen == nullptr || alreadyOpen)
    {
        return screen; // an open screen is left as it is
    }
    // The first match wins, so order counts: IInitialize comes last as the general case, and a
    // screen that also offers a more specific interface gets only that one's sample data. A screen
    // matching none is returned as it opened.
    if (auto* score = screen->GetComponent<IScoreCoinsScreen>())
    {
        ScoreCoinsDetails details;
        details.ScoreText = "LEVEL 3 COMPLETE!";
        details.CoinsText = "120";
        details.totalCoinsGained = 120;
        details.isBest = true;
        score->StartScreen(details, false);
    }
    else if (auto* retry = screen->GetComponent<IGameOverScreen>())
    {
        retry->Initialize(GameOverDetails{"RETRY"});
    }
    else if (auto* reward = screen->GetComponent<UIOfflineGemsRewardMenu>())
    {
        reward->Initialize(25, {});
    }
    else if (auto* burst = screen->GetComponent<IVirtualCurrencyRewardScreen>())
    {
        burst->Initialize(30, {});
    }
    else if (auto* sample = screen->GetComponent<ISampleContentScreen>())
    {
        sample->ShowSampleContent();
    }
    else if (auto* init = screen->GetComponent<IInitialize>())
    {
        init->Initialize();
    }
    return screen;
}

void UICheatMenu::Initialize()
{
    // The pooled menu is used again after closing, so the flag must be cleared or CloseMenu and
    // OpenScreen would return at once.
    m_closing = false;
    Status("");
    FillScreenList();
}

void UICheatMenu::ResetToDefaults() { m_closing = false; }

void UICheatMenu::Status(const std::string& line)
{
    if (StatusText)
    {
        StatusText->text = line;
    }
    // An empty line clears the text without leaving an entry in the log.
    if (!line.empty())
    {
        Log::Info("Debug menu: " + line);
    }
}

void UICheatMenu::SetHighscore(const std::string& val)
{
    const auto value = ParseInt32(val);
    if (!value)
    {
        Status("not a whole number: '" + val + "'");
        return;
    }
    // The score is kept in two places, the game data and the statistics, and both have to change
    // together.
    GameDataManager::Instance()->SetHighScoreForced(*value);
    GameStatistics::Instance()->SetGameStat(GameStatistics::HIGHSCORE, *value);
    Status("high score set to " + std::to_string(*value));
}

void UICheatMenu::SetCurrency(const std::string& val)
{
    const auto value = ParseInt32(val);
    if (!value)
    {
        Status("not a whole number: '" + val + "'");
        return;
    }
    QAVVirtualStorage::VirtualStorage::SetItemBalance("Cash", *value, true);
    // Reads the balance back rather than echoing the input, so the line shows what the storage
    // kept.
    Status("cash set to " + std::to_string(QAVVirtualStorage::VirtualStorage::GetItemBalance("Cash")));
}

void UICheatMenu::JumpToLevel(const std::string& val)
{
    const auto value = ParseInt32(val);
    // The emptiness test must come first, as it guards the dereference; 0 and negative numbers are
    // refused too.
    if (!value || *value < 1)
    {
        Status("not a level number (1 or more): '" + val + "'");
        return;
    }
    GameDataManager* data = GameDataManager::Instance();
    // The new level is stored and saved before the load is requested.
    data->GetPlayerData()->Level = *value;
    data->Save();
    Status("loading level " + std::to_string(*value));
    CloseMenu();
    LevelLoader::Instance()->LoadLevel(GameLevels::MainLevel, true, {});
}

void UICheatMenu::LoadSkinCatalogue()
{
    const engine::Status loaded = SkinCatalogue::Load();
    // On failure the menu stays open with the error shown, and the counts below are not read.
    if (!loaded)
    {
        Status("skin catalogue: " + loaded.ErrorMessage());
        return;
    }
    const CharacterDataManager* catalogue = CharacterDataManager::Instance();
    Status("skin catalogue: " + std::to_string(catalogue->GetTotalCharactersCount()) + " characters, " +
           std::to_string(catalogue->GetTotalGlovesCount()) + " gloves");
}

void UICheatMenu::OpenScreen(const std::string& itemName)
{
    // Once the menu is closing, a further press must not open another screen.
    if (m_closing)
    {
        return;
    }
    CloseMenu();
    ShowScreen(itemName);
}

void UICheatMenu::CloseMenu()
{
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    ObjectPool::Instance()->ReturnItemToPool(&GetGameObject());
}

void UICheatMenu::FillScreenList()
{
    // The buttons stay on the menu through its returns to the pool, and ResetToDefaults leaves
    // this flag set; filling again would list each screen twice.
    if (m_listFilled || !ScreenList)
    {
        return;
    }
    m_listFilled = true;
    Ref<UICheatMenu> self(this);
    {
        GameObject* cell = PrefabParts::Child(*ScreenList, "LoadSkins", {0, 0}, {300, 84});
        PrefabParts::MakePressable(*cell, PrefabParts::Panel(*cell, kSkinsColor, 24, true),
                                   [self]
                                   {
                                       if (self)
                                       {
                                           self->LoadSkinCatalogue();
                                       }
                                   });
        ui::Text* text = PrefabParts::Label(*cell, "Label", {0, 0}, {280, 76}, 30, "LOAD SKINS");
        text->color = PrefabParts::kPanel;
    }
    for (const std::string& name : UIScreenOpener::ScreenNames())
    {
        // The menu leaves itself out of its own list.
        if (name == GetGameObject().GetName())
        {
            continue;
        }
        // Only the label loses the prefix: "UI_InfoPopUp" shows as "InfoPopUp", while the handler
        // keeps its own copy of the full name for the pool lookup.
        std::string label = name.rfind("UI_", 0) == 0 ? name.substr(3) : name;
        GameObject* cell = PrefabParts::Child(*ScreenList, name.c_str(), {0, 0}, {300, 84});
        PrefabParts::MakePressable(*cell, PrefabParts::Panel(*cell, PrefabParts::kAccent, 24, true),
                                   [self, name]
                                   {
                                       if (self)
                                       {
                                           self->OpenScreen(name);
                                       }
                                   });
        ui::Text* text = PrefabParts::Label(*cell, "Label", {0, 0}, {280, 76}, 30, label);
        text->color = PrefabParts::kPanel;
        // Long names stay on one line and shrink from size 30 down to 16 at the least.
        text->wrap = false;
        text->bestFit = true;
        text->minFontSize = 16;
        text->maxFontSize = 30;
    }
}
