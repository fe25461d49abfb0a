#pragma once

#include "UiTest.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <memory>

namespace tavik::test {

// A club with two categories, two staff and an outlet, and the main window
// open with every permission.
class MembersTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        exec("INSERT INTO hy (HName, Price, zq, Descri, zkl, SFXS) VALUES ('金卡', 1200, 12, '', '0.9', "
             "'包时'),"
             " ('次卡', 300, 20, '', '1', '计次'), ('体验', 0, 1, '', '1', '包时')");
        exec("INSERT INTO employee (EmployeeName) VALUES ('张三'), ('李四')");
        exec("INSERT INTO rshop (RShopName) VALUES ('总店')");
        openMain();
    }
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    ui::MainWindow& main() { return *main_; }
    // TestDatabase's; on the server, where the copy is a new database, the
    // main window is opened again on it.
    void storeAsAnOlderFile(const std::string& sql) {
        if (!onServer())
            return TestDatabase::storeAsAnOlderFile(sql);
        main_.reset();
        TestDatabase::storeAsAnOlderFile(sql);
        openMain();
    }
    ui::ReportList* memberList() { return main_->list(QStringLiteral("lstEnp")); }
    // Clicks a list toolbar's button as the operator does (a disabled one takes no click).
    void toolbar(const char* toolbarName, const char* listName, ui::Button button) {
        ui::ListFrame* frame = main_->frameOfList(QString::fromUtf8(listName));
        ASSERT_NE(frame, nullptr) << listName;
        chooseAction(toolbarButton(frame, toolbarName, button));
    }
    // A member with a card account, as enrolment leaves them.
    void addMember(const std::string& card, const std::string& name, double balance = 0, double points = 0) {
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType, Status, RHSJ, Phone, Price) VALUES ('" +
             card + "', '" + name + "', '金卡', '使用', '2010-01-02 00:00:00', '5550" + card + "', 0)");
        exec("INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('" + card + "', " + std::to_string(balance) +
             ", " + std::to_string(points) + ")");
    }

private:
    void openMain() {
        main_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    }

    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
