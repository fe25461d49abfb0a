// Every list frame of the main window, filled with long texts, shows its
// content whole and leaves the main window its size, and so does every window
// its opening buttons open.

#include "WindowSizes.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Navigation.h"
#include "main/Registry.h"
#include "ui/ReportList.h"

#include <algorithm>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class EveryFrameTest : public WindowWalk, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryFrameTest, ShowsItsContentAndTheWindowsItOpens) {
    const FrameSpec& spec = *std::find_if(frameSpecs().begin(), frameSpecs().end(), [&](const FrameSpec& s) {
        return GetParam() == QString::fromUtf8(s.frame);
    });
    fillEveryFrame();
    boxes().clear();
    main_->hideLists();
    main_->arrangeListFrame(GetParam());
    settle(main_.get());
    const QSize before = main_->size();
    main_->refresh(spec.refresher);
    settle(main_.get());
    ListFrame* frame = main_->frame(GetParam());
    EXPECT_GT(frame->list()->count(), 0) << spec.frame << " stays empty after the fill";
    EXPECT_EQ(cutOff(main_.get(), false) + offTheDesk(main_.get()), QStringList());
    EXPECT_EQ(main_->size(), before) << "the main window changes its size as the list fills";
    EXPECT_EQ(openedBy(frame, GetParam(), 1, sizeChecks()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Shown, EveryFrameTest, ::testing::ValuesIn(shownFrames().toVector()), testName);

} // namespace
} // namespace tavik::test
