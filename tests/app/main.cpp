#include "support/ScratchHome.h"
#include "ui/Application.h"
#include "ui/Language.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Before Qt reads where the user's folders are (ScratchHome.h).
    tavik::test::useScratchHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, with its last-resort handler.
    tavik::ui::Application app(argc, argv);
    // The windows are tested as the club sees them: with Qt's texts in Chinese.
    tavik::ui::installChineseTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
