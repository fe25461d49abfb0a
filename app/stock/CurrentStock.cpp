// Current stock: the main window's list (Toolbar29 over lstDQKC), the query
// that narrows it (frmDQKCSe) and the editor of a product's code, selling
// price and alert lines (frmDQKCUpdate).

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "stock/StockWindows.h"
#include "ui/Amounts.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"
#include "ui/SearchQuery.h"

#include <QCheckBox>

#include <algorithm>
#include <array>
#include <string>

namespace tavik::ui::stock {

namespace {

// The columns of a stock group (each listed row), in the list's order.
constexpr int CodeColumn = 0, TypeColumn = 1, NameColumn = 2, BrandColumn = 3, SeriesColumn = 4,
              ValueColumn = 7, WarehouseColumn = 8;

// One stock group per row: the product in one warehouse with its summed
// quantity and value.
void refreshStock(MainWindow&, ListFrame& frame) {
    // Both ways of filling the list end in fillStock: this one hands it every group the facade
    // reads, StockQueryWindow::query() hands it a narrowed set.
    fillStock(frame, [](const StockGroupSink& group) {
        return newFacade()->ShowDQKCRows([&](eTavecDBCall::RowTexts row) {
            // The extra text after the columns is what fillStock takes as unread. The size is
            // checked first because first() and the index have no bounds check of their own; a row
            // of another length is left out.
            if (row.size() == StockColumns + 1)
                group(row.first(StockColumns), row[StockColumns]);
        });
    });
}

void stockToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const bool selected = frame.list()->selectedRow() >= 0;
    switch (button) {
    case Button::Search: {
        StockQueryWindow query(&main);
        query.exec();
        return;
    }
    case Button::Modify:
        // The editor is given no row: its constructor finds the selection in lstDQKC itself, so a
        // row has to be selected before it is built.
        if (selected) {
            StockEditor editor(&main);
            editor.exec();
        }
        return;
    case Button::Export:
        if (selected) {
            ExportSpec spec;
            spec.title = QStringLiteral("当前库存信息表");
            spec.columnTitles = {
                QStringLiteral("产品编码"),   QStringLiteral("产品类型"),  QStringLiteral("产品名称"),
                QStringLiteral("品牌"),       QStringLiteral("系列"),      QStringLiteral("数量"),
                QStringLiteral("销售价"),     QStringLiteral("总金额"),    QStringLiteral("所属仓库"),
                QStringLiteral("低库存数量"), QStringLiteral("高库存数量")};
            exportListToExcel(&main, *frame.list(), spec);
        }
        return;
    default:
        return; // 新增 and 删除 do nothing: stock changes only through audited documents
    }
}

void registerCurrentStock() {
    // StockEditor::save() asks for a refresh by this same key, so the two have to stay in step.
    registerRefresher(Refresh::DQKCShow, refreshStock);
    registerToolbarHandler(QStringLiteral("Toolbar29"), stockToolbar);
    registerDialog<StockEditor>(QStringLiteral("frmDQKCUpdate"));
}

} // namespace

TAVIK_REGISTER(registerCurrentStock);

void fillStock(ListFrame& frame, const StockRows& read) {
    // Each group is widened by one text in front, its key, so a list column n sits at index n + 1
    // of keyed.
    frame.fillRows([&](const eTavecDBCall::RowSink& add) {
        // Keyed by place: a group has no record ID.
        int position = 0;
        // keyed holds views into these two strings, so they are declared outside the row callback
        // and outlive each add(). They are rewritten for the next group, which makes the views
        // good for the current row only.
        std::string key, value;
        std::array<std::string_view, StockColumns + 1> keyed;
        return read([&](eTavecDBCall::RowTexts group, std::string_view unread) {
            // The first group gets key 1. The key says where the row stood in this filling, not
            // which product it is, so it must not be kept or used to find a group later.
            key = std::to_string(++position);
            keyed[0] = key;
            // The caller has to pass at least StockColumns texts, as the copy does not look at the
            // group's size.
            std::copy_n(group.begin(), StockColumns, keyed.begin() + 1);
            // The value, and the rows it left out whose amount is no number.
            ListTotal total;
            // The total is declared anew for each group, so one row's value does not run into the
            // next.
            total.addGroup(group[ValueColumn], unread);
            value = total.utf8Text();
            // This replaces the raw value just copied: group[7] was put in keyed[8], and keyed[8]
            // now shows the total's text. It has to come after the copy, which would otherwise
            // overwrite it.
            keyed[ValueColumn + 1] = value;
            add(keyed);
        });
    });
}

// --- the query ---

StockQueryWindow::StockQueryWindow(QWidget* parent) : Dialog(parent, QStringLiteral("查询")) {
    setObjectName(QStringLiteral("frmDQKCSe"));
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("产品编码"), makeEdit(this, QStringLiteral("Text5"), {}, 30));
    warehouse_ = grid.add(QStringLiteral("所属仓库"), makeCombo(this, QStringLiteral("Combo1")));
    // The local keeps the TextCombo type that setClickHandler below is called on; type_ and brand_
    // are set from such locals afterwards.
    auto* type = grid.add(QStringLiteral("产品类型"), new TextCombo(this, QStringLiteral("Combo2")));
    name_ = grid.add(QStringLiteral("产品名称"), new TextCombo(this, QStringLiteral("Combo3")));
    auto* brand = grid.add(QStringLiteral("产品品牌"), new TextCombo(this, QStringLiteral("Combo5")));
    series_ = grid.add(QStringLiteral("产品系列"), new TextCombo(this, QStringLiteral("Combo4")));
    type_ = type;
    brand_ = brand;
    belowLow_ = new QCheckBox(QStringLiteral("库存数量低于警戒数量"), this);
    belowLow_->setObjectName(QStringLiteral("Check1"));
    aboveHigh_ = new QCheckBox(QStringLiteral("库存数量高于警戒数量"), this);
    aboveHigh_->setObjectName(QStringLiteral("Check2"));
    grid.addWide(belowLow_);
    grid.addWide(aboveHigh_);
    grid.addWide(okLeaveRow(this, [this] { query(); }));
    setLayout(grid.layout());

    // Picking a type lists its names, picking a brand its series; typing does not.
    type->setClickHandler([this](const QString& picked) {
        // The old name is cleared before the new names are read, so a name of the former type does
        // not stay in the query. If the reading fails, the box is already empty but still lists
        // the former names.
        guarded(this, [&] {
            name_->clearEditText();
            setComboItems(name_, productNames(picked));
        });
    });
    brand->setClickHandler([this](const QString& picked) {
        guarded(this, [&] {
            series_->clearEditText();
            setComboItems(series_, seriesOf(picked));
        });
    });
    // The three lists share one guard: when one reading throws, those after it stay unfilled. The
    // name and series lists are not filled here, since they depend on a picked type and brand.
    guarded(this, [this] {
        setComboItems(type_, productTypes());
        setComboItems(brand_, brands());
        setComboItems(warehouse_, warehouseNames());
    });
}

// The alert boxes compare each group's summed stock with its alert lines.
void StockQueryWindow::query() {
    // The sum is rounded to 6 places so that binary fractions do not upset the display or the
    // comparison with an alert line: 0.1 + 0.2 may add up to 0.30000000000000004, which rounds to
    // 0.3.
    SearchQuery query("SELECT lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg, round(sum(sl), 6) AS sl, "
                      "exact_sum(JSumFee) AS JSumFee, unread_lines(JSumFee) AS un FROM dqkc");
    query.equal("bh", code_->text());
    query.equal("lxmc", type_->currentText());
    query.equal("MC", name_->currentText());
    query.equal("fac", brand_->currentText());
    query.equal("jxtype", series_->currentText());
    query.equal("ck", warehouse_->currentText());
    // Every selected column that is not summed has to be listed here. As price and alert lines are
    // among them, stock of one product in one warehouse stored with prices 10 and 12 shows as two
    // rows.
    std::string sql = query.text() + " GROUP BY lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg";
    // The tests are on a sum, so they stand in HAVING, after the grouping; WHERE sees single rows.
    // Stock equal to its alert line counts as a match.
    if (belowLow_->isChecked() && aboveHigh_->isChecked())
        sql += " HAVING round(sum(sl), 6) <= djj AND round(sum(sl), 6) >= gjj";
    else if (belowLow_->isChecked())
        sql += " HAVING round(sum(sl), 6) <= djj";
    else if (aboveHigh_->isChecked())
        sql += " HAVING round(sum(sl), 6) >= gjj";
    // The order names every grouping column, which leaves no ties between groups, so the same data
    // gives each group the same place and thus the same key.
    sql += " ORDER BY lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg";
    // Without an open stock list there is nowhere to show the result, and the query is not run.
    // The window does not close itself here, so another query can follow.
    if (ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstDQKC")))
        guarded(this, [&] {
            // The fields are listed in the order of the list's columns, not of the SELECT: JSumFee
            // is the eighth, which is ValueColumn 7 once subspan(1) has dropped the leading text.
            // A change of the columns has to be made here too.
            fillStock(*frame, [&](const StockGroupSink& add) {
                // In place of an ID, the rows the value left out.
                return newFacade()->ShowDQKCByWNRows(
                    sql, query.values(),
                    {&DQKCRecord::BH, &DQKCRecord::LXMC, &DQKCRecord::MC, &DQKCRecord::FAC,
                     &DQKCRecord::JXType, &DQKCRecord::SL, &DQKCRecord::XSJG, &DQKCRecord::JSumFee,
                     &DQKCRecord::CK, &DQKCRecord::DJJ, &DQKCRecord::GJJ},
                    [&](eTavecDBCall::RowTexts group) { add(group.subspan(1), group[0]); });
            });
        });
}

// --- the editor ---

StockEditor::StockEditor(QWidget* parent) : Dialog(parent, QStringLiteral("修改")) {
    setObjectName(QStringLiteral("frmDQKCUpdate"));
    holdEntries();
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("产品编码"), makeEdit(this, QStringLiteral("Text5"), {}, 30));
    grid.skip();
    type_ = grid.add(QStringLiteral("产品类型"),
                     makeShown(this, QStringLiteral("Text1"), QStringLiteral("0.00")));
    name_ =
        grid.add(QStringLiteral("产品名称"), makeShown(this, QStringLiteral("Text2"), QStringLiteral("0")));
    brand_ = grid.add(QStringLiteral("产品品牌"),
                      makeShown(this, QStringLiteral("Text3"), QStringLiteral("0.00")));
    series_ =
        grid.add(QStringLiteral("产品系列"), makeShown(this, QStringLiteral("Text4"), QStringLiteral("0")));
    quantity_ = grid.add(QStringLiteral("库存数量"),
                         makeShown(this, QStringLiteral("Text6"), QStringLiteral("0.00")));
    average_ =
        grid.add(QStringLiteral("平均价"), makeShown(this, QStringLiteral("Text7"), QStringLiteral("0")));
    value_ =
        grid.add(QStringLiteral("库存金额"), makeShown(this, QStringLiteral("Text9"), QStringLiteral("0")));
    price_ = grid.add(QStringLiteral("销售单价"),
                      makeEdit(this, QStringLiteral("Text10"), QStringLiteral("0"), 30));
    low_ = grid.add(QStringLiteral("低警戒线"),
                    makeEdit(this, QStringLiteral("Text11"), QStringLiteral("0"), 30));
    high_ = grid.add(QStringLiteral("高警戒线"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    grid.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(grid.layout());

    // With no open list or no selected row the window still opens, with its boxes as built above
    // and nothing loaded.
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstDQKC"));
    const int row = frame ? frame->list()->selectedRow() : -1;
    if (row < 0)
        return;
    // The row names the product by its four texts and the warehouse; its
    // code, price and alert lines are the product's, its stock the warehouse's.
    const ReportList* list = frame->list();
    // The row's key is only its place, so the product has to be found again by these texts. They
    // must match the stored ones exactly, as the query below compares with =.
    const std::string type = s(list->text(row, TypeColumn)), name = s(list->text(row, NameColumn)),
                      brand = s(list->text(row, BrandColumn)), series = s(list->text(row, SeriesColumn)),
                      warehouse = s(list->text(row, WarehouseColumn));
    guarded(this, [&] {
        auto dbc = newFacade();
        // Code, price and alert lines are left out of the grouping, so rows that differ in them
        // are summed together here. The WHERE fixes all four grouping columns, which is why
        // front() below is the whole answer.
        const auto stock = dbc->ShowDQKCByWN(
            "SELECT lxmc, MC, fac, jxtype, round(sum(sl), 6) AS sl, round(sum(JSumFee), 2) AS JSumFee FROM "
            "dqkc "
            "WHERE lxmc = ? AND MC = ? AND fac = ? AND jxtype = ? AND ck = ? GROUP BY lxmc, MC, fac, jxtype",
            {type, name, brand, series, warehouse});
        // This leaves the guarded step, not the constructor's window: the boxes keep their first
        // values when the group has gone since the list was filled.
        if (!stock || stock->empty())
            return;
        const DQKCRecord& held = stock->front();
        type_->setText(text(held.LXMC));
        name_->setText(text(held.MC));
        brand_->setText(text(held.FAC));
        series_->setText(text(held.JXType));
        quantity_->setText(text(held.SL));
        value_->setText(text(held.JSumFee));
        // Quantity and value are read back from the boxes; a text that is no number counts as 0.
        const double quantity = numberOf(quantity_->text()).value_or(0);
        const double value = numberOf(value_->text()).value_or(0);
        // A value of 250 over a quantity of 20 gives 12.5. A quantity of 0 or less shows 0, which
        // also keeps the division from running on 0.
        average_->setText(quantity > 0 ? amountText(Money::fromYuan(value / quantity)) : QStringLiteral("0"));
        // This second reading takes no warehouse. When it finds nothing, the stock figures above
        // stay shown and the four boxes below keep their first values.
        if (const auto product = dbc->ShowDQKCStatus(type, name, brand, series);
            product && !product->empty()) {
            code_->setText(text(product->front().BH));
            price_->setText(text(product->front().XSJG));
            low_->setText(text(product->front().DJJ));
            high_->setText(text(product->front().GJJ));
        }
    });
}

void StockEditor::save() {
    // The boxes are checked one after another, and the first that fails ends the saving with its
    // own message, before anything is written. Zero passes each check.
    const auto priceTyped = numberOf(price_->text());
    if (!priceTyped)
        return refuse(this, QStringLiteral("零售单价为数字"), price_);
    if (*priceTyped < 0)
        return refuse(this, QStringLiteral("零售单价不能小于0"), price_);
    const auto low = numberOf(low_->text());
    if (!low)
        return refuse(this, QStringLiteral("低警戒线为数字"), low_);
    if (*low < 0)
        return refuse(this, QStringLiteral("低警戒线不能小于0"), low_);
    const auto high = numberOf(high_->text());
    if (!high)
        return refuse(this, QStringLiteral("高警戒线为数字"), high_);
    if (*high < 0)
        return refuse(this, QStringLiteral("高警戒线不能小于0"), high_);
    // The price goes through Money once, and both forms sent below, the number and its text, come
    // from that one result, so they cannot differ.
    const double price = Money::fromYuan(*priceTyped).yuan();
    Rows changed = 0;
    // When the write throws, the window stays open with what was typed, ready for another try.
    if (!guarded(this, [&] {
            // The four shown texts name the product to change and are the ones loaded from the
            // stored group; the alert lines and the code go as they were typed.
            changed = newFacade()->ModifyDQKC2(s(type_->text()), s(name_->text()), s(brand_->text()),
                                               s(series_->text()), price, s(low_->text()), s(high_->text()),
                                               s(code_->text()), s(numberText(price)));
        }))
        return;
    // The write went through but matched no product, for instance because it was renamed
    // meanwhile. The window stays open and the list is not read again.
    if (changed == 0) {
        infoBox(this, QStringLiteral("没有找到该产品，未修改"));
        return;
    }
    // The registered refresher reads without conditions, so a list narrowed by the query window
    // shows all groups again after a change.
    MainWindow::refreshIfOpen(Refresh::DQKCShow);
    accept();
}

} // namespace tavik::ui::stock
