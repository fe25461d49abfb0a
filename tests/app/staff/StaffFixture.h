#pragma once

#include "UiTest.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <set>

namespace tavik::test {

// A club with two outlets, two positions and two staff members, and the main
// window open (with every permission unless a test takes some away).
class StaffWindowsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        exec("INSERT INTO rshop (RShopName) VALUES ('总店'), ('分店')");
        exec("INSERT INTO gw (mc) VALUES ('前台'), ('教练')");
        exec("INSERT INTO employee (EmployeeName, License) VALUES ('张三', '1101'), ('李四', '1102')");
        openMain();
    }
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    // (Re)opens the main window for an operator who lacks the `denied` ids.
    void openMain(std::set<int> denied = {}) {
        main_.reset();
        main_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"),
                                                 [denied](int id) { return denied.count(id) == 0; });
    }
    ui::MainWindow& main() { return *main_; }
    ui::ReportList* mainList(const char* name) { return main_->list(QString::fromUtf8(name)); }
    // A click on a main-window list toolbar's button (a disabled one takes none).
    void mainToolbar(const char* toolbar, const char* list, ui::Button button) {
        boxes().clear();
        ui::ListFrame* frame = main_->frameOfList(QString::fromUtf8(list));
        ASSERT_NE(frame, nullptr) << list;
        chooseAction(toolbarButton(frame, toolbar, button));
    }

    // The next modal window goes to `handler`, run inside the window's own
    // loop so that the boxes it raises are answered in turn.
    void then(std::function<void(QWidget*)> handler) {
        onModal([handler](QWidget* w) { QTimer::singleShot(0, w, [handler, w] { handler(w); }); });
    }
    void press(QObject* window, const char* button) {
        boxes().clear();
        child<QPushButton>(window, QString::fromUtf8(button))->click();
    }
    // Chooses an action by its object name (a menu's item).
    void act(QObject* window, const char* action) {
        boxes().clear();
        chooseAction(child<QAction>(window, QString::fromUtf8(action)));
    }
    // A click on a window's own toolbar button.
    void act(QObject* window, const char* toolbar, ui::Button button) {
        boxes().clear();
        chooseAction(toolbarButton(window, toolbar, button));
    }
    QLineEdit* edit(QObject* window, const char* name) {
        return child<QLineEdit>(window, QString::fromUtf8(name));
    }
    QComboBox* combo(QObject* window, const char* name) {
        return child<QComboBox>(window, QString::fromUtf8(name));
    }
    ui::ReportList* list(QObject* window, const char* name) {
        return child<ui::ReportList>(window, QString::fromUtf8(name));
    }
    // Types into a box as the operator does (the box's text is replaced).
    void type(QObject* window, const char* box, const QString& text) {
        boxes().clear();
        QLineEdit* e = edit(window, box);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Picks an entry of a combo box's list as the operator does.
    void choose(QObject* window, const char* name, const QString& text) {
        QComboBox* box = combo(window, name);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        emit box->textActivated(text);
    }
    // A double-click on a row of a list.
    void doubleClick(ui::ReportList* list, int row) {
        boxes().clear();
        list->selectRow(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row, 0)).center());
    }
    // The operator leaves a box for another (Tab).
    static void leaveBox(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    static QStringList column(const ui::ReportList* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->text(row, column);
        return texts;
    }

private:
    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
