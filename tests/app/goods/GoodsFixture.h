#pragma once

#include "UiTest.h"

#include "goods/GoodsWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

#include <memory>

namespace tavik::test {

// A club with two handlers, a supplier, two warehouses of an outlet, a small
// catalogue, and the main window open with every permission.
class GoodsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        exec("INSERT INTO employee (EmployeeName) VALUES ('张三'), ('李四')");
        exec("INSERT INTO Dealer (DealerName, address, Phone, Contract) VALUES ('远方商贸', '北街1号', "
             "'5551234', '王经理')");
        exec("INSERT INTO rshop (RShopName) VALUES ('总店')");
        exec("INSERT INTO ck (RShopName, mc) VALUES ('总店', '一号库'), ('总店', '二号库')");
        exec("INSERT INTO cplx (cplxID, mc) VALUES (1, '饮料'), (2, '器材')");
        exec("INSERT INTO cpmc (mc, cplxID) VALUES ('矿泉水', 1), ('果汁', 1), ('哑铃', 2)");
        exec("INSERT INTO fac (FacID, mc) VALUES (1, '康师傅')");
        exec("INSERT INTO jxtype (mc, facID) VALUES ('500ml', 1)");
        main_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    }
    void TearDown() override {
        main_.reset();
        UiTest::TearDown();
    }

    ui::MainWindow& main() { return *main_; }
    ui::ReportList* mainList(const char* name) { return main_->list(QString::fromUtf8(name)); }
    // The next modal window goes to `handler`, run from the window's own event
    // loop so that the boxes it raises are answered in turn.
    void whenOpen(std::function<void(QWidget*)> handler) {
        onModal([handler](QWidget* w) { QTimer::singleShot(0, w, [handler, w] { handler(w); }); });
    }
    // Clicks a list toolbar's button as the operator does (a disabled one takes no click).
    void toolbar(const char* toolbarName, const char* listName, ui::Button button) {
        boxes().clear();
        ui::ListFrame* frame = main_->frameOfList(QString::fromUtf8(listName));
        ASSERT_NE(frame, nullptr) << listName;
        chooseAction(toolbarButton(frame, toolbarName, button));
    }
    // Clicks a window's own toolbar button.
    void trigger(QWidget* window, const char* toolbarName, ui::Button button) {
        boxes().clear();
        chooseAction(toolbarButton(window, toolbarName, button));
    }
    void press(QWidget* window, const char* button) {
        boxes().clear();
        child<QPushButton>(window, QString::fromUtf8(button))->click();
    }
    static void set(QWidget* window, const char* box, const QString& text) {
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(box))) {
            edit->setText(text);
            return;
        }
        child<QComboBox>(window, QString::fromUtf8(box))->setEditText(text);
    }
    static QString text(QWidget* window, const char* name) {
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(name)))
            return edit->text();
        if (auto* combo = window->findChild<QComboBox*>(QString::fromUtf8(name)))
            return combo->currentText();
        return child<QLabel>(window, QString::fromUtf8(name))->text();
    }
    // Picks a list entry as the operator does.
    static void pick(QWidget* window, const char* combo, const QString& entry) {
        auto* box = child<QComboBox>(window, QString::fromUtf8(combo));
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        emit box->textActivated(entry);
    }
    static QStringList items(QWidget* window, const char* combo) {
        auto* box = child<QComboBox>(window, QString::fromUtf8(combo));
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
    static ui::ReportList* list(QWidget* window, const char* name = "lstCGNR") {
        return child<ui::ReportList>(window, QString::fromUtf8(name));
    }
    // A list's column texts, one row after another ("a|b;c|d").
    static QString rowsOf(const ui::ReportList* list, int columns) {
        QStringList rows;
        for (int r = 0; r < list->count(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->text(r, c);
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }
    // A double-click on a row, as the operator gives it.
    static void doubleClick(ui::ReportList* list, int row) {
        list->selectRow(row);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(-10, -10), QPointF(-10, -10), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    bool enabled(QWidget* window, const char* name) {
        return child<QWidget>(window, QString::fromUtf8(name))->isEnabled();
    }

private:
    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
