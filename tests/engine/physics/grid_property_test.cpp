// The grid-backed queries and contact detection must agree with brute force over every collider
// on a seeded random field that keeps changing (moves, scales, edits, toggles, destroys, new
// colliders, grid resizes).
#include <algorithm>
#include <random>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/base/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggers;

// Holds the random field, the steps that change it and the checks that compare the engine with a
// plain loop over the colliders. All random choices draw from one generator, so adding, removing
// or reordering a draw changes every value that follows it.
class GridPropertyTest : public rwtest::PhysicsTest {
protected:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Chance(0.1f) holds in about one call out of ten.
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }
    // The height range is only 0.3 of the horizontal one, so an extent of 60 gives a flat slab
    // with y from -18 to 18.
    glm::vec3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-extent * 0.3f, extent * 0.3f),
                Uniform(-extent, extent)};
    }
    // A quaternion has to have unit length to describe a pure rotation, so the four random parts
    // are normalised.
    glm::quat Rotation() {
        return glm::normalize(
            glm::quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
    }

    void AddRandomCollider() {
        // The layers 0 to 3 match the four low bits that RandomMask draws from.
        engine::Object* o =
            Make("C" + std::to_string(objects.size()), Point(kExtent), static_cast<int>(rng() % 4));
        if (!objects.empty() && Chance(0.1f)) {
            // The chosen entry can refer to an object that Mutate has destroyed, in which case the
            // new object stays without a parent.
            engine::Object* parent = objects[rng() % objects.size()].get();
            if (parent) o->transform().SetParent(&parent->transform(), true);
        }
        // Rotation and scale are set after parenting, so those of the parent act on top and the
        // world scale can differ from the local one.
        o->transform().SetRotation(Rotation());
        o->transform().SetLocalScale(
            {Uniform(0.3f, 2.5f), Uniform(0.3f, 2.5f), Uniform(0.3f, 2.5f)});
        const float big = Chance(0.04f) ? 30.0f : 1.0f;  // some span many cells
        Collider* c = nullptr;
        switch (rng() % 3) {
            case 0: c = o->AddComponent<engine::SphereCollider>(Uniform(0.2f, 2.0f) * big); break;
            case 1:
                c = o->AddComponent<engine::BoxCollider>(
                    glm::vec3(Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f), Uniform(0.2f, 3.0f)) * big);
                break;
            default:
                // Only the height of a capsule is enlarged by big, so it becomes long and thin,
                // while spheres and boxes grow in all directions.
                c = o->AddComponent<engine::CapsuleCollider>(
                    Uniform(0.2f, 1.0f), Uniform(0.5f, 4.0f) * big,
                    static_cast<engine::CapsuleAxis>(rng() % 3));
                break;
        }
        c->SetTrigger(Chance(0.3f));
        // Contacts need a body on at least one side; about one collider in five gets its own.
        if (Chance(0.2f)) o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        if (Chance(0.1f)) c->SetEnabled(false);
        if (Chance(0.05f)) o->SetActive(false);
        objects.emplace_back(o);
    }

    // Applies 80 random changes between two rounds of checks. An object may be picked more than
    // once, and a pick that hits a destroyed one is skipped.
    void Mutate() {
        for (int i = 0; i < 80; ++i) {
            engine::Object* o = objects[rng() % objects.size()].get();
            if (!o) continue;
            Collider* c = o->GetComponent<Collider>();
            switch (rng() % 7) {
                case 0: o->transform().SetPosition(Point(kExtent)); break;
                case 1:
                    o->transform().Translate(Point(2.0f));  // small step, often within a cell
                    break;
                case 2:
                    // One time in five the scale becomes zero, which takes the shape away until a
                    // later change gives the object a size again.
                    o->transform().SetLocalScale(Chance(0.2f) ? glm::vec3(0.0f)
                                                              : glm::vec3(Uniform(0.3f, 2.5f)));
                    break;
                case 3: c->SetEnabled(!c->enabled()); break;
                case 4: o->SetActive(!o->activeSelf()); break;
                case 5:
                    // Spheres change their radius; boxes and capsules shift their centre instead.
                    if (auto* s = dynamic_cast<engine::SphereCollider*>(c))
                        s->SetRadius(Uniform(0.2f, 3.0f));
                    else
                        c->SetCenter(Point(1.0f));
                    break;
                default:
                    // The old entry stays in the list as an empty reference, and a new object is
                    // appended to keep the field populated.
                    engine::DestroyImmediate(o);
                    AddRandomCollider();
                    break;
            }
        }
    }

    // The set the engine should be working on: enabled, active up the hierarchy and with a world
    // shape. Sorting by creation order matters because overlap results are compared element by
    // element.
    static std::vector<Collider*> Live() {
        std::vector<Collider*> out;
        for (Collider* c : engine::World::Current().FindAllOfType<Collider>(true))
            if (c->enabled() && c->gameObject().activeInHierarchy() && c->worldShape())
                out.push_back(c);
        std::sort(out.begin(), out.end(),
                  [](Collider* a, Collider* b) { return a->creationOrder() < b->creationOrder(); });
        return out;
    }

    // A collider passes when its layer is in the mask, unless it is a trigger and triggers are
    // ignored.
    static bool Passes(Collider* c, LayerMask mask, QueryTriggers triggers) {
        return mask.Contains(c->gameObject().layer()) &&
               !(triggers == QueryTriggers::Ignore && c->isTrigger());
    }

    // The four random bits can all be zero, so about one narrow mask in sixteen contains no layer
    // and expects an empty result.
    LayerMask RandomMask() {
        return Chance(0.4f) ? LayerMask::Everything() : LayerMask(rng() & 0xFu);
    }
    QueryTriggers RandomTriggers() {
        return Chance(0.5f) ? QueryTriggers::Collide : QueryTriggers::Ignore;
    }

    void CheckOverlaps() {
        // Taken once, since nothing in the scene changes while the queries run; the raycasts do
        // the same.
        const auto live = Live();
        for (int q = 0; q < 150; ++q) {
            const glm::vec3 center = Point(kExtent);
            // One query in ten is wide at radius 40, the others go up to 6.
            const float radius = Chance(0.1f) ? 40.0f : Uniform(0.0f, 6.0f);
            const LayerMask mask = RandomMask();
            const QueryTriggers triggers = RandomTriggers();
            std::vector<Collider*> expected;
            for (Collider* c : live) {
                if (Passes(c, mask, triggers) &&
                    engine::shapes::OverlapsSphere(*c->worldShape(), center, radius))
                    expected.push_back(c);
            }
            ASSERT_EQ(Physics::OverlapSphere(center, radius, mask, triggers), expected)
                << "query " << q;
            // The candidate count belongs to the latest query, so it is read before the next one.
            // Wide queries are left out because they touch much of the field anyway and would blur
            // the average.
            if (radius <= 6.0f) {
                candidate_sum += physics().lastQueryCandidates();
                ++small_queries;
            }
        }
    }

    void CheckRaycasts() {
        const auto live = Live();
        for (int q = 0; q < 60; ++q) {
            const glm::vec3 origin = Point(kExtent);
            // The small offset keeps the vector away from zero length, which could not be
            // normalised.
            const glm::vec3 dir = glm::normalize(Point(1.0f) + glm::vec3(0.001f));
            const float max = Chance(0.3f) ? Physics::kInfinity : Uniform(1.0f, 60.0f);
            const LayerMask mask = RandomMask();
            const QueryTriggers triggers = RandomTriggers();
            Collider* expected = nullptr;
            float best = 0.0f;
            for (Collider* c : live) {
                if (!Passes(c, mask, triggers)) continue;
                auto h = engine::shapes::Raycast(*c->worldShape(), origin, dir / glm::length(dir),
                                                 max);  // as the module does
                // The strict comparison keeps the first of two equally near colliders, which is
                // the older one, because live is sorted by creation order.
                if (h && (!expected || h->distance < best)) {
                    expected = c;
                    best = h->distance;
                }
            }
            engine::RaycastHit hit;
            ASSERT_EQ(Physics::Raycast(origin, dir, hit, max, mask, triggers), expected != nullptr)
                << "ray " << q;
            // On a miss both sides must be null, so the hit must not name a collider.
            ASSERT_EQ(hit.collider, expected) << "ray " << q;
            if (expected) {
                ASSERT_NEAR(hit.distance, best, 1e-4f);
            }
        }
    }

    void CheckContactCount() {
        // The step brings the engine's contacts up to date with the latest changes; the live set
        // is read only afterwards, so both describe the same state.
        Step();
        const auto live = Live();
        size_t pairs = 0;
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                Collider* a = live[i];
                Collider* b = live[j];
                // Two solid colliders never count as a contact.
                if (!a->isTrigger() && !b->isTrigger()) continue;
                engine::Rigidbody* ra = a->attachedRigidbody();
                engine::Rigidbody* rb = b->attachedRigidbody();
                // A pair needs at least one body, and two colliders on the same body are left out.
                // One body against none is a valid pair.
                if ((!ra && !rb) || ra == rb) continue;
                if (engine::shapes::Overlaps(*a->worldShape(), *b->worldShape())) ++pairs;
            }
        EXPECT_EQ(physics().contactCount(), pairs);
    }

    static constexpr float kExtent = 60.0f;
    // The fixed seed makes the generator deliver the same sequence of numbers in each run.
    std::mt19937 rng{20240611u};
    // References rather than raw pointers, because objects are destroyed during the test and their
    // entries remain.
    std::vector<engine::Ref<engine::Object>> objects;
    size_t candidate_sum = 0;
    size_t small_queries = 0;
};

TEST_F(GridPropertyTest, QueriesAndContactsMatchBruteForceOnAChangingField) {
    for (int i = 0; i < 400; ++i)
        AddRandomCollider();
    // The second round keeps the size of the first, so the changes from Mutate are met without a
    // new cell size; the later rounds combine them with smaller and larger cells.
    const float cell_sizes[] = {4.0f, 4.0f, 1.5f, 16.0f, 4.0f};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Physics::SetGridCellSize(cell_sizes[round]);
        CheckOverlaps();
        CheckRaycasts();
        CheckContactCount();
        Mutate();
    }
    // The grid prunes: a small query tests a small share of the field.
    ASSERT_GT(small_queries, 0u);
    // With 400 registered colliders, for example, the average small query over all rounds may test
    // fewer than 40.
    EXPECT_LT(candidate_sum / small_queries, physics().colliderCount() / 10);
    // Zero scales, toggles and destroyed objects are ordinary states here and must not log errors.
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
