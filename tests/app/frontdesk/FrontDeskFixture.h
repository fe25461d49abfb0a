#pragma once

#include "UiTest.h"

#include "core/Clock.h"
#include "frontdesk/FrontDeskWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace tavik::test {

// A club with two staff, two outlets and two members, the clock fixed at
// 2012-03-15 10:00 and the main window open with every permission.
class FrontDeskUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Clock::setFixed(DateTime{2012, 3, 15, 10, 0, 0});
        ui::setCurrentOperator(QStringLiteral("前台"));
        exec("INSERT INTO employee (EmployeeName) VALUES ('张三'), ('李四')");
        exec("INSERT INTO rshop (RShopName) VALUES ('总店'), ('分店')");
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType, Status, HJGE, SSFB, SYCS, RHSJ, Phone, "
             "LXR) "
             "VALUES ('A01', '王五', '金卡', '使用', '李四', '总店', '12', '2011-01-02 00:00:00', '5550001', "
             "'王妻'),"
             " ('B02', '赵六', '次卡', '暂停', '', '分店', '3', '2011-06-01 00:00:00', '5550002', '')");
        main_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    }
    void TearDown() override {
        main_.reset();
        Clock::setFixed(std::nullopt);
        UiTest::TearDown();
    }

    ui::MainWindow& main() { return *main_; }

    // The next modal window goes to `handler`, run from the window's own loop
    // so that the boxes it raises are answered in turn.
    void whenOpen(std::function<void(QWidget*)> handler) {
        onModal([handler](QWidget* w) { QTimer::singleShot(0, w, [handler, w] { handler(w); }); });
    }
    // Answers the next input box with a text (empty: cancels it).
    void answerInput(const QString& text) {
        whenOpen([text](QWidget* w) {
            auto* input = w->findChild<QLineEdit*>();
            auto* dialog = qobject_cast<QDialog*>(w);
            if (text.isEmpty()) {
                dialog->reject();
                return;
            }
            input->setText(text);
            dialog->accept();
        });
    }
    // Clicks a main-window list toolbar's button as the operator does.
    void toolbar(const char* toolbarName, ui::Button button) {
        boxes().clear();
        chooseAction(toolbarButton(main_.get(), toolbarName, button));
    }
    ui::ReportList* mainList(const char* name) { return main_->list(QString::fromUtf8(name)); }

    static void press(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }
    static void set(QWidget* window, const char* box, const QString& text) {
        if (auto* memo = window->findChild<QPlainTextEdit*>(QString::fromUtf8(box)))
            memo->setPlainText(text);
        else if (auto* combo = window->findChild<QComboBox*>(QString::fromUtf8(box)))
            combo->setEditText(text);
        else
            child<QLineEdit>(window, box)->setText(text);
    }
    static QString text(QWidget* window, const char* box) {
        const QString name = QString::fromUtf8(box);
        if (auto* e = window->findChild<QLineEdit*>(name); e && e->objectName() == name)
            return e->text();
        if (auto* c = window->findChild<QComboBox*>(name))
            return c->currentText();
        if (auto* m = window->findChild<QPlainTextEdit*>(name))
            return m->toPlainText();
        return child<QLabel>(window, box)->text();
    }
    // Picks a list entry as the operator does (the combo box's Click).
    static void pick(QWidget* window, const char* combo, const QString& entry) {
        auto* box = child<QComboBox>(window, combo);
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Clicks a row of a list (its first column).
    static void clickRow(ui::ReportList* list, int row) {
        list->selectRow(row);
        emit list->clicked(list->model()->index(row, 0));
    }
    // Moves the focus from one control to another as Tab does.
    static void tabFrom(QWidget* from, QWidget* to) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(from, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(to, &in);
    }
    // Looks a member up in a window's member panel.
    static void lookUp(QWidget* window, const QString& kind, const QString& searchText) {
        pick(window, "Combo1", kind);
        set(window, "Text1", searchText);
        press(window, "Command1");
    }

    // The first sheet and the shared texts of an exported workbook, as XML.
    std::string workbookText(const QString& path) {
        return readZipEntry(path.toStdString(), "xl/worksheets/sheet1.xml") +
               readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
    }

private:
    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
