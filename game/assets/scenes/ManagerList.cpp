/*
 * Builds the game's managers in one fixed order, each on its own child object below the given
 * parent. The object pool comes early because it receives every prefab registration here, and the
 * same pool is used again when the levels are added. The level manager's list is filled from the
 * level catalogue and later handed on to the environment manager. Moving a line changes which
 * managers already exist when the next one is added, so check what a manager depends on before
 * reordering.
 */
#include "game/assets/scenes/ManagerList.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/physics/LayerMask.h"
#include "game/assets/prefabs/EffectPrefabs.h"
#include "game/assets/prefabs/EnvironmentPrefabs.h"
#include "game/assets/prefabs/LevelAssets.h"
#include "game/assets/prefabs/PickupPrefabs.h"
#include "game/assets/prefabs/PlayPrefabs.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrationManager.h"
#include "game/content/EnvironmentManager.h"
#include "game/content/PlatformManager.h"
#include "game/content/SpecialPlatformsManager.h"
#include "game/crowd/IncrementalManager.h"
#include "game/crowd/PathManager.h"
#include "game/effects/KnockOutPuff.h"
#include "game/effects/PickupEffects.h"
#include "game/framework/GameDifficultyManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/progress/CharacterDataManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GameStatistics.h"
#include "game/progress/QAV_AchievementsManager.h"
#include "game/progress/VirtualStorageManager.h"
#include "game/services/QAV_AdManager.h"
#include "game/services/SocialPlatformManager.h"
#include "game/session/GameManager.h"
#include "game/session/LevelManager.h"
#include "game/session/ScoringSystem.h"
#include "game/ui/ControlManager.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UISystem.h"
#include "game/ui/play/UIPickupWordProcessorLauncher.h"
#include "game/ui/play/UIPickupWordProcessorScreens.h"
#include "game/ui/play/prefabs/PlayScreens.h"
#include "game/ui/prefabs/UiPrefabs.h"
#include "game/ui/shell/prefabs/ShellScreens.h"
#include "game/ui/skins/prefabs/SkinScreens.h"
#include "game/ui/social/SocialScreens.h"

using namespace engine;

namespace
{
// Creates a child object under `parent` and attaches a T to it. The object is named after the
// type, and the returned component lets the caller set its fields or add further components to the
// same object.
template <class T> T* AddManager(Transform& parent)
{
    std::string name = TypeName<T>();
    // Only the part after the last dot is kept, so a type name of
    // "QAVVirtualStorage.VirtualStorageManager" gives an object called "VirtualStorageManager". A
    // name without a dot is used whole.
    if (auto dot = name.rfind('.'); dot != std::string::npos)
    {
        name = name.substr(dot + 1);
    }
    return GameObject::Create(name, &parent)->AddComponent<T>();
}
} // namespace

void AddManagers(Transform& parent)
{
    AddManager<LevelLoader>(parent);
    ObjectPool* pool = AddManager<ObjectPool>(parent); // the pool's assets are scene data
    RegisterUiPrefabs(*pool);
    RegisterPlayScreens(*pool);
    PickupWordScreens::Register(*pool);
    RegisterShellScreens(*pool);
    SocialScreens::Register(*pool); // also the local games service's views
    RegisterSkinScreens(*pool);
    PlayPrefabs::Register(*pool);
    EnvironmentPrefabs::Register(*pool);
    PickupPrefabs::Register(*pool);
    EffectPrefabs::Register(*pool);
    AddManager<GameDataManager>(parent);
    AddManager<QAVVirtualStorage::VirtualStorageManager>(parent); // before anything reads a balance
    AddManager<GameStatistics>(parent);                           // after GameDataManager
    AddManager<QAV_AchievementsManager>(parent);
    // The mask is built from the layer constant of the play prefabs, so the two cannot drift apart
    // when the layer changes.
    AddManager<GameManager>(parent)->EnvMask = LayerMask::OfLayer(PlayPrefabs::kEnvironmentLayer);
    LevelManager* levels = AddManager<LevelManager>(parent); // after GameManager
    // Each catalogue entry goes to two places under the same id: its builder to the pool, and its
    // id with the prefab path to the level list. Adding a level to the catalogue is therefore
    // enough for both.
    for (const LevelAssets::LevelEntry& entry : LevelAssets::Catalog())
    {
        LevelAssets::RegisterLevel(*pool, entry.id, entry.build);
        levels->LevelsList.push_back(LevelData{entry.id, LevelAssets::PrefabPath(entry.id)});
    }
    AddManager<ScoringSystem>(parent);
    AddManager<GameDifficultyManager>(parent);
    AddManager<CharacterDataManager>(parent);
    AddManager<IncrementalManager>(parent);
    GameObject& paths = AddManager<PathManager>(parent)->GetGameObject();
    paths.AddComponent<KnockOutPuffs>(); // a puff at each knock-out
    paths.AddComponent<PickupEffects>(); // a cash sign or a gem burst at each pickup
    // This has to come after the loop above, since the list is still empty before it. Both
    // managers then start with the same levels in the same order.
    AddManager<EnvironmentManager>(parent)->DefaultLevels.LevelsList = levels->LevelsList;
    AddManager<PlatformManager>(parent);
    AddManager<SpecialPlatformsManager>(parent);
    AddManager<QAV_AdManager>(parent);
    AddManager<SocialPlatformManager>(parent);
    AddManager<AudioManager>(parent);
    AddManager<VibrationManager>(parent);
    AddManager<UISystem>(parent)->GetGameObject().AddComponent<UIPickupWordProcessorLauncher>(); // the word screens
    AddManager<ControlManager>(parent);
    AddManager<SpritesManager>(parent);
}
