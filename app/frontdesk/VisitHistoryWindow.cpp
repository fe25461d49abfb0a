// One member's visits and payments, side by side on two tabs.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// A tab holding a list over "记录数：" and its count.
QWidget* listTab(QWidget* owner, ReportList* list, const QString& captionName, const QString& countName,
                 QLabel** count) {
    // Builds the tab and hands the count label back through `count`, so that the window can write
    // the number of rows into it after each fill.
    auto* tab = new QWidget(owner);
    auto* layout = new QVBoxLayout(tab);
    // The list was created with the window as its parent. Moving it under the tab makes the tab
    // its owner, so Qt shows, hides and deletes it with the tab.
    list->setParent(tab);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("记录数："), tab);
    caption->setObjectName(captionName);
    *count = new QLabel(QStringLiteral("0"), tab);
    (*count)->setObjectName(countName);
    row->addWidget(caption);
    row->addWidget(*count);
    row->addStretch();
    layout->addLayout(row);
    return tab;
}

// What a payment came to: paid less change; empty when either is no amount.
QString spent(const SKJLRecord& payment) {
    const auto paid = amountOf(q(payment.SK));
    const auto change = amountOf(q(payment.ZL));
    // 100.00 paid with 20.00 given back shows as 80.00. Both amounts must be there before either
    // is dereferenced; a missing one leaves the cell empty instead of counting as zero.
    return paid && change ? amountText(*paid - *change) : QString();
}
} // namespace

// Lays out the search row, the member's details and the two tabs, but reads no visits or payments.
// Both lists stay empty until panel_ calls onLookedUp.
VisitHistoryWindow::VisitHistoryWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("会员健身记录")),
      panel_(this,
             {.searchCaption = QStringLiteral("确定"), .entryBoxes = true, .emptySearchKeepsMember = true}) {
    setObjectName(QStringLiteral("frmJSJL"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel_.searchRow());
    layout->addWidget(panel_.frame());

    visits_ = new ReportList(this, QStringLiteral("lstzc"));
    // The order of these seven columns is the order of the values in showVisits; a column added or
    // moved here needs the same change there.
    visits_->setColumns({{QStringLiteral("会员名称")},
                         {QStringLiteral("会员卡号")},
                         {QStringLiteral("会员类型")},
                         {QStringLiteral("入场时间")},
                         {QStringLiteral("出场时间")},
                         {QStringLiteral("手牌号")},
                         {QStringLiteral("备注")}});
    payments_ = new ReportList(this, QStringLiteral("lstXF"));
    // Matched by position with the values in showPayments. The fourth column is worked out by
    // spent, and the last two take Descri and JLJF in that order.
    payments_->setColumns({{QStringLiteral("会员名称")},
                           {QStringLiteral("会员卡号")},
                           {QStringLiteral("消费时间")},
                           {QStringLiteral("消费金额")},
                           {QStringLiteral("付款方式")},
                           {QStringLiteral("消费内容")},
                           {QStringLiteral("备注")}});
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    // listTab sets visitCount_ through the pointer passed here. showVisits writes to that label,
    // so the tabs must be built before any lookup can run.
    tabs->addTab(listTab(tabs, visits_, QStringLiteral("Label3"), QStringLiteral("Label6"), &visitCount_),
                 QStringLiteral("会员健身记录"));
    tabs->addTab(listTab(tabs, payments_, QStringLiteral("Label8"), QStringLiteral("Label7"), &paymentCount_),
                 QStringLiteral("会员消费记录"));
    // The stretch of 1 gives spare height to the lists when the window grows.
    layout->addWidget(tabs, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command5"), QStringLiteral("退出"), [this] { leave(); }));
    layout->addLayout(buttons);
    setLeastSizeTwips(11000, 8000);

    // The lists follow the card number shown, whether or not a lookup ran.
    panel_.onLookedUp = [this] {
        // Both fills share one guarded call, so an error thrown while the visits are read also
        // skips the payments, which then keep their old rows and count.
        guarded(this, [this] {
            showVisits(panel_.cardNumber());
            showPayments(panel_.cardNumber());
        });
    };
}

void VisitHistoryWindow::showVisits(const QString& card) {
    // Cleared before the query runs: if the query throws, the old rows are still in the list but
    // no count stands beside them as if it were current.
    visitCount_->clear();
    const auto visits = newFacade()->ShowJCKH(s(card));
    // The fill is begun and ended even when the query returns no result, so the list is refilled
    // with no rows and the count is written again.
    visits_->beginFill();
    if (visits)
        for (const auto& v : *visits)
            visits_->addRow(toKey(q(v.ID)),
                            {q(v.MC), q(v.BH), q(v.CType), q(v.DateOn), q(v.DateOff), q(v.SPH), q(v.Descri)});
    visits_->endFill();
    visitCount_->setText(QString::number(visits_->count()));
}

// Works like showVisits: the count is blanked, the query runs, and only then is the list touched,
// so an error in the query leaves the earlier rows in place.
void VisitHistoryWindow::showPayments(const QString& card) {
    paymentCount_->clear();
    // A checkout of several lines gives one row per line, all under its key.
    const auto payments = newFacade()->ShowSKKH(s(card));
    payments_->beginFill();
    if (payments)
        for (const auto& p : *payments)
            payments_->addRow(toKey(q(p.ID)), {q(p.CusName), q(p.CusBH), q(p.DateOn), spent(p), q(p.SKFS),
                                               q(p.Descri), q(p.JLJF)});
    payments_->endFill();
    // Taken from the list after endFill, not from the query result, so the label tells what the
    // list itself holds.
    paymentCount_->setText(QString::number(payments_->count()));
}

namespace {
void registerVisitHistory() {
    registerDialog<VisitHistoryWindow>(QStringLiteral("frmJSJL"));
}
} // namespace
TAVIK_REGISTER(registerVisitHistory);

} // namespace tavik::ui
