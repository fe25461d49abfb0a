// "系统提醒": what the front desk should follow up. It only reads.

#include "admin/AdminWindows.h"

#include "core/Clock.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/LockerRentalList.h"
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
// Shows reminders on four tabs: cards about to end, birthdays, unpaid fees and locker rentals
// about to end. Each tab pairs a list with the function that reads it and a flag saying whether a
// read is due, so a tab is read when it is shown or exported and not before. The lead days typed
// at the top are shared by the tabs except the unpaid fees; a change marks those tabs as due and
// reads only the one in front. Member rows pass straight from the library's reader into the list,
// with the days left worked out on the way.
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

// The tabs must be added before anything calls bringUpToDate(), which looks them up by position.
// The signals are connected last, so that building the window, setting the first lead days and
// choosing the first tab do not start reads of their own.
RemindersWindow::RemindersWindow(QWidget* parent) : Dialog(parent, QStringLiteral("系统提醒")) {
    setObjectName(QStringLiteral("frmXTTX"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("提前提醒时间"), this);
    caption->setObjectName(QStringLiteral("Label2"));
    top->addWidget(caption);
    leadDaysBox_ = markDefault(makeEdit(this, QStringLiteral("Text1"), QString::number(leadDays_)));
    top->addWidget(leadDaysBox_);
    top->addStretch();
    layout->addLayout(top);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab2"));
    cards_ =
        addTab(tabs_, QStringLiteral("会员到期"), QStringLiteral("lstBY"),
               columnsOf({QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("到期时间"),
                          QStringLiteral("剩余天数"), QStringLiteral("电话")}),
               QStringLiteral("Command6"), CardsExport, QStringLiteral("Command5"),
               [this] { showExpiringCards(leadDays_); });
    birthdays_ =
        addTab(tabs_, QStringLiteral("会员生日"), QStringLiteral("lstSR"),
               columnsOf({QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("生日"),
                          QStringLiteral("剩余天数"), QStringLiteral("电话")}),
               QStringLiteral("Command1"), BirthdaysExport, QStringLiteral("Command12"),
               [this] { showBirthdays(leadDays_); });
    const auto arrearsColumns = columnsOf(
        {QStringLiteral("会员编号"), QStringLiteral("会员名称"), QStringLiteral("业务编号"),
         QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣率"), QStringLiteral("数量"),
         QStringLiteral("总金额"), QStringLiteral("业务时间"), QStringLiteral("备注")});
    QStringList arrearsTitles;
    for (const auto& c : arrearsColumns)
        arrearsTitles << c.title;
    // The export reuses the list's headings but names the first column as a card number. The
    // headings are copied from the columns, so a column added there also gets its export title,
    // while the 10 passed below has to be kept in step by hand.
    arrearsTitles[0] = QStringLiteral("会员卡号");
    arrears_ = addTab(tabs_, QStringLiteral("会员欠费"), QStringLiteral("lstYFByDW"), arrearsColumns,
                      QStringLiteral("Command8"), {QStringLiteral("欠费信息提醒表"), arrearsTitles, 10, {}},
                      QStringLiteral("Command7"), [this] { showArrears(); });
    const auto lockerColumns = lockerRentalColumns();
    QStringList lockerTitles;
    // The locker headings are trimmed for the export only; the list itself keeps them as
    // lockerRentalColumns() gives them.
    for (const auto& c : lockerColumns)
        lockerTitles << c.title.trimmed();
    lockers_ = addTab(tabs_, QStringLiteral("储物柜到期"), QStringLiteral("lstCW"), lockerColumns,
                      QStringLiteral("Command3"), {QStringLiteral("储物柜到期提醒表"), lockerTitles, 12, {}},
                      QStringLiteral("Command9"), [this] { showExpiringRentals(leadDays_); });
    // Index 3 is the locker tab, the fourth one added. currentChanged is not connected yet, so
    // this reads nothing; the explicit bringUpToDate() further down does the first read.
    tabs_->setCurrentIndex(3);
    layout->addWidget(tabs_);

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
        // With no result or no rows the label stays as it was built. With several rows each
        // overwrites the one before, so the last is what shows.
        if (auto settingsRows = dbc->QXSerach())
            for (const auto& row : *settingsRows)
                setting_->setText(q(row.QX));
    }
    // Not wrapped in guarded(), unlike the later reads: a failure here leaves the constructor, so
    // no half-filled window comes up.
    bringUpToDate(static_cast<std::size_t>(tabs_->currentIndex()));

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // Qt reports -1 when a tab widget has no current tab. Cast to std::size_t that would
        // become a huge index, which at() in bringUpToDate() rejects by throwing.
        if (tab >= 0)
            guarded(this, [&] { bringUpToDate(static_cast<std::size_t>(tab)); });
    });
    // This runs as the text changes, so half-typed entries arrive too. A text that leadDaysOf()
    // cannot use changes neither leadDays_ nor the lists.
    onChange(leadDaysBox_, [this](const QString& text) {
        if (const auto days = leadDaysOf(text))
            guarded(this, [&] { followLeadDays(*days); });
    });
}

// Builds one page with its list and buttons and records how to read it. The page and its entry in
// tabLists_ are added in the same call, which keeps the tab widget's index and the vector's index
// equal; a tab added in another way would break that match. The returned list belongs to its page
// through Qt's parent and is not to be deleted by the caller.
ReportList* RemindersWindow::addTab(QTabWidget* tabs, const QString& caption, const QString& listName,
                                    const QList<ListColumn>& listColumns, const QString& exportButton,
                                    const ExportSpec& exportSpec, const QString& greetingButton,
                                    std::function<void()> read) {
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    auto* list = new ReportList(page, listName);
    list->setColumns(listColumns);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    // Taken before the push_back below, so it is the index this tab is about to get: 0 for the
    // first call, 3 for the fourth. The export button keeps this number and not a reference to the
    // entry, because the vector may move its entries as it grows.
    const std::size_t tab = tabLists_.size();
    // What is exported is what the tab shows, read first if it is due.
    buttons->addWidget(makeButton(page, exportButton, QStringLiteral("导出"), [this, tab, list, exportSpec] {
        // When the read fails nothing is exported, so an outdated list does not end up in a file.
        if (guarded(this, [&] { bringUpToDate(tab); }))
            exportListToExcel(this, *list, exportSpec);
    }));
    // There is no text-message service to send greetings through.
    auto* greeting = makeButton(page, greetingButton, QStringLiteral("短信问候"), [] {});
    greeting->hide();
    buttons->addWidget(greeting);
    buttons->addStretch();
    layout->addLayout(buttons);
    tabs->addTab(page, caption);
    tabLists_.push_back({list, std::move(read)});
    return list;
}

// Reads a tab only if its flag is set. The flag is cleared after the read, so a read that throws
// leaves the tab due and the next visit or export tries again.
void RemindersWindow::bringUpToDate(std::size_t tab) {
    Tab& shown = tabLists_.at(tab);
    if (!shown.due)
        return;
    shown.read();
    shown.due = false;
}

// Marks the lists that depend on the lead days and reads the visible one at once. With the locker
// tab in front, a change from 10 to 30 reads the rentals now, and the cards and birthdays when
// their tabs are next opened or exported. The unpaid fees do not use the number and keep their
// flag.
void RemindersWindow::followLeadDays(long long leadDays) {
    leadDays_ = leadDays;
    for (Tab& tab : tabLists_)
        if (tab.list != arrears_)
            tab.due = true;
    bringUpToDate(static_cast<std::size_t>(tabs_->currentIndex()));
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

namespace {
// A reader of members by a date: the ID, then the properties shown.
using MembersRead = std::function<bool(eTavecDBCall::Shown<CusRecord>, const eTavecDBCall::RowSink&)>;

// A list of members by a date (the card's end, the birthday): card number,
// name, the date, the days left to it (made from the date), phone; each row
// keyed by the text at `key` of what the reader hands (0 the ID, 1 the card
// number). Read row by row, the texts straight from the statement.
void showMembersByDate(ReportList* list, RecordText Cus::*date, std::size_t key, const MembersRead& read,
                       const std::function<long long(const DateTime&)>& daysLeft) {
    list->fillRecordRows([&](const eTavecDBCall::RowSink& rows) {
        return read({&Cus::CustomerNumber, &Cus::CustomerName, date, &Cus::Phone},
                    [&](eTavecDBCall::RowTexts row) {
                        // The days left are worked out from the date text of the row. A text that
                        // is no date leaves the cell empty, and the row is still shown.
                        const auto when = dateOf(q(row[3]));
                        const std::string left = when ? std::to_string(daysLeft(*when)) : std::string();
                        // The first text is the row's key and the other five fill the columns in
                        // order. These are views into the row and into left, so they must be
                        // handed on within this call, before left goes out of scope.
                        const std::string_view texts[] = {row[key], row[1], row[2], row[3], left, row[4]};
                        rows(texts);
                    });
    });
}
} // namespace

void RemindersWindow::showExpiringCards(long long leadDays) {
    // Read once for the whole list, so every row counts from the same day even if midnight passes
    // during the read.
    const DateTime today = Clock::today();
    // The reader hands no record ID: the rows are keyed by the card number.
    showMembersByDate(
        cards_, &Cus::JSSJ, 1,
        [&](eTavecDBCall::Shown<CusRecord> shown, const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowDQRows(leadDays, shown, row);
        },
        [&](const DateTime& end) { return daysBetween(today, end); });
}

void RemindersWindow::showBirthdays(long long leadDays) {
    // One date for the whole fill, as for the cards. Here the key index is 0, so a row is
    // identified by its record ID and not by its card number.
    const DateTime today = Clock::today();
    showMembersByDate(
        birthdays_, &Cus::Birthdate, 0,
        [&](eTavecDBCall::Shown<CusRecord> shown, const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowSRRows(leadDays, shown, row);
        },
        [&](const DateTime& birth) { return static_cast<long long>(birth.day - today.day); });
}

void RemindersWindow::showArrears() {
    arrears_->fillRecordRows([](const eTavecDBCall::RowSink& rows) {
        // The fields must stand in the order of the tab's columns, which the export titles follow
        // too; a swap here would put values under the wrong heading in both. The temporary facade
        // lives until the call has returned, so it outlasts the passing of the rows.
        return newFacade()->ShowSKJLByAllRows({&YS::CustomerNumber, &YS::CustomerName, &YS::BH, &YS::Descri,
                                               &YS::YF, &YS::ZKL, &YS::SL, &YS::SumFee, &YS::DateOn,
                                               &YS::Descri1},
                                              rows);
    });
}

void RemindersWindow::showExpiringRentals(long long leadDays) {
    fillLockerRentals(*lockers_, leadDays);
}

namespace {
void registerReminders() {
    registerDialog<RemindersWindow>(QStringLiteral("frmXTTX"));
}
} // namespace
TAVIK_REGISTER(registerReminders);

} // namespace tavik::ui
