// "系统提醒": what the front desk should follow up. It only reads.

#include "admin/AdminWindows.h"

#include "core/Clock.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tavik::ui {

namespace {
const ExportSpec CardsExport{QStringLiteral("会员到期提醒表"),
                             {QStringLiteral("会员卡号"), QStringLiteral("会员名称"),
                              QStringLiteral("到期日期"), QStringLiteral("剩余天数")},
                             4,
                             {}};
const ExportSpec BirthdaysExport{QStringLiteral("会员生日提醒表"),
                                 {QStringLiteral("会员卡号"), QStringLiteral("会员名称"),
                                  QStringLiteral("生日"), QStringLiteral("剩余天数")},
                                 4,
                                 {}};
} // namespace

RemindersWindow::RemindersWindow(QWidget* parent) : Dialog(parent, QStringLiteral("系统提醒")) {
    setObjectName(QStringLiteral("frmXTTX"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("提前提醒时间"), this);
    caption->setObjectName(QStringLiteral("Label2"));
    top->addWidget(caption);
    leadDays_ = makeEdit(this, QStringLiteral("Text1"), QStringLiteral("20"));
    top->addWidget(leadDays_);
    top->addStretch();
    layout->addLayout(top);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab2"));
    cards_ =
        addTab(tabs, QStringLiteral("会员到期"), QStringLiteral("lstBY"),
               columnsOf({QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("到期时间"),
                          QStringLiteral("剩余天数"), QStringLiteral("电话")}),
               QStringLiteral("Command6"), CardsExport, QStringLiteral("Command5"));
    birthdays_ =
        addTab(tabs, QStringLiteral("会员生日"), QStringLiteral("lstSR"),
               columnsOf({QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("生日"),
                          QStringLiteral("剩余天数"), QStringLiteral("电话")}),
               QStringLiteral("Command1"), BirthdaysExport, QStringLiteral("Command12"));
    const auto arrearsColumns = columnsOf(
        {QStringLiteral("会员编号"), QStringLiteral("会员名称"), QStringLiteral("业务编号"),
         QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣率"), QStringLiteral("数量"),
         QStringLiteral("总金额"), QStringLiteral("业务时间"), QStringLiteral("备注")});
    QStringList arrearsTitles;
    for (const auto& c : arrearsColumns)
        arrearsTitles << c.title;
    arrearsTitles[0] = QStringLiteral("会员卡号");
    arrears_ = addTab(tabs, QStringLiteral("会员欠费"), QStringLiteral("lstYFByDW"), arrearsColumns,
                      QStringLiteral("Command8"), {QStringLiteral("欠费信息提醒表"), arrearsTitles, 10, {}},
                      QStringLiteral("Command7"));
    const auto lockerColumns =
        columnsOf({QStringLiteral("柜号"), QStringLiteral("会员编号"), QStringLiteral("会员名称"),
                   QStringLiteral("联系电话"), QStringLiteral("租用类型"), QStringLiteral("租用日期"),
                   QStringLiteral("到期日期"), QStringLiteral("押金"), QStringLiteral("租金"),
                   QStringLiteral("合计金额"), QStringLiteral("经办人"), QStringLiteral("备注 ")});
    QStringList lockerTitles;
    for (const auto& c : lockerColumns)
        lockerTitles << c.title.trimmed();
    lockers_ = addTab(tabs, QStringLiteral("储物柜到期"), QStringLiteral("lstCW"), lockerColumns,
                      QStringLiteral("Command3"), {QStringLiteral("储物柜到期提醒表"), lockerTitles, 12, {}},
                      QStringLiteral("Command9"));
    tabs->setCurrentIndex(3);
    layout->addWidget(tabs);

    auto* bottom = new QHBoxLayout;
    setting_ = makeValueLabel(this, QStringLiteral("Label1"));
    bottom->addWidget(setting_, 1);
    // "设置" has nothing to set here; it is kept out of sight.
    auto* settings = makeButton(this, QStringLiteral("Command4"), QStringLiteral("设置"), [] {});
    settings->hide();
    bottom->addWidget(settings);
    bottom->addWidget(leaveButton(this, QStringLiteral("Command2")));
    layout->addLayout(bottom);

    // The load: failures reach whoever opened the window.
    {
        auto dbc = newFacade();
        if (auto settingsRows = dbc->QXSerach())
            for (const auto& row : *settingsRows)
                setting_->setText(q(row.QX));
    }
    showArrears();
    showExpiringCards(20);
    showBirthdays(20);
    showExpiringRentals(leadDays_->text());

    onChange(leadDays_, [this](const QString& text) {
        if (!leadDaysOf(text))
            return;
        guarded(this, [&] {
            showExpiringRentals(text);
            showExpiringCards(*leadDaysOf(text));
            showBirthdays(*leadDaysOf(text));
        });
    });
}

ReportList* RemindersWindow::addTab(QTabWidget* tabs, const QString& caption, const QString& listName,
                                    const QList<ListColumn>& listColumns, const QString& exportButton,
                                    const ExportSpec& exportSpec, const QString& greetingButton) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    auto* list = new ReportList(page, listName);
    list->setColumns(listColumns);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(page, exportButton, QStringLiteral("导出"),
                                  [this, list, exportSpec] { exportListToExcel(this, *list, exportSpec); }));
    // There is no text-message service to send greetings through.
    auto* greeting = makeButton(page, greetingButton, QStringLiteral("短信问候"), [] {});
    greeting->hide();
    buttons->addWidget(greeting);
    buttons->addStretch();
    layout->addLayout(buttons);
    tabs->addTab(page, caption);
    return list;
}

std::optional<long long> RemindersWindow::leadDaysOf(const QString& text) {
    const auto number = numberOf(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // half to the even neighbour
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<long long>(rounded);
}

void RemindersWindow::showExpiringCards(long long leadDays) {
    auto dbc = newFacade();
    const auto members = dbc->ShowDQ(leadDays);
    const DateTime today = Clock::today();
    cards_->beginFill();
    if (members)
        for (const Cus& member : *members) {
            const auto end = dateOf(q(member.JSSJ));
            const QString left = end ? QString::number(daysBetween(today, *end)) : QString();
            cards_->addRow(toKey(q(member.CustomerNumber)), {q(member.CustomerNumber), q(member.CustomerName),
                                                             q(member.JSSJ), left, q(member.Phone)});
        }
    cards_->endFill();
}

void RemindersWindow::showBirthdays(long long leadDays) {
    auto dbc = newFacade();
    const auto members = dbc->ShowSR(leadDays);
    const DateTime today = Clock::today();
    birthdays_->beginFill();
    if (members)
        for (const Cus& member : *members) {
            const auto birth = dateOf(q(member.Birthdate));
            const QString left = birth ? QString::number(birth->day - today.day) : QString();
            birthdays_->addRow(toKey(q(member.ID)), {q(member.CustomerNumber), q(member.CustomerName),
                                                     q(member.Birthdate), left, q(member.Phone)});
        }
    birthdays_->endFill();
}

void RemindersWindow::showArrears() {
    auto dbc = newFacade();
    const auto lines = dbc->ShowSKJLByAll();
    arrears_->beginFill();
    if (lines)
        for (const YS& line : *lines)
            arrears_->addRow(toKey(q(line.ID)), {q(line.CustomerNumber), q(line.CustomerName), q(line.BH),
                                                 q(line.Descri), q(line.YF), q(line.ZKL), q(line.SL),
                                                 q(line.SumFee), q(line.DateOn), q(line.Descri1)});
    arrears_->endFill();
}

void RemindersWindow::showExpiringRentals(const QString& leadDays) {
    const auto days = leadDaysOf(leadDays);
    if (!days)
        return;
    auto dbc = newFacade();
    const auto rentals = dbc->ShowCWZYTX(*days);
    lockers_->beginFill();
    if (rentals)
        for (const CWGZY& rental : *rentals)
            lockers_->addRow(toKey(q(rental.ID)),
                             {q(rental.GH), q(rental.BH), q(rental.MC), q(rental.Phone), q(rental.LB),
                              q(rental.DateOn), q(rental.DateOff), q(rental.YJ), q(rental.ZJ),
                              q(rental.Price), q(rental.Employee), q(rental.Descri)});
    lockers_->endFill();
}

namespace {
void registerReminders() {
    registerDialog<RemindersWindow>(QStringLiteral("frmXTTX"));
}
} // namespace
TAVIK_REGISTER(registerReminders);

} // namespace tavik::ui
