// The batch builder's walk over the renderers without a GPU: which mesh each renderer is grouped
// under as filters are added, given other meshes and destroyed, which renderers are left out, and
// that what the walk keeps of each renderer follows its material, layer and activity; where a
// skinned figure's parts are drawn, and when a pose left to be taken is taken; the order of
// transparent instances and batches.
#include "RenderFixture.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <array>
#include <cstring>
#include <functional>
#include <map>

using namespace engine;

namespace
{
class Batches : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        material = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0));
    }
    MeshRenderer* MakeRenderer(const std::shared_ptr<Mesh>& mesh)
    {
        GameObject* go = GameObject::Create("Part");
        if (mesh)
        {
            go->AddComponent<MeshFilter>()->SetMesh(mesh);
        }
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }
    // Instances gathered per mesh.
    std::map<const Mesh*, std::size_t> Gather()
    {
        builder.Build(*camera);
        std::map<const Mesh*, std::size_t> out;
        for (const MeshBatch& b : builder.Batches())
        {
            if (b.mesh)
            {
                out[b.mesh] += b.instances.size();
            }
        }
        return out;
    }

    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
    BatchBuilder builder;
};

TEST_F(Batches, FollowEveryChangeOfTheFilters)
{
    auto box = MeshPrimitives::Box();
    auto sphere = MeshPrimitives::Sphere();
    MeshRenderer* a = MakeRenderer(box);
    MeshRenderer* b = MakeRenderer(box);
    MeshRenderer* bare = MakeRenderer(nullptr);
    using Counts = std::map<const Mesh*, std::size_t>;
    EXPECT_EQ(Gather(), (Counts{{box.get(), 2}}));

    b->GetGameObject().GetComponent<MeshFilter>()->SetMesh(sphere);
    EXPECT_EQ(Gather(), (Counts{{box.get(), 1}, {sphere.get(), 1}}));

    bare->GetGameObject().AddComponent<MeshFilter>()->SetMesh(sphere);
    EXPECT_EQ(Gather(), (Counts{{box.get(), 1}, {sphere.get(), 2}}));

    b->GetGameObject().GetComponent<MeshFilter>()->SetMesh(nullptr);
    EXPECT_EQ(Gather(), (Counts{{box.get(), 1}, {sphere.get(), 1}}));

    Object::Destroy(a->GetGameObject().GetComponent<MeshFilter>());
    m_engine->Step(1.0f / 60.0f); // destruction happens at the frame's end
    EXPECT_EQ(Gather(), (Counts{{sphere.get(), 1}}));
    EXPECT_EQ(builder.InstanceCount(), 1u);
}

TEST_F(Batches, LeaveOutHiddenLayersInactiveObjectsAndRenderersWithoutMaterial)
{
    auto box = MeshPrimitives::Box();
    MakeRenderer(box);
    MakeRenderer(box)->GetGameObject().SetLayer(5);
    MakeRenderer(box)->GetGameObject().SetActive(false);
    MakeRenderer(box)->SetSharedMaterial(nullptr);
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Gather(), (std::map<const Mesh*, std::size_t>{{box.get(), 1}}));
}

// The walk keeps each renderer's material, mesh and layer beside the others; removing a renderer
// moves the last one into its place. Every later change must still reach the right instance.
// A poser that turns bone 0 by its angle when the skin asks, and counts the asks.
struct CountingPoser final : SkinPoser
{
    void PoseBones(SkinnedMeshRenderer& skin) override
    {
        ++asked;
        skin.SetBoneLocalRotation(0, glm::angleAxis(angle, Vector3(0, 1, 0)));
    }
    float angle = 0.0f;
    int asked = 0;
};

// A pose left to be taken is taken once, by the first read (a bone, the bones, their world
// matrices, the batch builder's walk) or write, and before another poser's; never when nothing reads.
TEST_F(Batches, TakeAPoseLeftToBeTakenOnceAndOnlyWhenTheBonesAreRead)
{
    auto box = MeshPrimitives::Box();
    auto* skin = GameObject::Create("Figure")->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterial(material);
    skin->AddBone(-1, Vector3(0.0f), box);
    const auto turned = [&] { return glm::angle(skin->Bone(0).localRotation); };
    CountingPoser first, second;
    std::vector<Matrix4> world;
    const std::function<void()> reads[] = {
        [&] { (void)skin->Bone(0); },
        [&] { (void)skin->Bones(); },
        [&] { skin->BonesToWorld(Matrix4(1.0f), world); },
        [&] { (void)Gather(); },
    };
    for (const auto& read : reads)
    {
        first.asked = 0;
        first.angle += 0.25f;
        skin->PoseWhenRead(&first);
        skin->PoseWhenRead(&first); // still due: asked once
        EXPECT_EQ(first.asked, 0) << "nothing read yet";
        read();
        read();
        EXPECT_EQ(first.asked, 1);
        EXPECT_NEAR(turned(), first.angle, 1e-5f);
    }
    // A write after the pose was left: the pose is taken first, so the write stands.
    skin->PoseWhenRead(&first);
    skin->SetBoneLocalRotation(0, glm::angleAxis(2.0f, Vector3(0, 1, 0)));
    EXPECT_NEAR(turned(), 2.0f, 1e-5f);
    // Another poser (or none) in the place of one due: the first takes its pose, then the second's is due.
    first.asked = 0;
    second.angle = 0.1f;
    skin->PoseWhenRead(&first);
    skin->PoseWhenRead(&second);
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 0);
    EXPECT_NEAR(turned(), 0.1f, 1e-5f);
    EXPECT_EQ(second.asked, 1);
    skin->PoseWhenRead(&first);
    skin->PoseWhenRead(nullptr);
    EXPECT_EQ(first.asked, 2);
    (void)Gather();
    EXPECT_EQ(first.asked, 2);
}

// More transparent parts than the comparison sort takes, so the radix passes order them.
TEST_F(Batches, DrawTransparentPartsBackToFrontAndOpaqueOnesAsGathered)
{
    auto box = MeshPrimitives::Box();
    auto sphere = MeshPrimitives::Sphere();
    material->SetQueue(RenderQueue::Transparent);
    auto opaque = std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0));
    constexpr int kParts = 300;
    for (int i = 0; i < kParts; ++i)
    {
        // Depths 3 .. 302 in a scrambled order, in front of the camera (which looks along +z).
        MakeRenderer(box)->GetTransform().SetPosition({0.0f, 0.0f, 3.0f + static_cast<float>(i * 7 % kParts)});
    }
    MeshRenderer* far = MakeRenderer(sphere);
    far->GetTransform().SetPosition({0.0f, 0.0f, 400.0f});
    MeshRenderer* near = MakeRenderer(sphere);
    near->SetSharedMaterial(opaque);
    near->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    builder.Build(*camera);

    const std::vector<std::size_t>& opaqueOrder = builder.Order(false);
    ASSERT_EQ(opaqueOrder.size(), 1u);
    EXPECT_EQ(builder.Batches()[opaqueOrder[0]].mesh, sphere.get());
    const std::vector<std::size_t> order = builder.Order(true);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(builder.Batches()[order[0]].mesh, sphere.get()) << "the batch with the farthest part first";
    const MeshBatch& boxes = builder.Batches()[order[1]];
    ASSERT_EQ(boxes.instances.size(), static_cast<std::size_t>(kParts));
    for (int i = 0; i < kParts; ++i)
    {
        EXPECT_FLOAT_EQ(boxes.instances[static_cast<std::size_t>(i)].model[14], 302.0f - static_cast<float>(i));
    }
}

TEST_F(Batches, FollowMaterialsLayersAndActivityOfRenderersMovedInTheList)
{
    auto box = MeshPrimitives::Box();
    auto sphere = MeshPrimitives::Sphere();
    auto cone = MeshPrimitives::Cylinder();
    MeshRenderer* first = MakeRenderer(box);
    MeshRenderer* middle = MakeRenderer(sphere);
    MeshRenderer* last = MakeRenderer(cone);
    using Counts = std::map<const Mesh*, std::size_t>;
    // The tint of the one instance drawn with `mesh`.
    auto tintOf = [&](const Mesh* mesh)
    {
        builder.Build(*camera);
        for (const MeshBatch& b : builder.Batches())
        {
            if (b.mesh == mesh && b.instances.size() == 1)
            {
                const float* c = b.instances[0].color;
                return Color(c[0], c[1], c[2], c[3]);
            }
        }
        return Color(-1, -1, -1, -1);
    };

    first->SetEnabled(false); // `last` takes its place in the list
    EXPECT_EQ(Gather(), (Counts{{sphere.get(), 1}, {cone.get(), 1}}));
    last->GetMaterial().SetColor(Color(0, 1, 0));
    EXPECT_EQ(tintOf(cone.get()), Color(0, 1, 0));
    EXPECT_EQ(tintOf(sphere.get()), Color(1, 0, 0));
    last->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color(0, 0, 1)));
    EXPECT_EQ(tintOf(cone.get()), Color(0, 0, 1));

    camera->cullingMask = ~(1 << 3);
    last->GetGameObject().SetLayer(3);
    EXPECT_EQ(Gather(), (Counts{{sphere.get(), 1}}));
    middle->GetGameObject().SetActive(false);
    EXPECT_EQ(Gather(), Counts{});
    first->SetEnabled(true);
    middle->GetGameObject().SetActive(true);
    last->GetGameObject().SetLayer(0);
    EXPECT_EQ(Gather(), (Counts{{box.get(), 1}, {sphere.get(), 1}, {cone.get(), 1}}));
    middle->SetSharedMaterial(nullptr);
    EXPECT_EQ(Gather(), (Counts{{box.get(), 1}, {cone.get(), 1}}));
    EXPECT_EQ(tintOf(box.get()), Color(1, 0, 0));
    EXPECT_EQ(tintOf(cone.get()), Color(0, 0, 1));
}
} // namespace

namespace
{
// Every instance of `mesh` in the last build, as world matrices.
std::vector<Matrix4> MatricesOf(const BatchBuilder& builder, const Mesh* mesh)
{
    std::vector<Matrix4> out;
    for (const MeshBatch& b : builder.Batches())
    {
        if (b.mesh == mesh)
        {
            for (const InstanceData& d : b.instances)
            {
                Matrix4 m;
                std::memcpy(&m[0][0], d.model, sizeof d.model);
                out.push_back(m);
            }
        }
    }
    return out;
}

// A skinned figure's parts land where the same chain of objects would put them, to the bit, and a
// bone without a mesh draws nothing; the renderer is left out as a mesh renderer would be.
TEST_F(Batches, DrawASkinnedFiguresPartsWhereTheSameObjectsWouldStand)
{
    auto box = MeshPrimitives::Box();
    auto sphere = MeshPrimitives::Sphere();
    GameObject* figure = GameObject::Create("Figure");
    figure->GetTransform().SetLocalPosition(Vector3(2.0f, 0.5f, -3.0f));
    figure->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, Vector3(0, 1, 0)));
    auto* skin = figure->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMaterial(material);
    const int hips = skin->AddBone(-1, Vector3(0.0f, 0.7f, 0.0f));
    const int torso = skin->AddBone(hips, Vector3(0.0f, 0.3f, 0.0f), box);
    const int head = skin->AddBone(torso, Vector3(0.0f, 0.4f, 0.1f), sphere);
    skin->SetBoneLocalRotation(hips, glm::angleAxis(-0.3f, Vector3(1, 0, 0)));
    skin->SetBoneLocalRotation(torso, glm::angleAxis(0.2f, glm::normalize(Vector3(1, 0, 1))));
    skin->SetBoneLocalScale(head, Vector3(0.5f, 0.6f, 0.5f));
    EXPECT_EQ(skin->AddBone(head + 1, Vector3(0.0f)), -1) << "a parent must be an earlier bone";

    // The same figure as objects.
    GameObject* twin = GameObject::Create("Twin");
    twin->GetTransform().SetLocalPosition(figure->GetTransform().GetLocalPosition());
    twin->GetTransform().SetLocalRotation(figure->GetTransform().GetLocalRotation());
    GameObject* chain = twin;
    std::vector<Matrix4> expected;
    for (const SkinBone& bone : skin->Bones())
    {
        GameObject* part = GameObject::Create("Bone");
        part->GetTransform().SetParent(&chain->GetTransform(), false);
        part->GetTransform().SetLocalPosition(bone.localPosition);
        part->GetTransform().SetLocalRotation(bone.localRotation);
        part->GetTransform().SetLocalScale(bone.localScale);
        expected.push_back(part->GetTransform().LocalToWorld());
        chain = part;
    }
    builder.Build(*camera);
    EXPECT_EQ(builder.InstanceCount(), 2u);
    const auto bits = [](const std::vector<Matrix4>& ms)
    {
        std::vector<std::array<float, 16>> out;
        for (const Matrix4& m : ms)
        {
            std::memcpy(out.emplace_back().data(), &m[0][0], sizeof(float) * 16);
        }
        return out;
    };
    EXPECT_EQ(bits(MatricesOf(builder, box.get())), bits({expected[torso]}));
    EXPECT_EQ(bits(MatricesOf(builder, sphere.get())), bits({expected[head]}));

    figure->SetLayer(4);
    camera->cullingMask = ~(1u << 4);
    EXPECT_EQ(Gather(), (std::map<const Mesh*, std::size_t>{}));
    camera->cullingMask = ~0;
    figure->SetActive(false);
    EXPECT_EQ(Gather(), (std::map<const Mesh*, std::size_t>{}));
    figure->SetActive(true);
    EXPECT_EQ(Gather(), (std::map<const Mesh*, std::size_t>{{box.get(), 1}, {sphere.get(), 1}}));
    skin->GetMaterial().SetColor(Color(0, 1, 0));
    builder.Build(*camera);
    for (const MeshBatch& b : builder.Batches())
    {
        for (const InstanceData& d : b.instances)
        {
            EXPECT_EQ(Color(d.color[0], d.color[1], d.color[2], d.color[3]), Color(0, 1, 0)) << "its own tint";
        }
    }
    skin->SetSharedMaterial(nullptr);
    EXPECT_EQ(Gather(), (std::map<const Mesh*, std::size_t>{}));
}
} // namespace
