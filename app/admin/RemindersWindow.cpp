// "系统提醒": what the front desk should follow up. It only reads.

#include "admin/AdminWindows.h"

#include "core/Clock.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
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
QList<ListColumn> columns(std::initializer_list<const char*> titles) {
    QList<ListColumn> list;
    for (const char* t : titles)
        list.push_back({QString::fromUtf8(t)});
    return list;
}

const ExportSpec CardsExport{QStringLiteral("会员到期提醒表"),
                             {QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("到期日期"),
                              QStringLiteral("剩余天数")},
                             4,
                             {}};
const ExportSpec BirthdaysExport{QStringLiteral("会员生日提醒表"),
                                 {QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("生日"),
                                  QStringLiteral("剩余天数")},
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
    cards_ = addTab(tabs, QStringLiteral("会员到期"), QStringLiteral("lstBY"),
                    columns({"会员卡号", "会员名称", "到期时间", "剩余天数", "电话"}), QStringLiteral("Command6"),
                    QStringLiteral("Command5"));
    birthdays_ = addTab(tabs, QStringLiteral("会员生日"), QStringLiteral("lstSR"),
                        columns({"会员卡号", "会员名称", "生日", "剩余天数", "电话"}), QStringLiteral("Command1"),
                        QStringLiteral("Command12"));
    const auto arrearsColumns = columns(
        {"会员编号", "会员名称", "业务编号", "商品名称", "单价", "折扣率", "数量", "总金额", "业务时间", "备注"});
    arrears_ = addTab(tabs, QStringLiteral("会员欠费"), QStringLiteral("lstYFByDW"), arrearsColumns,
                      QStringLiteral("Command8"), QStringLiteral("Command7"));
    const auto lockerColumns = columns({"柜号", "会员编号", "会员名称", "联系电话", "租用类型", "租用日期", "到期日期",
                                        "押金", "租金", "合计金额", "经办人", "备注 "});
    lockers_ = addTab(tabs, QStringLiteral("储物柜到期"), QStringLiteral("lstCW"), lockerColumns,
                      QStringLiteral("Command3"), QStringLiteral("Command9"));
    tabs->setCurrentIndex(3);
    layout->addWidget(tabs);

    auto* bottom = new QHBoxLayout;
    setting_ = new QLabel(this);
    setting_->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(setting_, 1);
    // "设置" has nothing to set here; it is kept out of sight.
    auto* settings = makeButton(this, QStringLiteral("Command4"), QStringLiteral("设置"), [] {});
    settings->hide();
    bottom->addWidget(settings);
    bottom->addWidget(makeButton(this, QStringLiteral("Command2"), QStringLiteral("离开"), [this] { leave(); }));
    layout->addLayout(bottom);

    connect(findChild<QPushButton*>(QStringLiteral("Command6")), &QPushButton::clicked, this,
            [this] { exportListToExcel(this, *cards_, CardsExport); });
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this] { exportListToExcel(this, *birthdays_, BirthdaysExport); });
    QStringList arrearsTitles;
    for (const auto& c : arrearsColumns)
        arrearsTitles << c.title;
    arrearsTitles[0] = QStringLiteral("会员卡号");
    connect(findChild<QPushButton*>(QStringLiteral("Command8")), &QPushButton::clicked, this, [this, arrearsTitles] {
        exportListToExcel(this, *arrears_, {QStringLiteral("欠费信息提醒表"), arrearsTitles, 10, {}});
    });
    QStringList lockerTitles;
    for (const auto& c : lockerColumns)
        lockerTitles << c.title.trimmed();
    connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this, [this, lockerTitles] {
        exportListToExcel(this, *lockers_, {QStringLiteral("储物柜到期提醒表"), lockerTitles, 12, {}});
    });

    // The load: failures reach whoever opened the window.
    {
        auto dbc = newFacade();
        if (auto settingsRows = dbc->QXSerach())
            for (const auto& row : *settingsRows)
                setting_->setText(q(row.QX));
    }
    ShowYiFBH();
    ShowDQ(20);
    ShowSR(20);
    CWGZYShowTX(leadDays_->text());

    onChange(leadDays_, [this](const QString& text) {
        if (!leadDaysOf(text))
            return;
        try {
            CWGZYShowTX(text);
            ShowDQ(*leadDaysOf(text));
            ShowSR(*leadDaysOf(text));
        } catch (const std::exception& error) {
            failureBox(this, error);
        }
    });
}

ReportList* RemindersWindow::addTab(QTabWidget* tabs, const QString& caption, const QString& listName,
                                    const QList<ListColumn>& listColumns, const QString& exportButton,
                                    const QString& greetingButton) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    auto* list = new ReportList(page, listName);
    list->setColumns(listColumns);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(page, exportButton, QStringLiteral("导出"), [] {}));
    // There is no text-message service to send greetings through.
    auto* greeting = makeButton(page, greetingButton, QStringLiteral("短信问候"), [] {});
    greeting->hide();
    buttons->addWidget(greeting);
    buttons->addStretch();
    layout->addLayout(buttons);
    tabs->addTab(page, caption);
    return list;
}

QString RemindersWindow::toKey(const QString& value) { return ui::toKey(value); }

std::optional<long long> RemindersWindow::leadDaysOf(const QString& text) {
    const auto number = numberOf(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // half to the even neighbour
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<long long>(rounded);
}

void RemindersWindow::ShowDQ(long long leadDays) {
    auto dbc = newFacade();
    const auto members = dbc->ShowDQ(leadDays);
    const DateTime today = Clock::today();
    cards_->beginFill();
    if (members)
        for (const Cus& member : *members) {
            const auto end = dateOf(q(member.JSSJ));
            const QString left = end ? QString::number(daysBetween(today, *end)) : QString();
            cards_->addRow(toKey(q(member.CustomerNumber)),
                           {q(member.CustomerNumber), q(member.CustomerName), q(member.JSSJ), left, q(member.Phone)});
        }
    cards_->endFill();
}

void RemindersWindow::ShowSR(long long leadDays) {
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

void RemindersWindow::ShowYiFBH() {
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

void RemindersWindow::CWGZYShowTX(const QString& leadDays) {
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
                              q(rental.DateOn), q(rental.DateOff), q(rental.YJ), q(rental.ZJ), q(rental.Price),
                              q(rental.Employee), q(rental.Descri)});
    lockers_->endFill();
}

namespace {
void registerReminders() {
    registerDialog<RemindersWindow>(QStringLiteral("frmXTTX"));
}
} // namespace
TAVIK_REGISTER(registerReminders);

} // namespace tavik::ui
