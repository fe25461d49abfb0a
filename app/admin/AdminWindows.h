#pragma once

// The administration windows: club basic information, About, password change,
// operators and permissions, system reminders, backup and restore.

#include "facade/eTavecDBCall.h"
#include "ui/Dialog.h"
#include "ui/ExcelExport.h"
#include "ui/ReportList.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavik::ui {

class BasicInfoWindow : public Dialog {
public:
    explicit BasicInfoWindow(QWidget* parent = nullptr);
    void save();

private:
    std::vector<QLineEdit*> edits_; // name, address, telephone, closing line
};

class AboutBox : public Dialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    // The link takes its hover look when the pointer moves over it and keeps
    // it over other controls; the window's bare surface puts it back at rest.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setLinkLook(bool hovered);
    QLabel* link_ = nullptr;
    QString web_;
};

class PasswordChangeWindow : public Dialog {
public:
    explicit PasswordChangeWindow(QWidget* parent = nullptr);
    void confirm();

private:
    QLineEdit* name_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* again_;
};

// The operators and their permissions: the rows of the staff table that carry
// a login name. Works through the facade's editable record set.
class OperatorsEditor : public Dialog {
public:
    explicit OperatorsEditor(QWidget* parent = nullptr);

    void add();    // 新增
    void modify(); // 修改
    void remove(); // 删除

private:
    void fillLists();
    // Runs a write (false: refused, nothing written); then refills the lists
    // and reports "操作完成". A failure shows its description.
    void save(const std::function<bool()>& write);
    // The guard of every action on the record set: a failure closes the
    // record set the action left open and shows its description.
    bool guardedAction(const std::function<void()>& action);
    void lookup(bool byLogin, const QString& text);
    void showPowers();
    std::set<int> checkedIds() const;
    bool loginTakenByOther(const std::string& login, std::optional<long long> except);

    std::unique_ptr<eTavecDBCall> dbc_;
    TextCombo* name_;
    TextCombo* login_;
    QLineEdit* password_;
    QLineEdit* description_;
    std::array<QCheckBox*, 120> boxes_{};
    QString powers_;
    std::optional<long long> currentId_;
};

// "系统提醒": cards and birthdays that come soon, open charges, lockers that end soon.
// A tab's list is read when the tab is first shown (the window opens on
// "储物柜到期"; the other lists, thousands of rows at a large club, wait
// until the operator opens their tab), and read again when it is shown after
// the lead days changed while it was hidden.
class RemindersWindow : public Dialog {
public:
    explicit RemindersWindow(QWidget* parent = nullptr);

    void showExpiringCards(long long leadDays);
    void showBirthdays(long long leadDays);
    void showArrears();
    void showExpiringRentals(long long leadDays);

    // The lead days a text gives (rounded, half to even), or none.
    static std::optional<long long> leadDaysOf(const QString& text);

private:
    // A tab's list, how it is read, and whether it is to be read when next shown.
    struct Tab {
        ReportList* list;
        std::function<void()> read;
        bool due = true;
    };
    ReportList* addTab(QTabWidget* tabs, const QString& caption, const QString& listName,
                       const QList<ListColumn>& columns, const QString& exportButton,
                       const ExportSpec& exportSpec, const QString& greetingButton,
                       std::function<void()> read);
    // Reads a tab's list if it is due.
    void bringUpToDate(std::size_t tab);
    // New lead days: the lists that depend on them are due, the one shown is read.
    void followLeadDays(long long leadDays);

    QLineEdit* leadDaysBox_;
    QTabWidget* tabs_;
    std::vector<Tab> tabLists_;
    // The lead days of the last text that read as a number.
    long long leadDays_ = 20;
    ReportList* cards_;
    ReportList* birthdays_;
    ReportList* arrears_;
    ReportList* lockers_;
    QLabel* setting_;
};

// "数据备份与还原": a copy of the database into a chosen folder, and back.
class BackupWindow : public Dialog {
public:
    explicit BackupWindow(QWidget* parent = nullptr);

    void chooseBackupFolder();
    void chooseRestoreFolder();
    void backup();
    void restore();
    // The file name of a path (after its last separator), empty when none.
    static QString fileNameOf(const QString& path);
    // The name a backup of the club at `database` takes in a folder: a
    // file's own name, a server's database name with ".db".
    static QString backupNameOf(const QString& database);

private:
    QString chooseFolder();

    QLineEdit* databaseForBackup_;
    QLineEdit* backupTarget_;
    QLineEdit* databaseForRestore_;
    QLineEdit* restoreSource_;
    QPushButton* backupButton_;
    QPushButton* restoreButton_;
};

} // namespace tavik::ui
