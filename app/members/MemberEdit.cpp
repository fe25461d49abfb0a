// One member on five tabs: the record, fitness measurements and plans, and
// the settled and open charges.

#include "main/Registry.h"
#include "members/MemberChanges.h"
#include "members/MemberWindows.h"
#include "ui/Amounts.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The titles fix the column order, and the texts of a row are matched to them by position alone. A
// title added, dropped or moved needs the same change where that list's rows are added.
ReportList* makeList(QWidget* owner, const QString& name, std::initializer_list<const char*> titles) {
    auto* list = new ReportList(owner, name);
    QList<ListColumn> columns;
    for (const char* title : titles)
        columns.push_back({QString::fromUtf8(title)});
    list->setColumns(columns);
    return list;
}
// Hands the new list and its total label back through the two reference parameters, so the
// window's own pointers are set as a side effect. Both must be set before load() runs, since it
// fills them.
QWidget* chargesTab(QWidget* owner, ReportList*& list, const QString& listName, QLabel*& total,
                    const QString& totalName) {
    auto* tab = new QWidget(owner);
    auto* layout = new QVBoxLayout(tab);
    list = makeList(tab, listName,
                    {"业务编号", "商品名称", "单价", "折扣率", "数量", "总金额", "业务时间", "备注"});
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("金额总计："), tab));
    total = new QLabel(QStringLiteral("0"), tab);
    total->setObjectName(totalName);
    row->addWidget(total);
    layout->addLayout(row);
    return tab;
}
// Sums the stored line amounts while adding the rows; nothing is worked out again from price, rate
// and quantity. The total is written even when `lines` holds nothing, so a figure from an earlier
// fill does not stay under the new list.
void fillCharges(ReportList* list, QLabel* total, const Records<YSRecord>& lines) {
    ListTotal sum;
    list->beginFill();
    if (lines)
        for (const auto& y : *lines) {
            // The charge line's ID is the row key and has no column. The eight texts follow the
            // titles in chargesTab(), from BH under 业务编号 to Descri1 under 备注.
            list->addRow(toKey(q(y.ID)), {q(y.BH), q(y.Descri), q(y.YF), q(y.ZKL), q(y.SL), q(y.SumFee),
                                          q(y.DateOn), q(y.Descri1)});
            sum.addLine(y.SumFee.view());
        }
    list->endFill();
    total->setText(sum.text());
}
} // namespace

// Builds the five tabs first and loads last, because load() writes into widgets on each of them.
// The window keeps the member's ID rather than the card number, and both the loading and the
// saving go by that ID.
MemberEditWindow::MemberEditWindow(QWidget* parent, Id member)
    : Dialog(parent, QStringLiteral("修改"), NoCloseBox), id_(member) {
    setObjectName(QStringLiteral("frmCusEnpMod1"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(tabs_);

    auto* record = new QFrame(tabs_);
    record->setObjectName(QStringLiteral("Frame1"));
    FormGrid grid(record, 3);
    // "Text9" is more than an object name: build() compares the visits box's name with it to tell
    // the edit window, and makes the category, status, outlet and consultant boxes editable for
    // it. Another name here would turn them into fixed pick lists.
    fields_.build(record, grid, QStringLiteral("Text8"), QStringLiteral("Text9"));
    // The card number is shown but cannot be typed over. A disabled box keeps its text, so
    // details() still hands the number to the save.
    fields_.card->setEnabled(false);
    // Has the same caption as the visits box laid out by build() but another source: load() fills
    // this one from SYCS, while MemberFields::show() fills the other from CS.
    visitsLeft_ = grid.add(QStringLiteral("使用次数"),
                           makeShown(record, QStringLiteral("Text10"), QStringLiteral("0")));
    record->setLayout(grid.layout());
    tabs_->addTab(record, QStringLiteral("基本信息"));

    auto* fitness = new QWidget(tabs_);
    auto* fitnessLayout = new QVBoxLayout(fitness);
    FormGrid head(fitness, 4);
    fitCard_ = head.add(QStringLiteral("会员卡号"), makeShown(fitness, QStringLiteral("Text7")));
    fitCard_->setMaxLength(15);
    fitName_ = head.add(QStringLiteral("会员名称"), makeEdit(fitness, QStringLiteral("Text6")));
    fitCategory_ =
        head.add(QStringLiteral("会员类型"), makeCombo(fitness, QStringLiteral("Combo5"), {}, {}, true));
    fitSex_ = head.add(QStringLiteral("性别"),
                       makeCombo(fitness, QStringLiteral("Combo6"),
                                 {QStringLiteral("男"), QStringLiteral("女")}, QStringLiteral("男"), true));
    fitnessLayout->addLayout(head.layout());
    auto* frame16 = new QFrame(fitness);
    frame16->setObjectName(QStringLiteral("Frame16"));
    auto* frame16Layout = new QVBoxLayout(frame16);
    // Both toolbars lead to fitnessButton(); the flag tells it which one was pressed, true for
    // measurements and false for plans.
    frame16Layout->addWidget(makeToolbar(
        frame16, QStringLiteral("Toolbar7"),
        {Button::Add, Button::View, Button::Modify, Button::Export, Button::Print, Button::Delete},
        [this](Button button) { fitnessButton(true, button); }));
    measurements_ = makeList(frame16, QStringLiteral("lstZS"),
                             {"测量时间", "身高", "体重", "血压", "心律", "颈围", "腰围", "臀闱", "俯卧撑",
                              "一分钟仰卧起坐", "体前屈", "备注"});
    frame16Layout->addWidget(measurements_);
    fitnessLayout->addWidget(frame16);
    tabs_->addTab(fitness, QStringLiteral("健身指标信息"));

    auto* plans = new QWidget(tabs_);
    auto* plansLayout = new QVBoxLayout(plans);
    plansLayout->addWidget(
        makeToolbar(plans, QStringLiteral("Toolbar1"),
                    {Button::Add, Button::View, Button::Modify, Button::Export, Button::Delete},
                    [this](Button button) { fitnessButton(false, button); }));
    plans_ =
        makeList(plans, QStringLiteral("lstJH"), {"开始时间", "结束时间", "计划名称", "计划内容", "备注"});
    plansLayout->addWidget(plans_);
    tabs_->addTab(plans, QStringLiteral("健身计划"));

    tabs_->addTab(
        chargesTab(tabs_, settled_, QStringLiteral("lstYFByDW"), settledTotal_, QStringLiteral("Label11")),
        QStringLiteral("消费记录信息"));
    tabs_->addTab(
        chargesTab(tabs_, open_, QStringLiteral("lstYFByDW1"), openTotal_, QStringLiteral("Label10")),
        QStringLiteral("未结算消费记录"));
    // Tab indexes count from 0, so 4 is the fifth tab, the open charges. A tab inserted before it
    // would shift the number.
    tabs_->setCurrentIndex(4);

    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_));
    guarded(this, [this] { load(); });
    holdEntries();
}

// Goes from the ID to the member's record, and from the card number in that record to the four
// lists, which are read by card. The pick lists are filled before the record is shown, so the
// record's values are set last.
void MemberEditWindow::load() {
    fields_.fillLists();
    if (auto found = newFacade()->ShowCusByID(id_))
        for (const auto& m : *found) {
            fields_.show(m);
            visitsLeft_->setText(q(m.SYCS));
            fitCard_->setText(q(m.CustomerNumber));
            fitName_->setText(q(m.CustomerName));
            fitCategory_->setEditText(q(m.CType));
            fitSex_->setEditText(q(m.Sex));
        }
    // fitCard_ carries the card number out of the loop above, so these four calls have to come
    // after it.
    showMeasurements(fitCard_->text());
    showPlans(fitCard_->text());
    showOpenCharges(fitCard_->text());
    showSettledCharges(fitCard_->text());
}

// Reads the list afresh for the card, both on opening and after a change made from the toolbar.
// The measurement's ID becomes the row key, which selectedMeasurement() and the delete rely on;
// the twelve texts follow the titles given to lstZS.
void MemberEditWindow::showMeasurements(const QString& card) {
    measurements_->beginFill();
    if (auto found = newFacade()->ShowJKZS(s(card)))
        for (const auto& m : *found)
            measurements_->addRow(toKey(q(m.ID)),
                                  {q(m.DateOn), q(m.SG), q(m.TG), q(m.XY), q(m.XL), q(m.JW), q(m.YW), q(m.TW),
                                   q(m.FWC), q(m.YWTZ), q(m.TQQ), q(m.Descri)});
    measurements_->endFill();
}

void MemberEditWindow::showPlans(const QString& card) {
    plans_->beginFill();
    if (auto found = newFacade()->ShowJSJH(s(card)))
        for (const auto& p : *found)
            plans_->addRow(toKey(q(p.ID)), {q(p.DateOn), q(p.DateOff), q(p.MC), q(p.NR), q(p.Descri)});
    plans_->endFill();
}

std::optional<Id> MemberEditWindow::selectedMeasurement() const {
    return measurements_->selectedId();
}

std::optional<Id> MemberEditWindow::selectedPlan() const {
    return plans_->selectedId();
}

void MemberEditWindow::showOpenCharges(const QString& card) {
    fillCharges(open_, openTotal_, newFacade()->ShowSKByMC(s(card)));
}

void MemberEditWindow::showSettledCharges(const QString& card) {
    fillCharges(settled_, settledTotal_, newFacade()->ShowSKJLByMC(s(card)));
}

// One handler for both toolbars: the flag picks the card box, the list, the dialogs, the delete
// call and the refresh, and these have to stay in step. Without a card number nothing is opened or
// deleted, since the records belong to a card.
void MemberEditWindow::fitnessButton(bool measurementsBar, Button button) {
    const QString card = measurementsBar ? fitCard_->text() : fields_.card->text();
    if (card.isEmpty()) {
        infoBox(this, QStringLiteral("卡号不能为空"));
        return;
    }
    ReportList* list = measurementsBar ? measurements_ : plans_;
    // Taken before anything is opened or refilled, so the action applies to the row selected when
    // the button was pressed.
    const auto selected = list->selectedId();
    guarded(this, [&] {
        if (button == Button::Add) {
            openWindow(measurementsBar ? QStringLiteral("frmJKZSAdd1") : QStringLiteral("frmJSZSAdd1"), this);
            if (measurementsBar)
                return; // the measurement dialog refreshes the list itself
        } else if (button == Button::Modify) {
            if (selected)
                openWindow(measurementsBar ? QStringLiteral("frmJKZSUpdate1")
                                           : QStringLiteral("frmJSJHUpdate1"),
                           this);
        } else if (button == Button::Delete) {
            if (selected) {
                const std::string id = std::to_string(*selected);
                auto dbc = newFacade();
                // The ID comes from the list picked by the flag, so the delete has to follow the
                // same flag; a measurement's ID given to DeleteJSJH would be taken for a plan's.
                measurementsBar ? dbc->DeleteJSZS(id) : dbc->DeleteJSJH(id);
            }
        } else {
            return;
        }
        measurementsBar ? showMeasurements(card) : showPlans(card);
    });
}

// Runs in a fixed order: check the boxes, change the member in one unit, and only after a real
// change mark the entries stored and refresh the main list. Each refusal returns early and leaves
// OK enabled, so the user can try again.
void MemberEditWindow::save() {
    if (!fields_.checked(this))
        return;
    // The starting value is never acted on: if changeMember() fails, guarded() gives false and the
    // method returns before the outcome is looked at.
    auto outcome = members::MemberChangeOutcome::Changed;
    if (!guarded(this, [&] { outcome = members::changeMember(id_, fields_.details()); }))
        return;
    // Possible although the card box is disabled: the number sent is the one loaded on opening,
    // and changeMember() compares it with the one stored now. If another desk has changed that
    // meanwhile, the two differ and the number sent must be free.
    if (outcome == members::MemberChangeOutcome::CardTaken) {
        infoBox(this, QStringLiteral("会员卡号重复"));
        return;
    }
    if (outcome == members::MemberChangeOutcome::NoMember) {
        infoBox(this, QStringLiteral("没有找到该会员，未修改"));
        return;
    }
    entriesStored();
    // Guarded apart from the change, with the result ignored: the member is already stored here,
    // so trouble in refreshing the list must not look like a failed save.
    guarded(this, [&] { members::showMemberRow(id_); });
    ok_->setEnabled(false);
}

} // namespace tavik::ui
