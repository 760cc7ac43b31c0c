/*
 * Checks the generated primitive shapes, the mesh's own validation and appending, and how cloned
 * materials keep or lose a shared batch. The shape test works from raw positions, normals and
 * indices, so it holds whatever way a primitive is tessellated.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MeshPrimitivesTest, EveryPrimitiveIsValidWithOutwardNormalsAndMatchingWinding)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Half the full size along each axis, to compare with the extents of the bounds. The
        // capsule's 2.0 is its whole height with the caps, hence 1 here.
        Vector3 halfSize;
    };
    const Case cases[] = {
        {"box", MeshPrimitives::Box({2, 1, 3}), {1, 0.5f, 1.5f}},
        {"rounded box", MeshPrimitives::RoundedBox({2, 1, 3}, 0.3f), {1, 0.5f, 1.5f}},
        {"cylinder", MeshPrimitives::Cylinder(0.5f, 2.0f), {0.5f, 1, 0.5f}},
        {"cone", MeshPrimitives::Cone(0.5f, 1.0f), {0.5f, 0.5f, 0.5f}},
        {"sphere", MeshPrimitives::Sphere(0.5f), {0.5f, 0.5f, 0.5f}},
        {"capsule", MeshPrimitives::Capsule(0.5f, 2.0f), {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases)
    {
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.Validate(), "") << c.name;
        // An empty index list would skip the triangle loop and pass with both counts at zero.
        ASSERT_FALSE(m.indices.empty()) << c.name;
        Bounds b = m.GetBounds();
        EXPECT_NEAR(b.extents.x, c.halfSize.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.extents.y, c.halfSize.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.extents.z, c.halfSize.z, 1e-3f) << c.name;
        int inward = 0, flipped = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3)
        {
            Vector3 a = m.positions[m.indices[i]], p = m.positions[m.indices[i + 1]], q = m.positions[m.indices[i + 2]];
            // The sum is left unnormalised because only the signs of the dot products below are
            // used.
            Vector3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            Vector3 face = glm::cross(p - a, q - a);
            if (glm::length(face) < 1e-9f)
            {
                continue; // degenerate triangles at poles
            }
            // These shapes are convex and centred on the origin, so the vector to a triangle's
            // middle points outward and a normal against it faces in. A shape placed off the
            // origin would break this test.
            if (glm::dot(n, (a + p + q) / 3.0f) < 0.0f)
                ++inward;
            // The cross product follows the order of the indices, so a negative value means the
            // winding disagrees with the stored normals.
            if (glm::dot(face, n) < 0.0f)
                ++flipped;
        }
        EXPECT_EQ(inward, 0) << c.name;
        EXPECT_EQ(flipped, 0) << c.name;
    }
}

TEST(MeshTest, ValidateNamesTheFaultAndAppendTransforms)
{
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}};
    m.indices = {0, 1, 5};
    EXPECT_EQ(m.Validate(), "index 5 out of range (2 positions)");
    // Both indices are in range here, so only the incomplete triangle can be reported.
    m.indices = {0, 1};
    EXPECT_NE(m.Validate().find("multiple of 3"), std::string::npos);

    Mesh strip;
    auto quad = MeshPrimitives::Quad();
    strip.Append(*quad, glm::translate(Matrix4(1.0f), Vector3(0, 0, 5)));
    strip.Append(*quad, Matrix4(1.0f));
    EXPECT_EQ(strip.positions.size(), 8u);
    // Index 6 is the first one of the second quad. It was 0 in the source and must be shifted by
    // the four positions already in the mesh.
    EXPECT_EQ(strip.indices[6], 4u);
    EXPECT_FLOAT_EQ(strip.positions[0].z, 5.0f);
    EXPECT_EQ(strip.Validate(), "");
}

TEST(MaterialTest, InstancesAndBatchSignatures)
{
    Material base(ShaderKind::Water, Color(0, 0.5f, 1, 1));
    base.SetColor("_DeepColor", Color(0, 0, 0.3f, 1));
    auto tinted = base.Clone();
    tinted->SetColor(Color(1, 0, 0, 1));
    tinted->SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(tinted->BatchSignature(), base.BatchSignature()); // only _Color/_Alpha differ
    EXPECT_EQ(base.GetColor(), Color(0, 0.5f, 1, 1));           // the original is untouched
    EXPECT_FLOAT_EQ(tinted->InstanceColor().a, 0.5f);
    // _DeepColor is part of the signature, unlike _Color and _Alpha, so changing it must keep the
    // two materials out of one batch.
    auto deeper = base.Clone();
    deeper->SetColor("_DeepColor", Color(0, 0, 0.1f, 1));
    EXPECT_NE(deeper->BatchSignature(), base.BatchSignature());
    EXPECT_FLOAT_EQ(base.GetFloat("_Alpha"), 1.0f);
    // A property that was never set gives back the caller's fallback.
    EXPECT_FLOAT_EQ(base.GetFloat("_Missing", 7.0f), 7.0f);
}
