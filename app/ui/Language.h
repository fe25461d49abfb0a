#pragma once

// The program speaks Chinese: Qt's own texts (the buttons of message boxes,
// the file dialogs, context menus, the calendar) come from Qt's Chinese
// translations, and numbers and dates follow the Chinese locale.

namespace tavik::ui {

// Loads Qt's Chinese translations into the running application (once);
// false when they are not installed, and Qt's texts stay English then.
bool installChineseTranslations();

} // namespace tavik::ui
