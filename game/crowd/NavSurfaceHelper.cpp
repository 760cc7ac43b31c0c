/*
 * Looks up the navigation surface on its own object and, while enabled, waits for the level's
 * initialisation to hand that surface to PathManager for later rebuilds.
 */
#include "game/crowd/NavSurfaceHelper.h"

#include "engine/nav/NavMeshSurface.h"
#include "game/crowd/PathManager.h"
#include "game/session/LevelPrefab.h"

void NavSurfaceHelper::Awake() { nvs = GetComponent<engine::NavMeshSurface>(); }

void NavSurfaceHelper::OnEnable()
{
    m_levelInit = LevelPrefab::onLevelInit.Subscribe([this] { LevelPrefab_onLevelInit(); });
}

void NavSurfaceHelper::OnDisable() { LevelPrefab::onLevelInit.Unsubscribe(m_levelInit); }

void NavSurfaceHelper::LevelPrefab_onLevelInit() { PathManager::Instance()->RegisterNavMesh(nvs.Get()); }
