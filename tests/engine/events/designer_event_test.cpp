/*
 * Checks events whose listeners come either from designer data, as a target plus an operation
 * name, or from code, as callables. The fixture first registers the operations each type offers,
 * because a designer listener looks up its operation when it is added, not when the event is
 * raised. Panels and a settings asset then append every call to one shared trace, and the tests
 * compare that trace with the expected order. Between them they cover ordering, removal, destroyed
 * targets, argument conversion, inherited operations and what happens to listeners when an event
 * or its component is copied.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/asset.h"
#include "engine/events/designer_event.h"
#include "engine/events/engine_ops.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Trace = std::vector<std::string>;

// A component whose operations do nothing but log their name and argument, prefixed with the
// object's name. The default constructor leaves trace null and the operations don't check it, so a
// panel needs a trace before one of them runs.
class Panel : public engine::Component {
    RW_COMPONENT("Tests.Events.Panel")
    Panel() = default;
    explicit Panel(std::shared_ptr<Trace> t) : trace(std::move(t)) {}

    // Shared ownership lets an instantiated copy write to the same list as the panel it came from.
    std::shared_ptr<Trace> trace;
    engine::DesignerEvent<bool> changed;  // copied with the component

    void Open() { trace->push_back(name() + ".Open"); }
    void SetState(bool on) { trace->push_back(name() + ".SetState(" + (on ? "1" : "0") + ")"); }
    void SetCount(int n) { trace->push_back(name() + ".SetCount(" + std::to_string(n) + ")"); }
    void SetLevel(float f) { trace->push_back(name() + ".SetLevel(" + engine::Describe(f) + ")"); }
    void SetLabel(const std::string& s) { trace->push_back(name() + ".SetLabel(" + s + ")"); }
    // Hands the remapper on to the event. Without this, the listeners of an instantiated copy
    // would go on pointing into the template.
    void RemapRefs(const engine::RefRemapper& remapper) override { changed.RemapTargets(remapper); }

    // Only the methods listed here become operations that a listener can find by name.
    RW_BINDABLE(Panel, Open, SetState, SetCount, SetLevel, SetLabel)
};

// A derived type that overrides one operation and inherits the rest.
class FancyPanel : public Panel {
    RW_COMPONENT("Tests.Events.FancyPanel")
    using Panel::Panel;
    // This neither overrides nor hides Panel::Open in C++. The fixture registers it under the name
    // Open, and the replacement happens in that lookup.
    void FancyOpen() { trace->push_back(name() + ".FancyOpen"); }
};

// A target that is an asset and not a component, so it has no object; its entries use a fixed
// prefix.
class UiSettings : public engine::Asset {
public:
    std::string_view AssetType() const override { return "Tests.UiSettings"; }
    std::shared_ptr<Trace> trace;
    void OpenReview() { trace->push_back("settings.OpenReview"); }
    void ResultReview(int r) {
        trace->push_back("settings.ResultReview(" + std::to_string(r) + ")");
    }
    RW_BINDABLE(UiSettings, OpenReview, ResultReview)
};

class DesignerEventTest : public rwtest::EngineTest {
protected:
    // The engine operations supply SetActive and SetEnabled. FancyPanel registers a table holding
    // just Open, so its other operations must be found through its base classes.
    void SetUp() override {
        engine::RegisterEngineBindableOps();
        engine::BindableOps::Register<Panel>();
        engine::BindableOps::Register<UiSettings>();
        engine::BindableOps::Register<FancyPanel>(
            [](engine::BindableTable<FancyPanel>& t) { t.Add("Open", &FancyPanel::FancyOpen); });
        settings.trace = trace;
    }
    // The object's name becomes the prefix in the trace, so tests can tell panels apart by it.
    Panel* MakePanel(const std::string& name) {
        return engine::Object::Create(name)->AddComponent<Panel>(trace);
    }
    // Builds a listener record without binding it. The value matters in Static mode; Dynamic takes
    // the argument from the raised event instead.
    static engine::DesignerListener Listener(
        engine::EngineObject* target, std::string op,
        engine::ListenerArgMode mode = engine::ListenerArgMode::None, engine::EventArg value = {}) {
        return {engine::Ref<engine::EngineObject>(target), std::move(op), mode, std::move(value)};
    }
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    UiSettings settings;
};

// The two kinds are added interleaved on purpose. Raising runs a, settings and b first, then code1
// and code2, so order of adding counts only within each kind.
TEST_F(DesignerEventTest, DesignerListenersRunBeforeCodeListenersEachInOrder) {
    auto* a = MakePanel("a");
    auto* b = MakePanel("b");
    engine::DesignerEvent<> clicked;
    clicked.AddListener([&] { trace->push_back("code1"); });
    ASSERT_TRUE(clicked.AddDesignerListener(Listener(a, "Open")));
    clicked.AddListener([&] { trace->push_back("code2"); });
    ASSERT_TRUE(clicked.AddDesignerListener(Listener(&settings, "OpenReview")));
    ASSERT_TRUE(clicked.AddDesignerListener(Listener(b, "Open")));
    clicked.Raise();
    EXPECT_THAT(*trace, ElementsAre("a.Open", "settings.OpenReview", "b.Open", "code1", "code2"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(DesignerEventTest, RemoveAllListenersKeepsDesignerListeners) {
    auto* a = MakePanel("a");
    engine::DesignerEvent<std::string> progress;
    progress.AddDesignerListener(Listener(a, "SetLabel", engine::ListenerArgMode::Dynamic));
    progress.AddListener([&](const std::string& s) { trace->push_back("code:" + s); });
    progress.AddListener([&](const std::string& s) { trace->push_back("code2:" + s); });
    progress.RemoveAllListeners();
    // This count covers code listeners alone, which is why it is zero while HasListeners is still
    // true below.
    EXPECT_EQ(progress.listenerCount(), 0u);
    progress.Raise("");  // an empty string still reaches every listener
    progress.Raise("x");
    EXPECT_THAT(*trace, ElementsAre("a.SetLabel()", "a.SetLabel(x)"));
    EXPECT_TRUE(progress.HasListeners());
}

// The first listener captures the token by reference and reads it while the event is raised, by
// which time the assignment further down has filled it in.
TEST_F(DesignerEventTest, CodeListenerRemovedByTokenAndSnapshotRules) {
    engine::DesignerEvent<int> ev;
    engine::EventToken second = 0;
    ev.AddListener([&](int v) {
        trace->push_back("first" + std::to_string(v));
        ev.RemoveListener(second);  // not yet run: skipped in this raise
        // A listener added during a raise waits for the next one. Raise(1) adds the first late
        // listener, which logs late2 in Raise(2); the one added during Raise(2) does not run
        // there.
        ev.AddListener([&](int w) { trace->push_back("late" + std::to_string(w)); });
    });
    second = ev.AddListener([&](int v) { trace->push_back("second" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_THAT(*trace, ElementsAre("first1"));
    trace->clear();
    // The token was already removed inside the first raise, so removing it again reports false.
    EXPECT_FALSE(ev.RemoveListener(second));
    ev.Raise(2);
    EXPECT_THAT(*trace, ElementsAre("first2", "late2"));
}

// Destroying a's object silences its listener without an error and leaves two of three live.
// SetActive targets the object and Open the component; Open still runs after the listener before
// it has deactivated b.
TEST_F(DesignerEventTest, DestroyedTargetIsSkipped) {
    auto* a = MakePanel("a");
    auto* b = MakePanel("b");
    engine::DesignerEvent<bool> ev;
    ev.AddDesignerListener(Listener(a, "SetState", engine::ListenerArgMode::Dynamic));
    ev.AddDesignerListener(
        Listener(&b->gameObject(), "SetActive", engine::ListenerArgMode::Dynamic));
    ev.AddDesignerListener(Listener(b, "Open"));
    engine::DestroyImmediate(&a->gameObject());
    ev.Raise(false);
    EXPECT_THAT(*trace, ElementsAre("b.Open"));
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(ev.liveDesignerListenerCount(), 2u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(DesignerEventTest, TargetDestroyedByAnEarlierListenerIsSkipped) {
    // Adds an operation backed by a free callable instead of a member function. It must be
    // registered before the listener that names it is added.
    engine::BindableOps::Register<Panel>([](engine::BindableTable<Panel>& t) {
        t.AddCall("OpenAndDestroyB", [](Panel& p) {
            p.Open();
            // Destroys b while the raise is under way, before its own listener is reached. That
            // listener must be skipped, and the code listener after it must still run.
            engine::DestroyImmediate(engine::World::Current().FindObject("b"));
        });
    });
    auto* a = MakePanel("a");
    auto* b = MakePanel("b");
    engine::DesignerEvent<> ev;
    ev.AddListener([&] { trace->push_back("code"); });
    ev.AddDesignerListener(Listener(a, "OpenAndDestroyB"));
    ev.AddDesignerListener(Listener(b, "Open"));
    ev.Raise();
    EXPECT_THAT(*trace, ElementsAre("a.Open", "code"));
}

// One attempt to bind an operation of Panel to a float event. An empty expected_call marks a case
// that must fail, and error_fragment is then searched for in the log.
struct BindCase {
    const char* name;
    std::string operation;
    engine::ListenerArgMode mode;
    engine::EventArg value;
    std::string expected_call;   // empty: the bind fails
    std::string error_fragment;  // for failures
};

class BindTable : public DesignerEventTest, public ::testing::WithParamInterface<BindCase> {};

// Raising twice shows that a good listener runs each time, and that a failed one neither runs nor
// repeats its error. The text "where" is the context that prefixes the message.
TEST_P(BindTable, BindsOrReportsOnceAtBindTime) {
    const BindCase& c = GetParam();
    auto* a = MakePanel("a");
    engine::DesignerEvent<float> ev;
    const bool bound = ev.AddDesignerListener(Listener(a, c.operation, c.mode, c.value), "where");
    ev.Raise(0.25f);
    ev.Raise(0.25f);
    if (c.expected_call.empty()) {
        EXPECT_FALSE(bound);
        EXPECT_THAT(*trace, IsEmpty());
        ASSERT_EQ(log().ErrorCount(), 1u);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "where: "));
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.error_fragment))
            << log().Texts(engine::LogLevel::Error).front();
        EXPECT_EQ(ev.designerListenerCount(), 1u);  // kept for the designer data
        EXPECT_EQ(ev.liveDesignerListenerCount(), 0u);
    } else {
        EXPECT_TRUE(bound);
        EXPECT_THAT(*trace, ElementsAre(c.expected_call, c.expected_call));
        EXPECT_EQ(log().ErrorCount(), 0u);
    }
}

using M = engine::ListenerArgMode;
// Static values convert only when nothing is lost: int 2 becomes 2.0 for a float, and 4.0 becomes
// 4 for an int, but 1.5 is refused. A dynamic float is refused for an int parameter outright,
// since no value is known at bind time.
INSTANTIATE_TEST_SUITE_P(
    Modes, BindTable,
    ::testing::Values(
        BindCase{"NoArgument", "Open", M::None, {}, "a.Open", ""},
        BindCase{"StaticInt", "SetCount", M::Static, 3, "a.SetCount(3)", ""},
        BindCase{"StaticIntForFloat", "SetLevel", M::Static, 2, "a.SetLevel(2.0)", ""},
        BindCase{"StaticIntegralFloatForInt", "SetCount", M::Static, 4.0f, "a.SetCount(4)", ""},
        BindCase{"StaticString", "SetLabel", M::Static, std::string("hi"), "a.SetLabel(hi)", ""},
        BindCase{"Dynamic", "SetLevel", M::Dynamic, {}, "a.SetLevel(0.25)", ""},
        BindCase{"UnknownOperation", "Close", M::None, {}, "", "has no bindable operation 'Close'"},
        BindCase{"MissingArgument", "SetCount", M::None, {}, "", "takes a int"},
        BindCase{"WrongStaticKind", "SetState", M::Static, std::string("yes"), "",
                 "not the static value \"yes\""},
        BindCase{"FractionForInt", "SetCount", M::Static, 1.5f, "", "not the static value 1.5"},
        BindCase{"StaticForNoArgument", "Open", M::Static, 1, "", "takes no argument"},
        BindCase{"DynamicKindMismatch",
                 "SetCount",
                 M::Dynamic,
                 {},
                 "",
                 "cannot receive the event's float"}),
    [](const auto& info) { return std::string(info.param.name); });

// TryAddDesignerListener returns the error text instead of logging it, so the log stays empty.
TEST_F(DesignerEventTest, MissingTargetIsReported) {
    engine::DesignerEvent<> ev;
    EXPECT_EQ(ev.TryAddDesignerListener(Listener(nullptr, "Open")),
              "listener 'Open' has no target");
    ev.Raise();
    EXPECT_EQ(log().ErrorCount(), 0u);  // the Try form leaves reporting to the caller
}

// The three names are found at three levels: Open in FancyPanel's own table, SetCount in Panel's,
// and SetEnabled among the operations for components in general.
TEST_F(DesignerEventTest, ExactTypeWinsThenBaseClassOperations) {
    auto* fancy = engine::Object::Create("f")->AddComponent<FancyPanel>(trace);
    engine::DesignerEvent<> ev;
    ev.AddDesignerListener(Listener(fancy, "Open"));                    // FancyPanel's own
    ev.AddDesignerListener(Listener(fancy, "SetCount", M::Static, 7));  // inherited from Panel
    ev.AddDesignerListener(Listener(fancy, "SetEnabled", M::Static, false));  // any component
    ev.Raise();
    EXPECT_THAT(*trace, ElementsAre("f.FancyOpen", "f.SetCount(7)"));
    EXPECT_FALSE(fancy->enabled());
    EXPECT_EQ(engine::BindableOps::TypeNameOf(*fancy), "Tests.Events.FancyPanel");
    EXPECT_EQ(engine::BindableOps::TypeNameOf(settings), "Tests.UiSettings");
}

// One event can feed both kinds of operation: ResultReview receives the raised 5, while OpenReview
// takes no argument and ignores it.
TEST_F(DesignerEventTest, SettingsAssetOperationsBind) {
    engine::DesignerEvent<int> rated;
    rated.AddDesignerListener(Listener(&settings, "ResultReview", M::Dynamic));
    rated.AddDesignerListener(Listener(&settings, "OpenReview"));
    rated.Raise(5);
    EXPECT_THAT(*trace, ElementsAre("settings.ResultReview(5)", "settings.OpenReview"));
}

TEST_F(DesignerEventTest, CopyKeepsDesignerListenersOnlyAndAssignmentReplacesAll) {
    auto* a = MakePanel("a");
    engine::DesignerEvent<> ev;
    ev.AddDesignerListener(Listener(a, "Open"));
    ev.AddListener([&] { trace->push_back("code"); });
    // Copying leaves the code listener behind, so raising the copy logs a single entry.
    engine::DesignerEvent<> copy = ev;
    copy.Raise();
    EXPECT_THAT(*trace, ElementsAre("a.Open"));
    trace->clear();
    // Assigning an empty event clears the old designer and code listeners alike.
    ev = engine::DesignerEvent<>{};
    ev.Raise();
    EXPECT_THAT(*trace, IsEmpty());
    EXPECT_FALSE(ev.HasListeners());
}

// One listener targets a panel inside the template tree, the other a panel outside it.
// Instantiating must redirect the first to the copy and leave the second alone.
TEST_F(DesignerEventTest, InstantiatedTemplateListenersPointAtTheCopy) {
    auto* root = engine::Object::CreateTemplate("Window");
    auto* child = engine::Object::CreateTemplate("Toggle");
    child->transform().SetParent(&root->transform(), false);
    auto* toggle = child->AddComponent<Panel>(trace);
    auto* outside = MakePanel("outside");
    toggle->changed.AddDesignerListener(Listener(toggle, "SetState", M::Dynamic));
    toggle->changed.AddDesignerListener(Listener(outside, "Open"));

    engine::Object* copy = engine::Instantiate(*root);
    auto* copied = copy->GetComponentInChildren<Panel>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, toggle);
    copied->changed.Raise(true);
    EXPECT_THAT(*trace, ElementsAre("Toggle.SetState(1)", "outside.Open"));
    auto listeners = copied->changed.designerListeners();
    // The copy and the template child are both named Toggle, so the trace can't tell which one
    // ran; comparing the pointers settles it.
    EXPECT_EQ(listeners[0].target.get(), copied);
    EXPECT_EQ(listeners[1].target.get(), outside);
}

}  // namespace
