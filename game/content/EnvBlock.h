// A simple run block measured by its mesh (or the mesh of its bounds child): once the player is
// more than half its length plus 50 units past it, it goes back to the pool; when the pool resets
// it, it tells the environment (ReturnEnvBlock) and raises envBlockReturned.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/IInitCallBack.h"

#include <vector>

namespace engine
{
class GameObject;
class MeshRenderer;
} // namespace engine

class EnvBlock : public engine::Component, public IResetToDefaults
{
public:
    /// Distance past half the block's length after which it goes back to the pool.
    static constexpr float kReturnMargin = 50.0f;
    static inline engine::Event<engine::GameObject*> envBlockReturned;

    /// Set up with the block: the child whose mesh and scale give the size (optional).
    engine::Ref<engine::GameObject> BoundsGO;

    void Awake() override;
    void Update() override;
    void Initialize();
    void Initialize(bool isalphabetblock, bool isCrashBlk)
    {
        (void)isalphabetblock;
        (void)isCrashBlk;
        Initialize();
    }
    void ResetToDefaults() override;
    /// Appends the mesh renderers below the block and measures the size.
    void LoadSizeAndScale();

    float GetZOffset() const { return _zOffsetFromPlayer; }
    engine::Vector3 GetSize() const { return _size; }
    engine::Vector3 SizeLocal() const { return _sizeLocal; }
    bool IsInit() const { return isInit; }
    engine::GameObject* GetBlockObject() { return nullptr; }

private:
    engine::Vector3 _size{0, 0, 0};
    engine::Vector3 _sizeLocal{0, 0, 0};
    float _zOffsetFromPlayer = 0.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRends;
    bool isInit = false;
    engine::Vector3 defBoundsPos{0, 0, 0};
};
