// The batch builder's walk over the renderers without a GPU: which mesh each renderer is grouped
// under as filters are added, given other meshes and destroyed, which renderers are left out, and
// that what the walk keeps of each renderer follows its material, layer and activity.
#include "RenderFixture.h"
#include "engine/render/BatchBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"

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
