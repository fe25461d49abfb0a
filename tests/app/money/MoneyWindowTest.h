#pragma once

#include "UiTest.h"

#include "core/Clock.h"
#include "facade/eTavecDBCall.h"
#include "money/MoneyWindows.h"
#include "money/Settlement.h"
#include "ui/Library.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <map>
#include <regex>

namespace tavik::test {

// A club with one handler, one warehouse holding a product, a member in a
// category with a discount and a card account, and the cash account.
class MoneyWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Clock::setFixed(DateTime{2012, 3, 15, 10, 0, 0});
        ui::setCurrentOperator(QStringLiteral("收银员"));
        exec("INSERT INTO employee (EmployeeName) VALUES ('李四')");
        exec("INSERT INTO ck (mc) VALUES ('一号库')");
        exec("INSERT INTO hy (HName, ZKL) VALUES ('金卡', 0.9)");
        exec("INSERT INTO cus (CustomerNumber, CustomerName, CType) VALUES ('A01', '王五', '金卡')");
        exec("INSERT INTO jf (CustomerNumber, ZHYE, JF) VALUES ('A01', 100, 0)");
        exec("INSERT INTO dqkc (lxmc, MC, bh, sl, JSumFee, xsjg, LSJ, ck) "
             "VALUES ('饮料', '矿泉水', 'P01', 10, 30, 5, 6, '一号库')");
    }
    void TearDown() override {
        Clock::setFixed(std::nullopt);
        UiTest::TearDown();
    }

    // An open line of a card, as the line dialogs write it (a unit price of
    // the whole amount unless one is given).
    void openLine(const char* card, const char* code, const char* item, const char* amount,
                  const char* quantity = "1", const char* unitPrice = nullptr) {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.AddYS2("SKD1", code, card, amount, "2012-3-15 9:00", "李四", "未完成", item, "1",
                             quantity, "", unitPrice ? unitPrice : amount),
                  1);
    }
    // A settled line: paid at `paidAt` under `receipt`.
    void settledLine(const char* card, const char* code, const char* item, const char* amount,
                     const char* receipt, const char* paidAt, const char* handler = "李四") {
        eTavecDBCall dbc;
        ASSERT_EQ(dbc.AddYS2(receipt, code, card, amount, "2012-3-1", handler, "未完成", item, "1", "1", "",
                             amount),
                  1);
        ASSERT_EQ(dbc.ShouK(std::stoll(scalar("SELECT max(YSID) FROM ys")), receipt, handler, paidAt, amount,
                            "现金", "完成", ""),
                  1);
    }

    // A settlement of A01's lines (none yet) at the checkout, in cash
    // (50 handed over) or from the card with its password 1234.
    static ui::money::Settlement settlementOfA01(bool inCash) {
        return {.card = "A01",
                .memberName = "王五",
                .handler = "李四",
                .operatorName = "收银员",
                .paidAt = "2012-3-15 10:00:00",
                .remark = "",
                .account = "现金",
                .warehouse = "一号库",
                .password = "1234",
                .inCash = inCash,
                .tendered = inCash ? *Money::parse("50") : Money(),
                .points = 0,
                .lines = {}};
    }

    // Ticks (or unticks) a row as the operator does: a click on its check box.
    static void tickWithMouse(ui::ReportList* list, int row) {
        const QModelIndex cell = list->model()->index(row, 0);
        list->scrollTo(cell);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(cell);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    template <class T = QLineEdit> static T* field(QObject* window, const char* name) {
        return child<T>(window, QString::fromUtf8(name));
    }
    static QString text(QObject* window, const char* name) {
        if (auto* e = window->findChild<QLineEdit*>(QString::fromUtf8(name)))
            return e->text();
        if (auto* c = window->findChild<QComboBox*>(QString::fromUtf8(name)))
            return c->currentText();
        return field<QLabel>(window, name)->text();
    }
    void click(QObject* window, const char* button) {
        boxes().clear();
        field<QPushButton>(window, button)->click();
    }
    void trigger(QObject* window, const char* action) {
        boxes().clear();
        chooseAction(field<QAction>(window, action));
    }
    // A window toolbar's button, by its name.
    void trigger(QObject* window, const char* toolbar, ui::Button button) {
        boxes().clear();
        chooseAction(toolbarButton(window, toolbar, button));
    }

    // The cells of the first sheet of an exported workbook by address ("B2").
    std::map<std::string, std::string> cells(const QString& path) {
        const std::string sheet = readZipEntry(path.toStdString(), "xl/worksheets/sheet1.xml");
        const std::string shared = readZipEntry(path.toStdString(), "xl/sharedStrings.xml");
        std::vector<std::string> strings;
        const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
        for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator();
             ++it)
            strings.push_back((*it)[1]);
        std::map<std::string, std::string> result;
        const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"( [^>]*)?><v>([^<]*)</v></c>");
        for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator();
             ++it) {
            const std::string attributes = (*it)[2];
            const std::string value = (*it)[3];
            result[(*it)[1]] =
                attributes.find("t=\"s\"") != std::string::npos ? strings.at(std::stoul(value)) : value;
        }
        return result;
    }
};

} // namespace tavik::test
