#pragma once

#include "UiTest.h"

#include "facade/eTavecDBCall.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "stock/StockWindows.h"
#include "support/Desks.h"
#include "support/Products.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <string>

namespace tavik::test {

// One document line: product, quantity, unit price, amount.
struct Line {
    Product product;
    std::string quantity, price, amount;
};

// A club with two staff, two warehouses and a small catalogue; the source
// documents of receipts and issues are made through the library, as the
// purchasing windows would leave them.
class StockTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        exec("INSERT INTO employee (EmployeeName) VALUES ('张三'), ('李四')");
        eTavecDBCall dbc;
        dbc.AddCK("总店", "主仓", "");
        dbc.AddCK("总店", "分仓", "");
        dbc.AddCPLX("健身器材");
        dbc.AddFac("舒华");
        const Id type = std::stoll(scalar("SELECT cplxID FROM cplx"));
        const Id brand = std::stoll(scalar("SELECT facID FROM fac"));
        dbc.AddCPMC("跑步机", type);
        dbc.AddCPMC("哑铃", type);
        dbc.AddJX("SH-5918", brand);
        dbc.AddJX("10kg", brand);
    }

    // An audited purchase order (its warehouse "主仓").
    void purchaseOrder(const std::string& number, const std::vector<Line>& lines,
                       const std::string& warehouse = "主仓") {
        eTavecDBCall dbc;
        dbc.AddCG(number, "供应商", warehouse, "2010-5-20", "张三", "");
        for (const auto& l : lines)
            dbc.AddDDNR(l.product.type, l.product.name, l.product.brand, l.product.model, l.quantity, l.price,
                        l.amount, l.quantity, l.price, l.amount, "", "黑", number);
        dbc.SHENHECGD(number);
    }
    // An audited retail order whose lines were all returned, and its audited return.
    void retailReturn(const std::string& number, const std::vector<Line>& lines,
                      const std::string& warehouse = "主仓") {
        retailOrder(number, lines, warehouse, false);
        exec("UPDATE lsnr SET th = 'th' WHERE bh = '" + number + "'");
        eTavecDBCall dbc;
        dbc.AddLSTHD(number, "客户", warehouse, "2010-5-21", "张三", "", "", "", "", "", "2010-5-21");
        dbc.SHENHELSTHD(number);
    }
    // An audited purchase return.
    void purchaseReturn(const std::string& number, const std::vector<Line>& lines,
                        const std::string& warehouse = "主仓") {
        eTavecDBCall dbc;
        dbc.AddTH(number, "供应商", warehouse, "2010-5-22", "张三", "");
        for (const auto& l : lines)
            dbc.AddTHNR(l.product.type, l.product.name, l.product.brand, l.product.model, l.quantity, number,
                        l.price, l.amount);
        dbc.SHENHETHD(number);
    }
    // A retail order, audited unless told otherwise.
    void retailOrder(const std::string& number, const std::vector<Line>& lines,
                     const std::string& warehouse = "主仓", bool audited = true) {
        eTavecDBCall dbc;
        dbc.AddLSD(number, "客户", warehouse, "2010-5-21", "张三", "", "现金", "", "", "");
        for (const auto& l : lines)
            dbc.AddLSNR(l.product.type, l.product.name, l.product.brand, l.product.model, l.quantity, l.price,
                        l.amount, "", number, "");
        if (audited)
            dbc.SHENHELSD(number);
    }

    // Ten treadmills held in the main warehouse at 100 each (code P-1, alert
    // lines 2 and 50, selling price 1800).
    void holdTreadmills() {
        eTavecDBCall().AddDQKC(treadmill.type, treadmill.name, treadmill.brand, treadmill.model, "10", "100",
                               "1000", "主仓", "P-1", "2", "50", "1800");
    }

    // The stock of a product in a warehouse: summed quantity and value, as
    // the current-stock list shows them ("0" when nothing was ever booked).
    std::string quantity(const Product& p, const std::string& warehouse) { return sumOf("sl", p, warehouse); }
    std::string value(const Product& p, const std::string& warehouse) {
        return sumOf("JSumFee", p, warehouse);
    }
    std::string status(const char* table, const std::string& number) {
        return scalar(std::string("SELECT Status FROM ") + table + " WHERE BH = '" + number + "'");
    }
    std::int64_t ledgerRows() { return count("SELECT count(*) FROM dqkc"); }
    Id idOf(const char* table, const char* key, const std::string& number) {
        return std::stoll(
            scalar(std::string("SELECT ") + key + " FROM " + table + " WHERE BH = '" + number + "'"));
    }

private:
    std::string sumOf(const char* column, const Product& p, const std::string& warehouse) {
        // A real on both engines, also for no rows (0.0).
        return scalar(std::string("SELECT round(coalesce(sum(") + column +
                      "), 0), 2) FROM dqkc WHERE MC = '" + p.name + "' AND jxtype = '" + p.model +
                      "' AND ck = '" + warehouse + "'");
    }
};

// The same club with the main window open, every permission granted.
class StockWindowTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        main_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"), [](int) { return true; });
    }
    void TearDown() override {
        main_.reset();
        StockTest::TearDown();
    }

    ui::MainWindow& main() { return *main_; }
    ui::ReportList* mainList(const char* name) { return main_->list(QString::fromUtf8(name)); }
    // Clicks a list toolbar's button of the main window (a disabled one takes no click).
    void toolbar(const char* toolbarName, const char* listName, ui::Button button) {
        ui::ListFrame* frame = main_->frameOfList(QString::fromUtf8(listName));
        ASSERT_NE(frame, nullptr) << listName;
        chooseAction(toolbarButton(frame, toolbarName, button));
    }
    // Opens the audit window of a main list's selected document (its
    // toolbar's 审核 or 撤销) and clicks the window's `button`, which must
    // post without a word and then be disabled. The status the window shows
    // is then the one stored; the receipt's window shows none.
    void auditFromList(const char* toolbarName, const char* listName, ui::Button audit, const char* window,
                       const char* button) {
        whenOpen([this, window, button, audit](QWidget* w) {
            EXPECT_EQ(w->objectName(), QString::fromUtf8(window));
            press(w, button);
            EXPECT_TRUE(boxes().empty()) << boxTexts().join(u'|').toStdString();
            EXPECT_FALSE(child<QPushButton>(w, button)->isEnabled());
            const QString stored =
                audit == ui::Button::Audit ? QStringLiteral("已审核") : QStringLiteral("未审核");
            EXPECT_EQ(shownStatuses(w),
                      w->objectName() == QStringLiteral("frmRKDSH") ? QStringList() : QStringList{stored});
            static_cast<QDialog*>(w)->reject();
        });
        toolbar(toolbarName, listName, audit);
    }
    // The document statuses a window shows, in labels or boxes.
    static QStringList shownStatuses(QWidget* window) {
        QStringList shown;
        auto add = [&](const QWidget* w, const QString& text) {
            if (w->isVisible() && (text == QStringLiteral("未审核") || text == QStringLiteral("已审核")))
                shown << text;
        };
        for (const QLabel* label : window->findChildren<QLabel*>())
            add(label, label->text());
        for (const QLineEdit* box : window->findChildren<QLineEdit*>())
            add(box, box->text());
        return shown;
    }
    // Clicks a window toolbar's button.
    void windowToolbar(QWidget* window, const char* toolbarName, ui::Button button) {
        chooseAction(toolbarButton(window, toolbarName, button));
    }
    QString labelOf(QWidget* window, const char* label) { return child<QLabel>(window, label)->text(); }
    // An entry window's header boxes (transfer and adjustment alike), all
    // locked once the header is stored.
    void expectHeaderLocked(QWidget* window) {
        for (const char* box : {"Text2", "Combo2", "Combo3", "Combo1", "DTPicker1", "Text8"})
            EXPECT_FALSE(child<QWidget>(window, box)->isEnabled()) << box;
    }
    // A line of 5 of the product P-1 typed into a transfer's or adjustment's
    // line dialog; before 确定 another desk, a process of its own, audits the
    // document. The line is refused.
    void addLineAuditedElsewhere(QWidget* window, ui::stock::Document kind, Id id) {
        whenOpen([this, kind, id](QWidget* w) {
            set(w, "Text7", QStringLiteral("P-1"));
            set(w, "Text2", QStringLiteral("5"));
            const auto statuses = runDesks(1, [&](int) {
                using namespace ui::stock;
                const Outcome done = kind == Document::Transfer ? postTransfer(id, Posting::Audit)
                                                                : postAdjustment(id, Posting::Audit);
                return done == Outcome::Done ? 0 : 1;
            });
            EXPECT_EQ(statuses, std::vector<int>{0});
            press(w, "Command1");
            EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该单据已审核，请先撤销审核")});
            static_cast<QDialog*>(w)->reject();
        });
        windowToolbar(window, "Toolbar13", ui::Button::Add);
    }
    // Types into an editable combo box.
    void type(QWidget* window, const char* combo, const QString& text) {
        auto* box = child<QComboBox>(window, combo);
        if (auto* typed = dynamic_cast<ui::TextCombo*>(box))
            typed->setText(text);
        else
            box->setEditText(text);
    }
    // Clicks and double-clicks a row of a list as the operator does (the
    // list's tab, if it lies on one, is brought to the front first).
    void click(ui::ReportList* list, int row) {
        showTabOf(list);
        list->selectRow(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    void doubleClick(ui::ReportList* list, int row) {
        showTabOf(list);
        list->selectRow(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row, 0)).center());
    }
    // Selects the main list's row whose first column reads `text`.
    void select(const char* listName, const QString& text) {
        ui::ReportList* list = mainList(listName);
        for (int i = 0; i < list->count(); ++i)
            if (list->text(i, 0) == text)
                return list->selectRow(i);
        ADD_FAILURE() << "no row " << text.toStdString() << " in " << listName;
    }

private:
    static void showTabOf(QWidget* widget) {
        for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
    }
    std::unique_ptr<ui::MainWindow> main_;
};

} // namespace tavik::test
