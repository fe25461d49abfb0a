#pragma once

// The program speaks Chinese: Qt's own texts (the buttons of message boxes,
// the file dialogs, context menus, the calendar) come from Qt's Chinese
// translations, and numbers and dates follow the Chinese locale.

#include <QFileDialog>

namespace tavik::ui {

// Loads Qt's Chinese translations into the running application (once);
// false when they are not installed, and Qt's texts stay English then.
// Makes Chinese the locale of every widget (the calendars' month and day
// names) whatever the machine's.
bool installChineseTranslations();

// Qt's own file dialog, never the desktop's, whose language and look the
// program cannot set: its dates too in the program's Chinese
// ("2026/12/15 15:32"), where Qt writes a file's date in the machine's
// locale ("15 Dec 2026 15:32:53" on a plain or English one).
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& caption, const QString& objectName);
};

} // namespace tavik::ui
