#include "engine/render/SkinnedMeshRenderer.h"

#include "detail/DrawList.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformMath.h"

#include <cassert>
#include <utility>

namespace engine
{

namespace
{
struct List : detail::DrawList<SkinnedMeshRenderer, SkinDrawEntry>
{
    std::uint64_t layerStamp = 0; ///< GameObject::LayerStamp() when every entry's layer was read
};

List& TheList()
{
    static List list;
    return list;
}

std::uint32_t LayerBit(const GameObject& go) { return std::uint32_t{1} << go.GetLayer(); }
} // namespace

SkinnedMeshRenderer::~SkinnedMeshRenderer() { OnDisable(); }

int SkinnedMeshRenderer::AddBone(int parent, const Vector3& localPosition, std::shared_ptr<Mesh> mesh)
{
    if (!ENGINE_CHECK(parent >= -1 && parent < BoneCount(), "a bone's parent must be an earlier bone or -1"))
    {
        return -1;
    }
    SkinBone& bone = m_bones.emplace_back();
    bone.parent = parent;
    bone.localPosition = localPosition;
    bone.mesh = mesh.get();
    if (mesh)
    {
        m_meshes.push_back(std::move(mesh));
    }
    return BoneCount() - 1;
}

bool SkinnedMeshRenderer::ValidBone(int index) const
{
    return ENGINE_CHECK(index >= 0 && index < BoneCount(), "no bone of that index");
}

void SkinnedMeshRenderer::SetBoneLocalPosition(int index, const Vector3& position)
{
    TakePose(); // a pose due would overwrite this write later
    if (ValidBone(index))
    {
        m_bones[static_cast<std::size_t>(index)].localPosition = position;
    }
}

void SkinnedMeshRenderer::SetBoneLocalRotation(int index, const Quaternion& rotation)
{
    TakePose(); // a pose due would overwrite this write later
    if (ValidBone(index))
    {
        m_bones[static_cast<std::size_t>(index)].localRotation = rotation;
    }
}

void SkinnedMeshRenderer::SetBoneLocalScale(int index, const Vector3& scale)
{
    TakePose(); // a pose due would overwrite this write later
    if (ValidBone(index))
    {
        m_bones[static_cast<std::size_t>(index)].localScale = scale;
    }
}

void SkinnedMeshRenderer::BonesToWorld(const Matrix4& objectToWorld, std::vector<Matrix4>& out) const
{
    TakePose();
    out.resize(m_bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i)
    {
        const SkinBone& bone = m_bones[i];
        // A parent is always an earlier bone, so its matrix is already in `out`; the local matrix is
        // made as a transform makes its own.
        const Matrix4& parent = bone.parent < 0 ? objectToWorld : out[static_cast<std::size_t>(bone.parent)];
        out[i] =
            MultiplyMatrices(parent, TranslateRotateScale(bone.localPosition, bone.localRotation, bone.localScale));
    }
}

void SkinnedMeshRenderer::PoseWhenRead(SkinPoser* poser)
{
    if (poser != m_poser)
    {
        TakePose();
        m_poser = poser;
    }
}

void SkinnedMeshRenderer::TakeDuePose() const
{
    // Components are never const objects: the const here is the reader's, and the bones are only
    // brought to the pose they were given.
    SkinPoser* poser = std::exchange(m_poser, nullptr);
    poser->PoseBones(const_cast<SkinnedMeshRenderer&>(*this));
}

void SkinnedMeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    m_shared = std::move(material);
    m_instanced = false;
}

Material& SkinnedMeshRenderer::GetMaterial()
{
    if (!m_instanced)
    {
        m_shared = m_shared ? m_shared->Clone() : std::make_shared<Material>();
        m_instanced = true;
    }
    return *m_shared;
}

void SkinnedMeshRenderer::OnEnable()
{
    if (m_listIndex >= 0)
    {
        return;
    }
    List& list = TheList();
    if (list.renderers.empty())
    {
        list.layerStamp = GameObject::LayerStamp();
    }
    m_listIndex = list.Add(this, {this, &GetTransform(), LayerBit(GetGameObject())});
}

void SkinnedMeshRenderer::OnDisable()
{
    if (m_listIndex < 0)
    {
        return;
    }
    TheList().Remove(m_listIndex)->m_listIndex = m_listIndex;
    m_listIndex = -1;
}

const std::vector<SkinDrawEntry>& SkinnedMeshRenderer::DrawEntries()
{
    List& list = TheList();
    if (list.layerStamp != GameObject::LayerStamp())
    {
        for (std::size_t i = 0; i < list.renderers.size(); ++i)
        {
            list.entries[i].layerBit = LayerBit(list.renderers[i]->GetGameObject());
        }
        list.layerStamp = GameObject::LayerStamp();
    }
#ifndef NDEBUG
    for (const SkinnedMeshRenderer* r : list.renderers)
    {
        // Listed means enabled on an active object: the walk need not ask the objects.
        assert(r->GetGameObject().ActiveInHierarchy());
    }
#endif
    return list.entries;
}

} // namespace engine
