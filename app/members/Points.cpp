// The member points list, its search, the points view with the award, and
// the points conversion rate.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "members/MemberWindows.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/SearchQuery.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cfenv>
#include <cmath>

namespace tavik::ui {

namespace {

void refreshPoints(MainWindow&, ListFrame& frame) {
    members::fillPointsList(frame);
}

void pointsToolbar(MainWindow& main, ListFrame& frame, Button button) {
    switch (button) {
    case Button::Settings:
        // Opens RateWindow, registered under this name at the end of the file.
        main.openModal(QStringLiteral("frmZHL"));
        break;
    case Button::Search: {
        PointsSearchWindow search(&main);
        search.exec();
        break;
    }
    case Button::Modify:
        // The selected row only decides whether to open; openPointsView() then takes the card from
        // that row itself.
        if (frame.list()->selectedRow() >= 0)
            main.openModal(QStringLiteral("frmJFShow"));
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("会员积分管理表");
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    default:
        break;
    }
}

void openPointsView(QWidget* parent) {
    ListFrame* frame = members::pointsFrame();
    // Checked here as well as in the toolbar, because the window is opened by name. The card
    // number passed on is the text of the row's Card column, not the row's key.
    if (!frame || frame->list()->selectedRow() < 0)
        return;
    PointsViewWindow view(parent, frame->list()->text(frame->list()->selectedRow(), PointsColumn::Card));
    view.exec();
}

// A bound as a whole number of the points range: halves go to the even number.
std::optional<long> boundOf(const QString& typed) {
    const auto value = numberOf(typed);
    if (!value)
        return std::nullopt;
    // nearbyint() follows the thread's current rounding mode, so the mode is set to nearest for
    // this one call and put back at once, leaving other floating-point code unaffected. Under it
    // 2.5 becomes 2 and 3.5 becomes 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(*value);
    std::fesetround(mode);
    // The limits of a signed 16-bit integer, tested after rounding: 32767.4 becomes 32767 and
    // passes, while 32767.5 becomes 32768 and is refused. Out of range and not a number give the
    // same empty result, so the caller shows one message for both.
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<long>(rounded);
}

} // namespace

PointsSearchWindow::PointsSearchWindow(QWidget* parent) : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmJFSe"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("查询条件"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    FormGrid grid(frame, 2);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(frame, QStringLiteral("Text3")));
    range_ = new QCheckBox(QStringLiteral("积分范围"), frame);
    range_->setObjectName(QStringLiteral("Check1"));
    grid.addWide(range_);
    low_ = grid.add(QStringLiteral("大于"), makeEdit(frame, QStringLiteral("Text1"), QStringLiteral("0")));
    high_ = grid.add(QStringLiteral("小于"),
                     markDefault(makeEdit(frame, QStringLiteral("Text2"), QStringLiteral("10000"))));
    frame->setLayout(grid.layout());
    layout->addWidget(frame);
    layout->addLayout(okLeaveRow(this, [this] { search(); }));
}

// Builds one query from the card box and, if ticked, the points range, then refills the main
// window's points list with the rows. It does not call leave() itself.
void PointsSearchWindow::search() {
    SearchQuery query(
        "SELECT cus.CustomerNumber, jf2, CusID, SerialNumber, CustomerName, JF, JF1, SumFee, CType, "
        "ssfb FROM cus, jf WHERE cus.CustomerNumber = jf.CustomerNumber",
        {});
    // The bounds are parsed only when the range is ticked, so unreadable text in them does not
    // stop a search by card alone.
    if (range_->isChecked()) {
        const std::optional<long> low = boundOf(low_->text()), high = boundOf(high_->text());
        // Points at the box to correct: the upper one if the lower bound was readable, otherwise
        // the lower one, also when both are wrong.
        if (!low || !high)
            return refuse(this, QStringLiteral("类型错误"), low ? high_ : low_);
        query.between("jf.JF", static_cast<double>(*low), static_cast<double>(*high));
    }
    query.equal("jf.CustomerNumber", card_->text().trimmed());
    // Without the points list in the main window there is nowhere to show the rows, and the query
    // is not run.
    if (ListFrame* frame = members::pointsFrame())
        guarded(this, [&] {
            members::fillPointsList(*frame, [&](const eTavecDBCall::RowSink& row) {
                // The rows are handed to the list's sink as they are read. The values travel
                // beside the SQL text rather than in it, so text() and values() have to come from
                // the same query object.
                return newFacade()->ShowJFByWNRows(query.text(), query.values(), members::PointsShown, row);
            });
        });
}

PointsViewWindow::PointsViewWindow(QWidget* parent, const QString& card)
    : Dialog(parent, QStringLiteral("查看")) {
    setObjectName(QStringLiteral("frmJFShow"));
    FormGrid grid(this, 2);
    card_ = grid.add(QStringLiteral("会员卡号"), makeShown(this, QStringLiteral("Text1")));
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(this, QStringLiteral("Text2")));
    points_ = grid.add(QStringLiteral("消费积分"), makeShown(this, QStringLiteral("Text3")));
    total_ = grid.add(QStringLiteral("总积分"), makeShown(this, QStringLiteral("Text4")));
    reward_ = grid.add(QStringLiteral("奖励积分"), makeShown(this, QStringLiteral("Text5")));
    category_ = grid.add(QStringLiteral("会员类型"), makeShown(this, QStringLiteral("Text6")));
    auto* row = new QHBoxLayout;
    row->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("奖励积分"), [this] {
        PointsAwardWindow award(this);
        award.exec();
    }));
    // No points report exists to print.
    row->addWidget(makeButton(this, QStringLiteral("Command2"), QStringLiteral("打印"), [] {}));
    row->addWidget(leaveButton(this, QStringLiteral("Command1")));
    grid.addWide(row);
    setLayout(grid.layout());
    // Runs last because showPoints() writes into the boxes created above.
    guarded(this, [&] { showPoints(card); });
}

QString PointsViewWindow::card() const {
    return card_->text();
}
QString PointsViewWindow::reward() const {
    return reward_->text();
}

// Fills the boxes from the stored row of the card. Should several rows come back, the last one
// stays; with none, the boxes keep what they held. PointsAwardWindow relies on this method to
// bring the view up to date after an award.
void PointsViewWindow::showPoints(const QString& card) {
    if (auto found = newFacade()->ShowJFByID(s(card)))
        for (const auto& m : *found) {
            card_->setText(q(m.CustomerNumber));
            name_->setText(q(m.CustomerName));
            points_->setText(q(m.JF));
            // The total is not read from the row but added up here from the consumption and reward
            // points, an unreadable one counting as 0: 120 and 30 show 150.
            const float sum =
                members::singleOf(q(m.JF)).value_or(0) + members::singleOf(q(m.JF1)).value_or(0);
            total_->setText(members::singleText(sum));
            reward_->setText(q(m.JF1));
            category_->setText(q(m.CType));
        }
}

PointsAwardWindow::PointsAwardWindow(PointsViewWindow* view)
    : Dialog(view, QStringLiteral("奖励积分"), NoCloseBox), view_(view) {
    setObjectName(QStringLiteral("frmJFAdd"));
    holdEntries();
    FormGrid grid(this, 1);
    points_ = grid.add(QStringLiteral("奖励积分"), makeEdit(this, QStringLiteral("Text5")));
    grid.addWide(okLeaveRow(this, [this] { award(); }));
    setLayout(grid.layout());
}

// Adds the typed points to the reward the view shows and stores the sum, then reloads the list and
// the view.
void PointsAwardWindow::award() {
    const auto added = members::singleOf(points_->text());
    if (!added)
        return refuse(this, QStringLiteral("类型错误"), points_);
    // JLJF() is handed the new reward total, not the increase: with 30 shown and 20 typed it
    // receives 50.
    const float reward = members::singleOf(view_->reward()).value_or(0) + *added;
    Rows changed = 0;
    if (!guarded(this,
                 [&] { changed = newFacade()->JLJF(s(view_->card()), s(members::singleText(reward))); }))
        return;
    entriesStored();
    // No row changed means there was no account to credit. The method goes on after the message,
    // so the list and the view are still reloaded.
    if (changed == 0)
        infoBox(this, QStringLiteral("该会员卡没有帐户,积分未能奖励."));
    MainWindow::refreshIfOpen(Refresh::JFShow1);
    // The next award starts from the reward shown in the view. Without this reload a second award
    // of 20 would again be added to 30 and store 50 instead of 70.
    guarded(this, [this] { view_->showPoints(view_->card()); });
}

RateWindow::RateWindow(QWidget* parent) : Dialog(parent, QStringLiteral("转换率"), NoCloseBox) {
    setObjectName(QStringLiteral("frmZHL"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("1元折合"), this));
    rate_ = makeEdit(this, QStringLiteral("Text1"));
    row->addWidget(rate_);
    row->addWidget(new QLabel(QStringLiteral("积分"), this));
    layout->addLayout(row);
    layout->addLayout(okLeaveRow(this, [this] { save(); }));
    guarded(this, [this] {
        // If several rate rows come back the last one is shown; with none the box stays empty.
        if (auto found = newFacade()->ShowZHL())
            for (const auto& r : *found)
                rate_->setText(q(r.ZHL));
    });
}

void RateWindow::save() {
    const auto rate = members::singleOf(rate_->text());
    if (!rate)
        return refuse(this, QStringLiteral("类型错误"), rate_);
    // The box is rewritten in the form singleText() gives the parsed number, and that text is what
    // gets stored, so the screen and the database agree.
    rate_->setText(members::singleText(*rate));
    if (guarded(this, [this] { newFacade()->ModifyZHL(s(rate_->text())); }))
        entriesStored();
}

namespace {
// The names tie the parts together: pointsToolbar() opens both windows through the strings
// registered here, so a name changed in one place has to change in the other.
void registerPoints() {
    registerRefresher(Refresh::JFShow1, refreshPoints);
    registerToolbarHandler(QStringLiteral("Toolbar25"), pointsToolbar);
    registerWindow(QStringLiteral("frmJFShow"), openPointsView);
    registerDialog<RateWindow>(QStringLiteral("frmZHL"));
}
} // namespace
TAVIK_REGISTER(registerPoints);

} // namespace tavik::ui
