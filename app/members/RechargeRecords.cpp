// The recharge log: the list with its total and the reprint lookup.

#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/Amounts.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

// Shows past recharges in two windows. The records window lists them with a count and a sum: its
// constructor loads the whole log, and each change of the card filter runs another read through
// the same fill(), which refills the list and both figures together. The reprint window works in
// two steps that must come in order: lookUp() takes a card, offers the times of its recharges and
// shows the member and account, then choose() takes one of those times and shows that recharge.
// The second step reads the card box again, so card and time together select the record.
RechargeRecordsWindow::RechargeRecordsWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("冲值记录"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCZJL"));
    auto* layout = new QVBoxLayout(this);
    FormGrid head(this, 1);
    filter_ = head.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text1")));
    layout->addLayout(head.layout());
    list_ = new ReportList(this, QStringLiteral("lstCK"));
    // Titles and row values are not numbered alike: the amount is title 2 counted from zero, while
    // fill() takes it from row[3]. Moving a column means checking that index too.
    list_->setColumns(
        columnsOf({QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("冲值金额"),
                   QStringLiteral("冲值时间"), QStringLiteral("经办人"), QStringLiteral("备注")}));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("记录数"), this));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("Label4"));
    row->addWidget(count_);
    row->addWidget(new QLabel(QStringLiteral("总计金额"), this));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("Label3"));
    row->addWidget(total_);
    row->addStretch();
    row->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("导出"), [this] {
        // The export has its own titles, with a shorter one for the time. They must keep the order
        // of the list's columns, because the rows come from the list itself, filtered as it is at
        // that moment.
        ExportSpec spec;
        spec.title = QStringLiteral("冲值记录表");
        spec.columnTitles = {QStringLiteral("会员卡号"), QStringLiteral("会员名称"),
                             QStringLiteral("冲值金额"), QStringLiteral("时间"),
                             QStringLiteral("经办人"),   QStringLiteral("备注")};
        exportListToExcel(this, *list_, spec);
    }));
    auto* leaving = leaveButton(this, QStringLiteral("Command2"));
    makeDefault(leaving);
    row->addWidget(leaving);
    layout->addLayout(row);

    // The first load runs before the filter handlers are connected and uses the read that takes no
    // card.
    guarded(this, [this] {
        fill([](const eTavecDBCall::RowSink& sink) { return newFacade()->ShowCZJLRows(sink); });
    });
    // Captures only the window pointer, so the copies held by the two handlers below stay valid
    // after the constructor returns.
    const auto filtered = [this](const QString& filter) {
        guarded(this, [&] {
            // Converted once and captured by reference in the read, which is finished before
            // fill() returns.
            const std::string card = s(filter);
            fill([&](const eTavecDBCall::RowSink& sink) { return newFacade()->ShowCZJLBHRows(card, sink); });
        });
    };
    onChange(filter_, filtered);
    onReturn(filter_, [this, filtered] { filtered(filter_->text()); });
}

// The caller supplies the query and this method the sink. Each row goes to the list and to the
// total in the same step, so the sum covers the rows just read without a second query. The total
// is local and starts afresh on each call: rows of 100.00 and 50.50 give a count of 2 and a sum of
// 150.50, whatever the list held before.
void RechargeRecordsWindow::fill(const std::function<bool(const eTavecDBCall::RowSink&)>& read) {
    ListTotal total;
    list_->fillRecordRows([&](auto add) {
        return read([&](eTavecDBCall::RowTexts row) {
            add(row);
            total.addLine(row[3]); // a recharge with no amount is one the total cannot read
        });
    });
    // Counted from the list, so a row whose amount the total cannot read is still included.
    count_->setText(QString::number(list_->count()));
    total_->setText(total.text());
}

RechargeReprintWindow::RechargeReprintWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("会员充值(补打小票)"), NoCloseBox) {
    setObjectName(QStringLiteral("frmCZBu"));
    FormGrid grid(this, 2);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text1")));
    times_ = grid.add(QStringLiteral("选择冲值时间"), new TextCombo(this, QStringLiteral("Combo1")));
    category_ = grid.add(QStringLiteral("会员类型"), makeEdit(this, QStringLiteral("Text2")));
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(this, QStringLiteral("Text5")));
    contact_ = grid.add(QStringLiteral("联系人"), makeEdit(this, QStringLiteral("Text13")));
    phone_ = grid.add(QStringLiteral("联系电话"), makeEdit(this, QStringLiteral("Text14")));
    balance_ = grid.add(QStringLiteral("帐户金额"),
                        makeAmount(this, QStringLiteral("Text7"), QStringLiteral("0.00")));
    balance_->setEnabled(false);
    points_ =
        grid.add(QStringLiteral("消费积分"), makeAmount(this, QStringLiteral("Text9"), QStringLiteral("0")));
    points_->setEnabled(false);
    amount_ = grid.add(QStringLiteral("充值金额"),
                       makeAmount(this, QStringLiteral("Text6"), QStringLiteral("0.00")));
    time_ = grid.add(QStringLiteral("充值时间"), makeEdit(this, QStringLiteral("Text3")));
    handler_ = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo5"), {}, {}, true));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text16")));
    marker_ = new QLabel(this);
    marker_->setObjectName(QStringLiteral("Label9"));
    marker_->setVisible(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* print = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"), [this] {
        // No recharge receipt is defined: a chosen time is all that is asked.
        if (times_->text().isEmpty())
            infoBox(this, QStringLiteral("冲值时间不能为空."));
    });
    makeDefault(print);
    row->addWidget(print);
    row->addWidget(leaveButton(this, QStringLiteral("Command2")));
    grid.addWide(row);
    setLayout(grid.layout());

    // Both handlers trim the number because lookUp() passes it to its queries unchanged.
    onChange(card_, [this](const QString& card) { guarded(this, [&] { lookUp(card.trimmed()); }); });
    onReturn(card_, [this] { guarded(this, [this] { lookUp(card_->text().trimmed()); }); });
    // Filling in a recharge depends on picking a time; lookUp() offers the times and selects none
    // itself.
    times_->setClickHandler([this](const QString& time) { guarded(this, [&] { choose(time); }); });
}

void RechargeReprintWindow::lookUp(const QString& card) {
    // One facade serves all three reads of this lookup.
    auto dbc = newFacade();
    QStringList times;
    if (auto found = dbc->ShowBHByCZ(s(card)))
        for (const auto& r : *found)
            times << q(r.DateOn);
    // Set even when nothing was found, so the times of the previous card cannot be picked for this
    // one.
    times_->setItems(times);
    // The account boxes become empty here and not 0, so a card without an account differs from one
    // whose balance is 0.
    for (QLineEdit* box : {category_, name_, contact_, phone_, balance_, points_})
        box->clear();
    marker_->clear();
    // Member and account are read separately, so either group can stay empty while the other is
    // filled. With several records the last one wins.
    if (auto found = dbc->ShowCustomersFWByNumber(s(card)))
        for (const auto& m : *found) {
            category_->setText(q(m.CType));
            name_->setText(q(m.CustomerName));
            contact_->setText(q(m.LXR));
            phone_->setText(q(m.Phone));
        }
    if (auto found = dbc->ShowCustomersZHByNumber(s(card)))
        for (const auto& account : *found) {
            balance_->setText(fenFigure(q(account.ZHYE)));
            points_->setText(q(account.JF));
            marker_->setText(q(account.MM));
        }
}

// The log keeps no receipt number, so the recharge is the card's of that time.
void RechargeReprintWindow::choose(const QString& time) {
    // All four boxes are emptied first, so a time that matches no record does not leave an earlier
    // recharge on show.
    amount_->clear();
    handler_->setEditText({});
    remark_->clear();
    time_->clear();
    // The time goes in exactly as lookUp() listed it from DateOn; reformatting the list entries
    // would alter what is searched for. If two recharges share card and time, the later one in the
    // result is shown.
    if (auto found = newFacade()->ShowCZByDate(s(card_->text().trimmed()), s(time)))
        for (const auto& r : *found) {
            amount_->setText(q(r.JE));
            time_->setText(q(r.DateOn));
            handler_->setEditText(q(r.Employee));
            remark_->setText(q(r.Descri));
        }
}

namespace {
// Each name repeats the object name its window sets in the constructor, so the two are best
// changed together.
void registerRechargeRecords() {
    registerDialog<RechargeRecordsWindow>(QStringLiteral("frmCZJL"));
    registerDialog<RechargeReprintWindow>(QStringLiteral("frmCZBu"));
}
} // namespace
TAVIK_REGISTER(registerRechargeRecords);

} // namespace tavik::ui
