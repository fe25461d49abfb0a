// Check-in and check-out at the front desk.

#include "core/Clock.h"
#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The exit time of a member still inside.
const std::string StillInside = "1900-1-1";

// The current time as text, in one format for entry, exit and the exit of everybody.
std::string now() {
    return s(dateText(Clock::now()));
}
} // namespace

// Puts the member panel above the list of those present, with the buttons at the foot, and loads
// the list last. The panel is built in the initialiser list, so its search row and frame already
// exist when the layout takes them.
EntryWindow::EntryWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("进场(刷卡或输入手牌号、会员卡号并点击确定或回车)")),
      panel_(this, {.searchCaption = QStringLiteral("确定"), .entryBoxes = true, .visitsFromNumber = true}) {
    setObjectName(QStringLiteral("frmJC"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel_.searchRow());
    // Enter therefore presses the panel's search button and looks the member up; checking in takes
    // its own button.
    makeDefault(panel_.searchButton());
    layout->addWidget(panel_.frame());

    auto* presentFrame = new QGroupBox(QStringLiteral("当前在场会员"), this);
    presentFrame->setObjectName(QStringLiteral("Frame2"));
    auto* presentLayout = new QVBoxLayout(presentFrame);
    present_ = new ReportList(presentFrame, QStringLiteral("lstzc"));
    // The order must match the values showPresent puts in a row.
    present_->setColumns({{QStringLiteral("会员名称")},
                          {QStringLiteral("会员卡号")},
                          {QStringLiteral("会员类型")},
                          {QStringLiteral("入场时间")},
                          {QStringLiteral("手牌号")},
                          {QStringLiteral("消费金额")},
                          {QStringLiteral("备注")}});
    presentLayout->addWidget(present_);
    auto* countRow = new QHBoxLayout;
    auto* countCaption = new QLabel(QStringLiteral("总人数："), presentFrame);
    countCaption->setObjectName(QStringLiteral("Label3"));
    headCount_ = new QLabel(QStringLiteral("0"), presentFrame);
    headCount_->setObjectName(QStringLiteral("Label6"));
    countRow->addWidget(countCaption);
    countRow->addWidget(headCount_);
    countRow->addStretch();
    presentLayout->addLayout(countRow);
    layout->addWidget(presentFrame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command6"), QStringLiteral("进场"), [this] { checkIn(); }));
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command2"), QStringLiteral("出场"), [this] { checkOut(); }));
    buttons->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("全部出场"),
                                  [this] { checkOutEverybody(); }));
    buttons->addWidget(makeButton(this, QStringLiteral("Command4"), QStringLiteral("卖东西"), [this] {
        guarded(this, [this] { openWindow(QStringLiteral("frmSKD"), this); });
    }));
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command5"), QStringLiteral("退出"), [this] { leave(); }));
    layout->addLayout(buttons);
    // In twips, 1440 to the inch: about 7.6 by 5.6 inches.
    setLeastSizeTwips(11000, 8000);

    guarded(this, [this] { showPresent(); });
}

// Reloads the visits, keys each row by the visit's ID for checkOut, and counts them. The
// constructor and all three check-in and check-out actions end here.
void EntryWindow::showPresent() {
    // Emptied before the query, so if that throws, no outdated head count stays on screen.
    headCount_->clear();
    const auto visits = newFacade()->ShowJC();
    present_->beginFill();
    if (visits)
        for (const auto& v : *visits)
            present_->addRow(toKey(q(v.ID)),
                             {q(v.MC), q(v.BH), q(v.CType), q(v.DateOn), q(v.SPH), q(v.Price), q(v.Descri)});
    present_->endFill();
    // Taken from the filled list, so the number agrees with the rows, and it is 0 when there are
    // none.
    headCount_->setText(QString::number(present_->count()));
}

// Stores a new visit from what the panel shows. Either a card number or a hand tag is enough: tag
// A12 with no card passes, and only both empty is refused.
void EntryWindow::checkIn() {
    // A hand tag is whatever the club writes on it ("A12", "12"): free text.
    const QString card = panel_.cardNumber(), tag = panel_.handTag()->text();
    if (card.isEmpty() && tag.isEmpty()) {
        infoBox(this, QStringLiteral("会员卡号或手牌号不能为空"));
        return;
    }
    guarded(this, [&] {
        // Two times go in: the entry time, then StillInside in the place of the exit time, until a
        // check-out supplies a real one.
        newFacade()->AddJC(s(card), s(panel_.memberName()), s(panel_.category()), now(), StillInside, s(tag),
                           "0", "Win");
        showPresent();
    });
}

// Ends the visit selected in the list, not the member in the panel. The id is the visit's own, so
// the right visit ends even if a member appears twice.
void EntryWindow::checkOut() {
    const auto id = present_->selectedId();
    if (!id) {
        infoBox(this, QStringLiteral("请选择要出场的会员"));
        return;
    }
    guarded(this, [&] {
        newFacade()->CC(*id, now());
        showPresent();
    });
}

// Needs no selection and passes no ids, only one exit time shared by all. The reload then shows
// who is left.
void EntryWindow::checkOutEverybody() {
    guarded(this, [this] {
        newFacade()->CCQ(now());
        showPresent();
    });
}

namespace {
void registerEntry() {
    // The same name as the window's object name; openWindow finds windows by such names.
    registerDialog<EntryWindow>(QStringLiteral("frmJC"));
}
} // namespace
TAVIK_REGISTER(registerEntry);

} // namespace tavik::ui
