// Every registered window shows its whole content after a fill with long
// texts, at its opening size and at its least, and so does every window its
// opening buttons open.

#include "WindowSizes.h"

#include "main/Registry.h"

namespace tavik::test {
namespace {

using namespace tavik::ui;

class EveryWindowTest : public WindowWalk, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryWindowTest, ShowsItsWholeContent) {
    const QString name = GetParam();
    if (auto reason = NotOpened.find(name); reason != NotOpened.end())
        GTEST_SKIP() << reason->second;
    fillEveryFrame();
    boxes().clear();
    EXPECT_EQ(walkRegistered(name, sizeChecks()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryWindowTest, ::testing::ValuesIn(registeredWindows().toVector()),
                         testName);

} // namespace
} // namespace tavik::test
