// The worker's state machine over recording states.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/state_machine.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Players::States::IState;
using Qorv_Rillwright::Scripts::Logic::Players::States::StateMachine;

// Writes its enter and exit calls to a log that several states can share, which makes the order
// between states visible. The log is held by reference and must outlive the state.
class Recording : public IState {
public:
    Recording(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void Enter() override { log_.push_back("enter " + name_); }
    void Exit() override { log_.push_back("exit " + name_); }
    void Update() override {}
    void PhysicsUpdate() override {}

private:
    std::string name_;
    std::vector<std::string>& log_;
};
// The machine finds states by class, so two distinct types are needed. Two plain Recording objects
// would replace each other.
class First : public Recording {
    using Recording::Recording;
};
class Second : public Recording {
    using Recording::Recording;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine.AddState(&first);
        machine.AddState(&second);
        // Goes into the same log as the states' own calls, so the report's place among them can be
        // checked.
        machine.StateChanged.Add([this](IState* state) {
            log.push_back(std::string("changed ") + (state == &first ? "first" : "second"));
        });
    }
    // Declared before the states because they keep a reference to it.
    std::vector<std::string> log;
    First first{"first", log};
    Second second{"second", log};
    StateMachine machine;
};

// The first Enter has no active state to exit, so the log starts with "enter first".
TEST_F(StateMachineTest, ExitsTheActiveStateThenEntersTheNextThenReportsIt) {
    machine.Enter<First>();
    machine.Enter<Second>();
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "changed first", "exit first",
                                             "enter second", "changed second"}));
    EXPECT_TRUE(machine.IsActive<Second>());
    EXPECT_EQ(machine.GetState<First>(), &first);
}

TEST_F(StateMachineTest, EnteringTheActiveStateExitsAndEntersItAgain) {
    machine.Enter<First>();
    log.clear();
    machine.Enter<First>();
    EXPECT_EQ(log, (std::vector<std::string>{"exit first", "enter first", "changed first"}));
}

TEST_F(StateMachineTest, AddingAStateOfARegisteredClassReplacesIt) {
    // The replacement has its own log, so a call that still reached the old state would not appear
    // in it.
    std::vector<std::string> other;
    First replacement{"replacement", other};
    machine.AddState(&replacement);
    EXPECT_EQ(machine.Enter<First>(), &replacement);
    EXPECT_EQ(other, std::vector<std::string>{"enter replacement"});
}

}  // namespace
