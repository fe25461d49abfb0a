// Toolbar buttons reach their handlers by name: whatever its place on the
// toolbar, a button hands over the button whose caption it shows.

#include "UiTest.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Controls.h"

#include <QAction>
#include <QToolBar>

#include <optional>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class ToolbarButtonsTest : public UiTest {};

TEST_F(ToolbarButtonsTest, EveryListToolbarHandsItsHandlerTheButtonItShows) {
    MainWindow window(QStringLiteral("admin"), [](int) { return true; });
    int chosen = 0;
    for (const FrameSpec& spec : frameSpecs()) {
        // An empty toolbar name means this frame has no toolbar to check.
        if (!*spec.toolbar)
            continue;
        std::optional<Button> received;
        const auto standIn = ScopedRegistration::toolbarHandler(
            QString::fromUtf8(spec.toolbar),
            [&](MainWindow&, ListFrame&, Button button) { received = button; });
        ListFrame* frame = window.frame(QString::fromUtf8(spec.frame));
        ASSERT_NE(frame, nullptr) << spec.frame;
        ASSERT_EQ(frame->buttonCount(), spec.buttons.size()) << spec.frame;
        // Positions count from 1, as the object names do, while spec.buttons counts from 0:
        // position 1 is checked against spec.buttons[0].
        for (int position = 1; position <= frame->buttonCount(); ++position) {
            QAction* action = frame->button(position);
            EXPECT_EQ(action->objectName(),
                      QString::fromUtf8(spec.toolbar) + QStringLiteral("#") + QString::number(position));
            // chooseAction fails the test on a hidden action, so hidden buttons are passed over
            // after their name is checked.
            if (!action->isVisible())
                continue;
            // Emptied before each click; otherwise a click that reached no handler could pass on
            // the previous button's value.
            received.reset();
            chooseAction(action);
            ASSERT_TRUE(received.has_value()) << action->objectName().toStdString();
            EXPECT_EQ(*received, spec.buttons[position - 1]) << action->objectName().toStdString();
            EXPECT_EQ(captionOf(*received), action->text()) << action->objectName().toStdString();
            ++chosen;
        }
    }
    // Without this floor the test would also pass if the loop clicked few buttons or none.
    EXPECT_GT(chosen, 100);
}

TEST_F(ToolbarButtonsTest, AWindowToolbarNamesItsActionsByPlaceAndHandsOverTheButton) {
    QWidget owner;
    std::optional<Button> received;
    // Export is hidden but still created, so it keeps place 2 and Delete stays "Toolbar13#3".
    QToolBar* toolbar =
        makeToolbar(&owner, QStringLiteral("Toolbar13"), {Button::Add, Button::Export, Button::Delete},
                    [&](Button button) { received = button; }, {Button::Export});
    const QList<QAction*> actions = toolbar->actions();
    ASSERT_EQ(actions.size(), 3);
    const QStringList names{QStringLiteral("Toolbar13#1"), QStringLiteral("Toolbar13#2"),
                            QStringLiteral("Toolbar13#3")};
    const QStringList captions{QStringLiteral("新增"), QStringLiteral("导出"), QStringLiteral("删除")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actions[i]->objectName(), names[i]);
        EXPECT_EQ(actions[i]->text(), captions[i]);
    }
    EXPECT_TRUE(actions[0]->isVisible());
    EXPECT_FALSE(actions[1]->isVisible()) << "a hidden button is not offered";
    // The two clicks expect different buttons, so a value left from the first cannot satisfy the
    // second check.
    chooseAction(actions[2]);
    EXPECT_EQ(received, Button::Delete);
    chooseAction(actions[0]);
    EXPECT_EQ(received, Button::Add);
}

} // namespace
} // namespace tavik::test
