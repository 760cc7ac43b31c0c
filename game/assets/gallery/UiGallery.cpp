/*
 * Plays a fixed sequence of interface screens once the main level is up. StartUiGallery keeps the
 * data folder and subscribes to level loading; the first "MainLevel" creates a lasting object
 * whose component runs Timeline as a routine. Timeline opens and closes the screens in turn, with
 * waits between them. Pop-ups and end screens belong to UISystem or the object pool and are handed
 * back there, whereas the ball shop is built by hand and destroyed.
 */
#include "game/assets/gallery/UiGallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameTags.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/session/SessionDetails.h"
#include "game/ui/UIBallSelectMenu.h"
#include "game/ui/UICurrencyReader.h"
#include "game/ui/UISystem.h"

using namespace engine;

namespace
{
/// Where the shipped data is, as the runtime found it.
std::string& AssetsFolder()
{
    // Created on first use and kept for the whole run, so the folder set at start-up is still
    // there when the shop opens much later.
    static std::string folder;
    return folder;
}

/// Plays the gallery's timeline (seconds after the main level has loaded).
class UiGalleryDirector : public Component
{
public:
    void Start() override { StartRoutine(Timeline()); }

private:
    // Two messages share the Top location so that one has to follow the other, while the Middle
    // one goes elsewhere. The confirm pop-up's answer is logged and has no other effect.
    static void ShowNotificationsAndConfirm()
    {
        UISystem* ui = UISystem::Instance();
        ui->ShowGenericUINotification("WELCOME BACK!", UISystem::NotificationLocation::Top);
        ui->ShowGenericUINotification("3 NEW RUNNERS UNLOCKED", UISystem::NotificationLocation::Middle);
        ui->ShowGenericUINotification("LEVEL 7", UISystem::NotificationLocation::Top);
        ui->OpenConfirmPopUp(
            "Spend <color=#FFD21E>$250</color> on a bigger rocket?", "UPGRADE",
            [](bool yes) { Log::Info(yes ? "Gallery: the player answered yes" : "Gallery: the player answered no"); });
    }
    static void ShowInfo()
    {
        UISystem::Instance()->OpenInfoPopUp("Level complete! You earned <color=lime>$120</color>.", "", [](bool) {});
    }

    // Returns the object rather than its RectTransform so the caller can add an image, text or
    // layout to it in the same expression.
    static GameObject* Widget(const char* name, Transform& parent, Vector2 pos, Vector2 size)
    {
        auto* go = GameObject::Create(name, &parent);
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }

    /// The shipped catalogue, read into the catalogue manager (the game itself never loads it).
    static bool LoadCatalogue()
    {
        CharacterDataManager* catalogue = CharacterDataManager::Instance();
        // A catalogue that already holds characters is left as it is, so showing the shop again
        // does not read the file a second time.
        if (catalogue->GetTotalCharactersCount() > 0)
        {
            return true;
        }
        auto asset = CharacterDataManager::ReadTextAsset(AssetsFolder() + "/data/Characters.xml");
        if (!asset)
        {
            Log::Error("Gallery: " + asset.ErrorMessage());
            return false;
        }
        // The text has to be in the manager before LoadCharacters, which is handed nothing but the
        // manager.
        catalogue->CharactersXML = asset.Value();
        return CharacterCatalogueSeam::LoadCharacters(*catalogue).Ok();
    }

    /// The ball shop: a title, the gem balance and one card per catalogue character.
    static void ShowBallShop()
    {
        // Without a catalogue no page is created; the error is logged for an unreadable file, and
        // the timeline goes on.
        if (!LoadCatalogue())
        {
            return;
        }
        GameObject* root = GameObject::Create("BallShopPage");
        // The page stays inactive while it is put together, because activation fills the grid and
        // the menu needs BallsTransform by then. Activating it earlier would run the menu without
        // its grid.
        root->SetActive(false);
        root->AddComponent<ui::Canvas>()->sortingOrder = 60;
        auto* bg = Widget("Background", root->GetTransform(), {0, 0}, {0, 0});
        bg->GetComponent<ui::RectTransform>()->StretchToParent();
        bg->AddComponent<ui::Image>()->color = Color{0.08f, 0.09f, 0.14f, 0.96f};
        auto* title = Widget("Title", root->GetTransform(), {0, 780}, {900, 120})->AddComponent<ui::Text>();
        title->text = "BALL SHOP";
        title->fontSize = 84;
        // The text needs a material of its own before the glow can be set; a new one also keeps
        // the glow off other texts.
        title->fontMaterial = std::make_shared<ui::FontMaterial>();
        title->fontMaterial->glowColor = Color{1.0f, 0.75f, 0.2f, 0.8f};
        title->fontMaterial->SetGlowPower(0.7f);

        auto* balance = Widget("Gems", root->GetTransform(), {0, 660}, {320, 90});
        auto* pill = balance->AddComponent<ui::Image>();
        pill->color = Color{0.20f, 0.23f, 0.33f, 1.0f};
        // Half of the 90 unit height, which rounds the ends fully into a pill.
        pill->cornerRadius = 45;
        auto* gem = Widget("GemIcon", balance->GetTransform(), {-100, 0}, {64, 64})->AddComponent<ui::Image>();
        gem->texture = ui::Icons::MakeTexture("Gem", 96);
        auto* reader = balance->AddComponent<UICurrencyReader>();
        reader->CurrencyID = QAVVirtualStorage::VirtualAssets::VID::Gems;
        reader->Amount = Widget("Amount", balance->GetTransform(), {30, 0}, {180, 80})->AddComponent<ui::Text>();
        reader->Amount->fontSize = 52;

        auto* grid = Widget("Balls", root->GetTransform(), {0, -120}, {972, 1300});
        auto* layout = grid->AddComponent<ui::GridLayout>();
        // Three cells of 300 and two gaps of 36 make 972, exactly the width of the grid; change
        // the cell size, spacing or column count together with that width.
        layout->cellSize = {300, 420};
        layout->spacing = {36, 36};
        layout->fixedColumnCount = 3;
        auto* menu = root->AddComponent<UIBallSelectMenu>();
        menu->BallsTransform = &grid->GetTransform();
        root->SetActive(true); // fills the grid
        // The selectors exist only after the activation above, and the list may be empty or start
        // with a cleared reference.
        if (!menu->selectors.empty() && menu->selectors.front())
        {
            menu->selectors.front()->SelectBall(); // the starting ball, marked
        }
        Log::Info("Gallery: the ball shop shows " + std::to_string(menu->selectors.size()) + " balls");
    }

    /// The screens after a level, over the main menu: the score screen of a won level 3 (a new
    /// best), then the retry screen.
    static GameObject* ShowScoreScreen()
    {
        GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_ScoreCoins");
        // Handles both a pool that gives no screen and a screen without the expected component; in
        // either case nothing is started.
        if (auto* panel = screen ? screen->GetComponent<IScoreCoinsScreen>() : nullptr)
        {
            ScoreCoinsDetails details;
            details.ScoreText = "Level 3";
            details.CoinsText = "120";
            details.totalCoinsGained = 120;
            details.isBest = true;
            panel->StartScreen(details, false);
        }
        // Returned even when no panel was found, so that the timeline can still give the object
        // back to the pool.
        return screen;
    }
    /// Takes back every screen and pop-up still open, so the level shows as it does after a play.
    static void CloseInterface()
    {
        ObjectPool* pool = ObjectPool::Instance();
        // The open items are gathered first and returned afterwards, so the walk over
        // poolItemReferences is finished before ReturnItemToPool can touch the pool's lists.
        std::vector<GameObject*> open;
        for (auto& ref : pool->poolItemReferences)
        {
            // Passes over references that are gone, inactive objects, items with another tag and
            // those already free, which must not be returned twice.
            if (ref && ref->ActiveSelf() && ref->CompareTag(Tags::GetTagFor(GameTags::UI)) &&
                !pool->IsInFreeSet(ref.Get()))
            {
                open.push_back(ref.Get());
            }
        }
        for (GameObject* item : open)
        {
            pool->ReturnItemToPool(item);
        }
    }
    // Nothing takes this screen back: it is the last step of the timeline and stays open.
    static void ShowRetryScreen()
    {
        GameObject* screen = ObjectPool::Instance()->GetItemFromPool(GameTags::UI, "UI_GameOver");
        if (auto* retry = screen ? screen->GetComponent<IGameOverScreen>() : nullptr)
        {
            retry->Initialize(GameOverDetails{"RETRY"});
        }
    }

    // The waits add up from the start of the routine: notifications at 0.3 s, the info pop-up at
    // 6.3, loading from 10.3 to 12.3, the shop from 12.8 to 15.8, the score from 16.3 to 20.3 and
    // the retry screen at 20.8. Changing one wait shifts all later steps, and with them any
    // screenshot frame chosen by hand.
    Routine Timeline()
    {
        co_await WaitForSecondsRealtime{0.3f};
        ShowNotificationsAndConfirm();
        co_await WaitForSecondsRealtime{6.0f};
        ShowInfo();
        co_await WaitForSecondsRealtime{4.0f};
        UISystem::Instance()->ShowGenericLoading();
        co_await WaitForSecondsRealtime{2.0f};
        UISystem::Instance()->CloseGenericLoading();
        co_await WaitForSecondsRealtime{0.5f};
        ShowBallShop();
        co_await WaitForSecondsRealtime{3.0f};
        // Looked up by name because ShowBallShop returns nothing; the page is absent if the
        // catalogue failed to load. The name must match the one given there.
        if (GameObject* shop = GameObject::Find("BallShopPage"))
        {
            Object::Destroy(shop);
        }
        // The page above is not a pool item and needed its own removal; this clears the pooled
        // pop-ups left from the earlier steps before the score screen appears.
        CloseInterface();
        co_await WaitForSecondsRealtime{0.5f};
        GameObject* score = ShowScoreScreen();
        co_await WaitForSecondsRealtime{4.0f};
        ObjectPool::Instance()->ReturnItemToPool(score);
        co_await WaitForSecondsRealtime{0.5f};
        ShowRetryScreen();
        Log::Info("Gallery: timeline finished");
    }
};
} // namespace

void StartUiGallery(std::string assetsFolder)
{
    AssetsFolder() = std::move(assetsFolder);
    // The flag is shared so that it outlives this function and stays one and the same flag in any
    // copy of the handler.
    auto started = std::make_shared<bool>(false);
    LevelLoader::afterLevelLoad.Subscribe(
        [started](const std::string& scene)
        {
            // Other scenes are ignored, and so is a later load of the main level, which would
            // otherwise start a second timeline beside the first.
            if (*started || scene != "MainLevel")
            {
                return;
            }
            *started = true;
            GameObject* director = GameObject::Create("UiGallery");
            // Keeps the director, and the routine it runs, alive when another scene is loaded.
            GameObject::DontDestroyOnLoad(director);
            director->AddComponent<UiGalleryDirector>();
            Log::Info("Gallery: showing the interface");
        });
}
