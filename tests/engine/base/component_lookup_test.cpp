// Looking components up by a base type, an interface included. The lookup remembers, per
// concrete type, whether the base is there and where it lies in the object, so it must come out
// the same as a cast for every type, the first time and every time after.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "tests/support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;

class Labelled {
public:
    virtual ~Labelled() = default;
    virtual std::string label() const = 0;
};

// Puts the interface after another base, at a distance from the component part.
struct Payload {
    virtual ~Payload() = default;
    double values[3] = {1.0, 2.0, 3.0};
};

struct Badge : engine::Component, Payload, Labelled {
    RW_COMPONENT("Tests.Lookup.Badge")
    std::string label() const override { return "badge:" + gameObject().name(); }
};

// The interface right after the component part.
struct Tag : engine::Component, Labelled {
    RW_COMPONENT("Tests.Lookup.Tag")
    std::string label() const override { return "tag:" + gameObject().name(); }
};

struct Plain : engine::Component {
    RW_COMPONENT("Tests.Lookup.Plain")
};

std::vector<std::string> Labels(const std::vector<Labelled*>& found) {
    std::vector<std::string> out;
    for (const Labelled* l : found)
        out.push_back(l->label());
    return out;
}

class ComponentLookupTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Main"});
        a = engine::Object::Create("A");
        a->AddComponent<Plain>();
        a_badge = a->AddComponent<Badge>();
        b = engine::Object::Create("B");
        b_tag = b->AddComponent<Tag>();
        b_badge = b->AddComponent<Badge>();
        c = engine::Object::Create("C");
        c->AddComponent<Plain>();
    }
    engine::Object* a = nullptr;
    engine::Object* b = nullptr;
    engine::Object* c = nullptr;
    Badge* a_badge = nullptr;
    Tag* b_tag = nullptr;
    Badge* b_badge = nullptr;
};

TEST_F(ComponentLookupTest, InterfaceLookupsMatchACastEveryTime) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(a->GetComponent<Labelled>(), dynamic_cast<Labelled*>(a_badge));
        EXPECT_EQ(a->GetComponent<Labelled>()->label(), "badge:A");
        EXPECT_EQ(a->GetComponent<Payload>()->values[2], 3.0);
        EXPECT_EQ(b->GetComponent<Labelled>(), dynamic_cast<Labelled*>(b_tag));
        EXPECT_THAT(Labels(b->GetComponents<Labelled>()), ElementsAre("tag:B", "badge:B"));
        EXPECT_EQ(c->GetComponent<Labelled>(), nullptr);
        EXPECT_EQ(c->GetComponent<Badge>(), nullptr);
        EXPECT_EQ(b->GetComponent<Badge>(), b_badge);
        EXPECT_THAT(Labels(world().FindAllOfType<Labelled>()),
                    ElementsAre("badge:A", "tag:B", "badge:B"));
    }
}

TEST_F(ComponentLookupTest, CopiesAndLaterObjectsAreFoundThroughTheirOwnParts) {
    a->GetComponent<Labelled>();  // the lookup has seen the types by now
    engine::Object* copy = world().Instantiate(*b);
    copy->SetName("B2");
    EXPECT_THAT(Labels(copy->GetComponents<Labelled>()), ElementsAre("tag:B2", "badge:B2"));
    engine::DestroyImmediate(a_badge);
    EXPECT_EQ(a->GetComponent<Labelled>(), nullptr) << "a destroyed component is not found";
    EXPECT_EQ(world().FindFirstOfType<Labelled>()->label(), "tag:B");
}

}  // namespace
