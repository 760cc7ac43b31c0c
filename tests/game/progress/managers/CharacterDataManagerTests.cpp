// The character and glove catalogue: start-up, the answers of an empty catalogue, reading the two
// assets (cost elements overriding each other, bonuses, base levels), a bad item stopping the load
// with the earlier items kept, unlock queries through the save data, the badge pass and its event,
// and the shipped catalogue files.
#include "engine/core/Log.h"
#include "game/framework/UISplashScreen.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/VirtualAssets.h"
#include "tests/game/progress/managers/ProgressTestSupport.h"

using namespace engine;
using namespace progress_test;
using QAVVirtualStorage::VirtualItem;
using QAVVirtualStorage::VirtualStorage;
using CostType = InGameItem::CostType;

namespace
{

/// Registers a gems item beside cash, so gem prices can be met.
struct GemsAndCash : QAVVirtualStorage::IVirtualAssets
{
    std::vector<std::shared_ptr<VirtualItem>> GetVirtualItems() override
    {
        return {std::make_shared<VirtualItem>("Cash", "Cash", "", VirtualItem::VirtualItemType::Consumable, 0, ""),
                std::make_shared<VirtualItem>("Gems", "Gems", "", VirtualItem::VirtualItemType::Consumable, 0, "")};
    }
};

CharacterDataManager::TextAssetRef Asset(std::string name, std::string body)
{
    // The name is what load errors quote, as in "CharactersXML 'Shop'". The XML declaration is
    // added here so that the test bodies can start at their root element.
    return std::make_shared<CharacterDataManager::TextAsset>(
        CharacterDataManager::TextAsset{std::move(name), "<?xml version=\"1.0\"?>\n" + std::move(body)});
}

/// Progress managers plus a catalogue manager on its own object.
struct CatalogueScene : ProgressScene
{
    // The base class is built first, so the progress managers exist by the time this component is
    // added.
    CharacterDataManager* catalogue = GameObject::Create("CharacterDataManager")->AddComponent<CharacterDataManager>();

    /// Loads both assets (either may be empty: not loaded) and builds the save data's records from them.
    void Load(const std::string& characters, const std::string& gloves = "")
    {
        // The ASSERT macros leave only this function when they fail. The calling test is marked as
        // failed but carries on with whatever was loaded.
        if (!characters.empty())
        {
            catalogue->CharactersXML = Asset("TestCharacters", characters);
            ASSERT_TRUE(CharacterCatalogueSeam::LoadCharacters(*catalogue).Ok());
        }
        if (!gloves.empty())
        {
            catalogue->GlovesXML = Asset("TestGloves", gloves);
            ASSERT_TRUE(CharacterCatalogueSeam::LoadGloves(*catalogue).Ok());
        }
        // Both calls come after the loads because they build their records from the catalogue that
        // a load hands to the save data. Run earlier, they would find no items.
        data->InitGameItemsStatusMap();
        data->InitCharactersData();
    }
};

// Two items carry a pair of cost elements to show that the later one wins: level3 has Cost 50 and
// then LevelRequired 3 and ends as Level 3, and words5 has LevelRequired 9 and then WordsRequired
// 5 and ends as Words 5. The Unknown element must be passed over without failing the load.
const char* kShop = R"(<Chars>
  <C id="free"><UpgLevel>4</UpgLevel><Unknown>x</Unknown></C>
  <C id="gems300"><Cost>300</Cost><Special id="2" val="15"/></C>
  <C id="score200"><ScoreRequired>200</ScoreRequired></C>
  <C id="level3"><Cost>50</Cost><LevelRequired>3</LevelRequired></C>
  <C id="words5"><LevelRequired>9</LevelRequired><WordsRequired>5</WordsRequired></C>
</Chars>)";
// g_paid carries an UpgLevel of 7 just to show that it is ignored for gloves.
const char* kGloves = R"(<G>
  <Glove id="g_plain"/>
  <Glove id="g_paid"><Cost>300</Cost><UpgLevel>7</UpgLevel><Special id="1" val="5"/></Glove>
</G>)";

} // namespace

TEST(CharacterDataManager, StartsEmptyAndAnswersAsAnEmptyCatalogue)
{
    CatalogueScene scene;
    // Set inside the callback, because the list has to be looked at while Init is still running;
    // afterwards the entry is gone.
    bool stillRegistered = false;
    scene.catalogue->Init(
        [&]
        {
            for (const Ref<GameObject>& r : UISplashScreen::singletonList())
            {
                stillRegistered |= r.Get() == &scene.catalogue->GetGameObject();
            }
        });
    EXPECT_TRUE(stillRegistered) << "the callback runs before the splash screen is told";
    // Runs straight after Init without stepping a frame, so both the callback and the
    // unregistration must have finished within the call.
    for (const Ref<GameObject>& r : UISplashScreen::singletonList())
    {
        EXPECT_NE(r.Get(), &scene.catalogue->GetGameObject());
    }

    CharacterDataManager& c = *scene.catalogue;
    EXPECT_EQ(c.GetTotalCharactersCount(), 0);
    EXPECT_EQ(c.GetTotalGlovesCount(), 0);
    EXPECT_EQ(c.GetUnlockedCharactersCount(), 0);
    EXPECT_TRUE(c.GetAllItemIDS().empty());
    EXPECT_EQ(c.isNewCharacterAvailableToCheck(), "");
    EXPECT_EQ(c.isNewGloveAvailableToCheck(), "");
    EXPECT_FALSE(c.isNewItemAvailableToCheck());
    EXPECT_FALSE(c.IsCharacterUnlocked("anyone")) << "no first character to compare with, and no crash";
    EXPECT_FALSE(c.IsGloveUnlocked("any"));
    EXPECT_FALSE(c.IsCharacterUnlocked(0));
    EXPECT_FALSE(c.IsItemUnlocked("anyone"));
    EXPECT_EQ(c.GetCharacterData("anyone"), nullptr);
    EXPECT_EQ(c.GetCharacterIdForIndex(-1), "");
    EXPECT_EQ(c.GetIndexForGlove("any"), -1);
    // An empty list adds 1 and a filled one adds 100, so a final value of 1 proves a single event
    // that carried no items.
    int raised = 0;
    Connection on(CharacterDataManager::onItemStatusChecked,
                  [&](const CharacterDataManager::ItemList& l) { raised += l.empty() ? 1 : 100; });
    EXPECT_TRUE(c.CheckForNewItemStatus().empty());
    EXPECT_EQ(raised, 1);
}

TEST(CharacterDataManager, ReadsItemsInFileOrderWithLaterCostElementsWinning)
{
    CatalogueScene scene;
    scene.Load(kShop, kGloves);
    CharacterDataManager& c = *scene.catalogue;
    // Characters come first and gloves second, each group in the order of its file.
    EXPECT_EQ(c.GetAllItemIDS(),
              (std::vector<std::string>{"free", "gems300", "score200", "level3", "words5", "g_plain", "g_paid"}));
    struct Case
    {
        const char* id;
        CostType type;
        int cost;
    };
    // An item without any cost element ends as Gems with cost 0, which is how "free" is recognised
    // as free.
    for (Case k :
         {Case{"free", CostType::Gems, 0}, Case{"gems300", CostType::Gems, 300}, Case{"score200", CostType::Score, 200},
          Case{"level3", CostType::Level, 3}, Case{"words5", CostType::Words, 5}})
    {
        auto item = c.GetCharacterData(k.id);
        ASSERT_TRUE(item) << k.id;
        EXPECT_EQ(item->_CostType, k.type) << k.id;
        EXPECT_EQ(item->_Cost, k.cost) << k.id;
        EXPECT_EQ(item->_ItemType, InGameItem::ItemType::Character);
    }
    EXPECT_EQ(c.GetCharacterData("free")->_BaseUpgLevel, 4);
    EXPECT_EQ(c.GetCharacterData("gems300")->_SpecialAttrType, UpgradeType::Earnings);
    EXPECT_EQ(c.GetCharacterData("gems300")->_SpecialAttrPercVal, 15);
    auto glove = c.GetGloveData("g_paid");
    ASSERT_TRUE(glove);
    EXPECT_EQ(glove->_ItemType, InGameItem::ItemType::Glove);
    EXPECT_EQ(glove->_BaseUpgLevel, 0) << "a base level is read for characters only";
    EXPECT_EQ(glove->_SpecialAttrType, UpgradeType::RocketCapacity);
    EXPECT_EQ(c.GetGloveData("free"), nullptr) << "each type answers for its own items";

    // Indexes count from zero in file order, so the fourth character has index 3. With five
    // characters the last valid index is 4; 5 and -1 both give an empty id instead of failing.
    EXPECT_EQ(c.GetIndexForCharacter("level3"), 3);
    EXPECT_EQ(c.GetCharacterIdForIndex(4), "words5");
    EXPECT_EQ(c.GetCharacterIdForIndex(5), "");
    EXPECT_EQ(c.GetCharacterIdForIndex(-1), "");
    EXPECT_EQ(c.GetGloveIdForIndex(1), "g_paid");
    EXPECT_EQ(c.GetIndexForGlove("g_paid"), 1);

    // The save data got the catalogue: every id, and the characters' prices and base levels.
    const ItemCatalogue& handed = scene.data->GetItemCatalogue();
    EXPECT_EQ(handed.itemIDs, c.GetAllItemIDS());
    // Gloves are handed over as ids alone: itemIDs has seven entries, while characters has the
    // five that carry a price and a base level.
    ASSERT_EQ(handed.characters.size(), 5u);
    EXPECT_EQ(handed.characters[0].BaseUpgLevel, 4);
    EXPECT_EQ(handed.characters[1].Cost, 300);
    // The selection falls on the first character of the file, so the order of the items in the
    // asset matters.
    EXPECT_EQ(*scene.data->GetPlayerCharacterData()->CurrSelected, "free");
}

TEST(CharacterDataManager, ABadItemStopsTheLoadNamingTheAssetAndItemAndKeepsTheOnesBefore)
{
    struct Case
    {
        const char* third; ///< the third item, after two good ones
        const char* fault; ///< expected in the message
    };
    // A number must fill the whole text, so 12a is refused and not read as 12. 3000000000 consists
    // of digits only but exceeds 2147483647, the largest 32-bit signed value. The last case is
    // well formed and fails only because "a" is already taken by the first item.
    const Case cases[] = {
        {R"(<C id="c"><Cost>12a</Cost></C>)", R"(item 3 "c": "Cost" is not a whole number: '12a')"},
        {R"(<C><Cost>5</Cost></C>)", R"(item 3 <C> has no "id" attribute)"},
        {R"(<C id="c"><Cost>3000000000</Cost></C>)", "not a whole number"},
        {R"(<C id="c"><Cost></Cost></C>)", "not a whole number"},
        {R"(<C id="c"><Special id="1"/></C>)", R"("Special" attribute "val" is not a whole number)"},
        {R"(<C id="c"><Special id="7" val="5"/></C>)", "names no upgrade"},
        {R"(<C id="c"><UpgLevel>two</UpgLevel></C>)", R"("UpgLevel" is not a whole number)"},
        {R"(<C id="a"/>)", R"(item 3 "a" repeats the id of an earlier item)"},
    };
    for (const Case& k : cases)
    {
        // A new scene and log for each case, so that items kept or messages logged by one case
        // cannot satisfy the checks of the next.
        CatalogueScene scene;
        LogCapture log;
        // The good item "d" follows the bad one. Its absence from the result shows that the load
        // stops at the fault and does not merely skip the faulty item.
        scene.catalogue->CharactersXML = Asset(
            "Shop", std::string("<R><C id=\"a\"/><C id=\"b\"><Cost> 20 </Cost></C>") + k.third + "<C id=\"d\"/></R>");
        Status status = CharacterCatalogueSeam::LoadCharacters(*scene.catalogue);
        ASSERT_FALSE(status.Ok()) << k.third;
        EXPECT_NE(status.ErrorMessage().find("CharactersXML 'Shop'"), std::string::npos) << status.ErrorMessage();
        EXPECT_NE(status.ErrorMessage().find(k.fault), std::string::npos) << status.ErrorMessage();
        EXPECT_TRUE(log.Contains(LogLevel::Error, k.fault));
        EXPECT_EQ(scene.catalogue->GetAllCharacterIDS(), (std::vector<std::string>{"a", "b"})) << k.third;
        EXPECT_EQ(scene.catalogue->GetCharacterData("b")->_Cost, 20) << "white space around a number is fine";
        // A failed load still hands its items over, so the save data and the catalogue agree on
        // "a" and "b".
        EXPECT_EQ(scene.data->GetItemCatalogue().itemIDs.size(), 2u) << "the save data sees the items kept";
    }

    CatalogueScene scene;
    EXPECT_FALSE(CharacterCatalogueSeam::LoadGloves(*scene.catalogue).Ok()) << "no asset set";
    // The Glove element is never closed, so the XML itself is malformed. Such an error has to name
    // the asset just as a bad item does.
    scene.catalogue->GlovesXML = Asset("Broken", "<G><Glove id=\"x\"></G>");
    Status broken = CharacterCatalogueSeam::LoadGloves(*scene.catalogue);
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.ErrorMessage().find("GlovesXML 'Broken'"), std::string::npos) << broken.ErrorMessage();
}

TEST(CharacterDataManager, UnlocksComeFromTheSaveDataExceptForTheFirstItems)
{
    CatalogueScene scene;
    scene.Load(kShop, kGloves);
    CharacterDataManager& c = *scene.catalogue;
    // "free" is both the first character and without a price; gems300 is neither and stays locked
    // until it is unlocked explicitly.
    EXPECT_TRUE(c.IsCharacterUnlocked("free"));
    EXPECT_FALSE(c.IsCharacterUnlocked("gems300"));
    EXPECT_EQ(c.GetUnlockedCharactersCount(), 1);
    c.SetItemUnlocked("gems300");
    EXPECT_TRUE(c.IsCharacterUnlocked(1));
    // Read back from the file and not from the manager, so this holds only if SetItemUnlocked
    // saved as well as changed the record.
    EXPECT_TRUE(ReadSave(scene.Dir()).playerCharacterData->InfoDict->Find("gems300")->get()->isUnlocked)
        << "stored and saved";
    // Only 0 to 4 are valid here. An index outside that range answers false, so callers need no
    // range check of their own.
    EXPECT_FALSE(c.IsCharacterUnlocked(5));
    EXPECT_FALSE(c.IsCharacterUnlocked(-1));

    // The first glove counts as unlocked through its position alone, as no unlock is stored for
    // gloves.
    EXPECT_TRUE(c.IsGloveUnlocked("g_plain"));
    EXPECT_TRUE(c.IsItemUnlocked("g_plain"));
    c.SetItemUnlocked("g_paid");
    EXPECT_FALSE(c.IsGloveUnlocked(1)) << "glove unlocks are not stored";
    // The one counted is still g_plain; the call for g_paid left no trace.
    EXPECT_EQ(c.GetUnlockedGlovesCount(), 1);
    EXPECT_FALSE(c.IsItemUnlocked("nobody"));
}

TEST(CharacterDataManager, BadgePassMarksReachedItemsNewUnlocksRequirementsButNotGemPrices)
{
    CatalogueScene scene;
    GemsAndCash assets;
    VirtualStorage::Initialize(assets);
    scene.Load(kShop, kGloves);
    CharacterDataManager& c = *scene.catalogue;
    std::vector<std::vector<std::string>> raised;
    // Each event adds an entry even when its list is empty, so the size of raised counts the
    // passes and back() shows the latest one.
    Connection on(CharacterDataManager::onItemStatusChecked,
                  [&](const CharacterDataManager::ItemList& list)
                  {
                      raised.emplace_back();
                      for (const auto& item : list)
                      {
                          raised.back().push_back(item->_ID);
                      }
                  });
    const auto ids = [](const CharacterDataManager::ItemList& list)
    {
        std::vector<std::string> out;
        for (const auto& item : list)
        {
            out.push_back(item->_ID);
        }
        return out;
    };

    // One short each time: 299 of 300 gems, a score of 199 of 200 and level 2 of 3. No word is
    // completed anywhere in this test, so words5 stays out of reach in both passes.
    VirtualStorage::SetItemBalance("Gems", 299, false);
    scene.stats->SetGameStat(GameStatistics::HIGHSCORE, 199);
    scene.data->GetPlayerData()->Level = 2;
    EXPECT_TRUE(c.CheckForNewItemStatus().empty()) << "every requirement is one short";
    EXPECT_EQ(scene.data->GetGameItemStatus("free"), NewItemStatus::Checked) << "free items are checked";
    EXPECT_EQ(scene.data->GetGameItemStatus("g_plain"), NewItemStatus::Checked);
    EXPECT_EQ(scene.data->GetGameItemStatus("gems300"), NewItemStatus::Locked);
    EXPECT_EQ(scene.data->GetGameItemStatus("score200"), NewItemStatus::Locked);
    EXPECT_FALSE(c.IsCharacterUnlocked("score200"));

    // Every value now equals its requirement exactly, which is enough. gems300 and g_paid cost 300
    // each and both qualify with a balance of 300: the pass compares every price with the whole
    // balance and spends nothing.
    VirtualStorage::SetItemBalance("Gems", 300, false);
    scene.stats->SetGameStat(GameStatistics::HIGHSCORE, 200);
    scene.data->GetPlayerData()->Level = 3;
    // Characters are listed before gloves. The free items are missing because the first pass
    // already marked them Checked, and words5 because its requirement is still unmet.
    EXPECT_EQ(ids(c.CheckForNewItemStatus()), (std::vector<std::string>{"gems300", "score200", "level3", "g_paid"}));
    // Two events for two passes: the first was raised as well, although it had found nothing.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised.back(), (std::vector<std::string>{"gems300", "score200", "level3", "g_paid"}));
    EXPECT_EQ(scene.data->GetGameItemStatus("gems300"), NewItemStatus::New);
    EXPECT_FALSE(c.IsCharacterUnlocked("gems300")) << "a gem price still has to be paid";
    EXPECT_TRUE(c.IsCharacterUnlocked("score200"));
    EXPECT_TRUE(c.IsCharacterUnlocked("level3"));
    EXPECT_FALSE(c.IsCharacterUnlocked("words5"));
    EXPECT_TRUE(c.isNewItemAvailableToCheck());
    EXPECT_EQ(c.isNewCharacterAvailableToCheck(), "gems300");
    EXPECT_EQ(c.isNewGloveAvailableToCheck(), "g_paid");
    // Nothing here calls Save, so finding both the badge and the unlock in the file shows that the
    // pass writes its results itself.
    const SaveData saved = ReadSave(scene.Dir());
    EXPECT_EQ(*saved.gameItemsNewStatusMap->Find("score200"), NewItemStatus::New);
    EXPECT_TRUE(saved.playerCharacterData->InfoDict->Find("score200")->get()->isUnlocked);

    // Once the badges have been seen they are Checked and the next pass finds nothing again.
    scene.data->SetAllUnlockedItemsToChecked();
    // This includes gems300, whose price is still unpaid. It stays affordable, but a Checked badge
    // does not go back to New, so the next pass leaves it alone.
    EXPECT_EQ(c.isNewCharacterAvailableToCheck(), "");
    EXPECT_TRUE(c.CheckForNewItemStatus().empty());
}

TEST(CharacterDataManager, TheShippedCatalogueFilesLoadWhole)
{
    CatalogueScene scene;
    // The path starts at the source folder given by the build, so the result does not depend on
    // the directory the tests are run from.
    const std::string folder = std::string(SWARMLINE_SOURCE_DIR) + "/assets/data/";
    auto characters = CharacterDataManager::ReadTextAsset(folder + "Characters.xml");
    auto gloves = CharacterDataManager::ReadTextAsset(folder + "Gloves.xml");
    // These have to be ASSERTs, since Value() is used below and needs a successful read.
    ASSERT_TRUE(characters.Ok()) << characters.ErrorMessage();
    ASSERT_TRUE(gloves.Ok()) << gloves.ErrorMessage();
    // The asset is named after its file, without the folder and the extension.
    EXPECT_EQ(characters.Value()->name, "Characters");
    scene.catalogue->CharactersXML = characters.Value();
    scene.catalogue->GlovesXML = gloves.Value();
    // Both loads run before either is checked, so one run shows the errors of both files.
    Status c = CharacterCatalogueSeam::LoadCharacters(*scene.catalogue);
    Status g = CharacterCatalogueSeam::LoadGloves(*scene.catalogue);
    EXPECT_TRUE(c.Ok()) << c.ErrorMessage();
    EXPECT_TRUE(g.Ok()) << g.ErrorMessage();
    // Lower bounds and not exact counts, so items can be added to the shipped files without
    // changing this test.
    EXPECT_GE(scene.catalogue->GetTotalCharactersCount(), 5);
    EXPECT_GE(scene.catalogue->GetTotalGlovesCount(), 2);
    // The first character is unlocked and selected whatever its price, so the shipped file has to
    // begin with one that costs nothing.
    EXPECT_EQ(scene.catalogue->GetAllCharactersData().front()->_Cost, 0) << "the starting character is free";
    EXPECT_FALSE(CharacterDataManager::ReadTextAsset(folder + "Missing.xml").Ok());
}
