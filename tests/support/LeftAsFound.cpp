/*
 * Snapshots the environment as a test starts and again as it ends, and prints what differs. A
 * gtest listener takes both, the first before the fixture is built and the second after it is
 * destroyed, so what TearDown() restores is not reported. Each test is measured against its own
 * start, so a leftover is charged once, to the test that made it.
 */
#include "support/LeftAsFound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

namespace tavik::test {

namespace {

int leaving = 0;

// The environment, sorted, and what `more` describes.
struct State {
    std::vector<std::string> environment;
    std::string more;
};

class LeftAsFound : public ::testing::EmptyTestEventListener {
public:
    explicit LeftAsFound(std::function<std::string()> more) : more_(std::move(more)) {}

    void OnTestStart(const ::testing::TestInfo&) override { before_ = now(); }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        const State after = now();
        std::string changed;
        // Entries are whole NAME=value strings: a variable going from A=1 to A=2 gives "was: A=1"
        // here and "now: A=2" below.
        for (const auto& variable : before_.environment)
            if (!std::binary_search(after.environment.begin(), after.environment.end(), variable))
                changed += "\n  was: " + variable;
        for (const auto& variable : after.environment)
            if (!std::binary_search(before_.environment.begin(), before_.environment.end(), variable))
                changed += "\n  now: " + variable;
        if (after.more != before_.more)
            changed += "\n  was: " + before_.more + "\n  now: " + after.more;
        if (changed.empty())
            return;
        ++leaving;
        std::fprintf(stderr, "[ LEFTOVER ] %s.%s left changed for the tests after it:%s\n",
                     test.test_suite_name(), test.name(), changed.c_str());
    }

private:
    State now() const {
        State state;
        for (char** variable = environ; variable && *variable; ++variable)
            state.environment.emplace_back(*variable);
        // The binary searches in OnTestEnd() need this order.
        std::sort(state.environment.begin(), state.environment.end());
        if (more_)
            state.more = more_();
        return state;
    }

    std::function<std::string()> more_;
    State before_;
};

} // namespace

// gtest's listener list takes ownership of the listener and deletes it.
void checkEachTestLeavesAsFound(std::function<std::string()> more) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftAsFound(std::move(more)));
}

int testsLeavingChanges() {
    return leaving;
}

} // namespace tavik::test
