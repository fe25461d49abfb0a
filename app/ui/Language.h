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
// program cannot set, with what Qt's own leaves in the machine's language
// said in the program's Chinese: a file's date ("2026/12/15 15:32", where Qt
// writes "15 Dec 2026 15:32:53" on a plain or English machine), its size
// ("0 字节", not "0 bytes") and its type ("文件夹", not "Folder"; a file's
// type as the system's file types name it in Chinese, else by its suffix,
// "DB 文件", or "文件" without one).
// Its columns are wide enough for what they show as each folder opens,
// headers and texts whole, the dialog widened for them within the desk
// (the name column takes what room the desk leaves); a column the operator
// made narrower stays so until another folder opens.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& caption, const QString& objectName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
};

} // namespace tavik::ui
