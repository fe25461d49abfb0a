// Income and expense statistics: the filtered lists, the day and month lists,
// the profit statement, the grouped views with their charts, and their exports.

#include "money/MoneyWindows.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "main/Registry.h"
#include "money/Reversal.h"
#include "ui/Amounts.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/SearchQuery.h"
#include "ui/Texts.h"

#include <QAction>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tavik::ui {

namespace {

const std::string Settled = "完成";
// Settled lines of members: a line whose card no member holds is not income
// of a member.
const std::string IncomeFrom = " FROM ys, cus WHERE ys.wldw = cus.customernumber AND ys.status = ?";
const std::string IncomeFromMembersFirst =
    " FROM cus CROSS JOIN ys WHERE ys.wldw = cus.customernumber AND ys.status = ?";
const std::string IncomeColumns =
    "SELECT ysid, ysbh, bh, wldw, CustomerName, fk, fksj, zh, ys.employee, ys.Descri";

const QStringList IncomeTitles{QStringLiteral("收款单编号"), QStringLiteral("业务编号"),
                               QStringLiteral("往来单位"),   QStringLiteral("金额"),
                               QStringLiteral("收款说明"),   QStringLiteral("划入帐户"),
                               QStringLiteral("经办人"),     QStringLiteral("业务时间")};
// The columns of the lists above (and of the expense list, whose own titles
// follow its rows), of a month's two sides and of a grouping, in their order.
enum class IncomeColumn { Receipt, Number, Party, Amount, Description, Account, Handler, EnteredAt };
enum class ExpenseColumn { Voucher, Number, Party, Amount, Account, Handler, EnteredAt, Description };
enum class SideColumn { Number, Amount, EnteredAt };
enum class GroupColumn { Key, Amount };

ExportSpec listExport(const QString& title, const QStringList& titles) {
    return {title, titles, -1, ExportTotal{QStringLiteral("D"), QStringLiteral("E")}};
}
ExportSpec groupExport(const QString& title, const QString& keyTitle) {
    return {
        title, {keyTitle, QStringLiteral("金额")}, -1, ExportTotal{QStringLiteral("B"), QStringLiteral("C")}};
}
// The export of a list whose total row is the total the window shows.
void exportWithTotal(QWidget* window, const StatisticsList& out, ExportSpec spec) {
    spec.total->shown = out.sum;
    exportListToExcel(window, *out.list, spec);
}

// A list with "记录数" and the total under it.
StatisticsList makeStatisticsList(QWidget* parent, QVBoxLayout* into, const char* listName,
                                  const QStringList& headers, const char* countName, const char* totalName,
                                  const QString& totalCaption) {
    StatisticsList out;
    out.list = new ReportList(parent, QString::fromUtf8(listName));
    out.list->setColumns(columnsOf(headers));
    out.list->setSortOnHeaderClick(true);
    into->addWidget(out.list);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("记录数"), parent));
    out.count = new QLabel(parent);
    out.count->setObjectName(QString::fromUtf8(countName));
    row->addWidget(out.count);
    row->addWidget(new QLabel(totalCaption, parent));
    out.total = new QLabel(parent);
    out.total->setObjectName(QString::fromUtf8(totalName));
    row->addWidget(out.total);
    into->addLayout(row);
    return out;
}

// A statistics query read row by row (the line's ID, then the list's texts).
using StatisticsRows = std::function<bool(const eTavecDBCall::RowSink&)>;

// Fills a list and its figures: `fill` puts the rows into the list and
// their amounts into the total, which the figures then show, and returns
// what the reader returned. Returns the total.
ListTotal fillFigures(StatisticsList& out, const std::function<bool(ListTotal&)>& fill) {
    ListTotal total;
    out.count->clear();
    out.total->clear();
    out.sum = {};
    out.list->fillRecordRows([&](const eTavecDBCall::RowSink&) { return fill(total); });
    out.count->setText(QString::number(out.list->count()));
    out.sum = total;
    out.total->setText(total.text());
    return total;
}

// Fills a list of lines, the texts going from the statement's rows straight
// into the list, and adds each line's amount in the column `amountColumn`
// to the total (ListTotal: exactly, rounded once, a line it cannot read, an
// empty one too, said beside it). Returns the total.
template <class Column>
ListTotal fillList(StatisticsList& out, const StatisticsRows& read, Column amountColumn) {
    const auto amount = static_cast<std::size_t>(amountColumn) + 1; // after the ID
    return fillFigures(out, [&](ListTotal& total) {
        return read([&](eTavecDBCall::RowTexts row) {
            if (row.size() <= amount)
                return;
            total.addLine(row[amount]);
            out.list->addRecordRow(row[0], row.subspan(1));
        });
    });
}

// One group of a grouping, as its row shows it.
struct ShownGroup {
    std::string key;
    ListTotal sum;          // its lines read, and those left out
    std::string figureText; // its sum rounded to the fen, as its row shows it
    DecimalSum figure;      // the same, to order the rows by
};

// Fills a grouping's list from a query whose rows hand, where a line's ID
// would be, how many of the group's lines could not be read (unread_lines),
// then the group and its lines' sum to every digit (unrounded_sum). A row
// shows its group's sum rounded to the fen and the lines it left out, in the
// order of the figures shown (the statement's order among equal ones); the
// total adds the groups' exact sums and rounds once, so it is the sum of
// every line read, however the groups' figures round. Returns each row's
// figure, as high as its bar in the chart stands.
std::vector<double> fillGroups(StatisticsList& out, const StatisticsRows& read) {
    enum { Unread, Key, Amount };
    std::vector<double> figures;
    fillFigures(out, [&](ListTotal& total) {
        std::vector<ShownGroup> groups;
        const bool done = read([&](eTavecDBCall::RowTexts row) {
            if (row.size() <= Amount)
                return;
            ShownGroup& group = groups.emplace_back();
            group.key = row[Key];
            group.sum.addGroup(row[Amount], row[Unread]);
            group.figureText = group.sum.sum().text(2);
            group.figure.add(std::string_view(group.figureText));
        });
        std::stable_sort(groups.begin(), groups.end(), [](const ShownGroup& a, const ShownGroup& b) {
            return a.figure.compare(b.figure) < 0;
        });
        figures.reserve(groups.size());
        for (const ShownGroup& group : groups) {
            total.add(group.sum);
            const std::string shown = group.sum.utf8Text();
            const std::string_view texts[] = {group.key, shown};
            out.list->addRecordRow(group.key, texts);
            figures.push_back(parseNumber(group.figureText).value_or(0));
        }
        return done;
    });
    return figures;
}

// What a grouping's statement sums of each group: its lines' amounts to
// every digit, and how many it could not read, which the reader hands where
// a line's ID would be.
const std::string GroupSums = "unrounded_sum(fk) AS we, unread_lines(fk) AS un";

// The income lists' columns, in the order of IncomeColumn.
const std::initializer_list<RecordText YS::*> IncomeShown = {
    &YS::YSBH, &YS::BH, &YS::CustomerName, &YS::FK, &YS::Descri, &YS::ZH, &YS::Employee, &YS::FKSJ};

// A statement that fails (it cannot: every value is bound) still only empties the list.
void showIncome(QWidget* window, StatisticsList& out, const std::string& sql, const db::Params& params) {
    guarded(window, [&] {
        fillList(
            out,
            [&](const eTavecDBCall::RowSink& row) {
                return newFacade()->ShowSRWNRows(sql, params, IncomeShown, row);
            },
            IncomeColumn::Amount);
    });
}

// The conditions of the income filters, in their order.
void addFilters(SearchQuery& query, const IncomeFilters& f) {
    query.equal("ys.employee", f.handler);
    query.equal("wldw", f.card);
    query.contains("ysbh", f.receipt);
    query.contains("bh", f.code);
}

// Settled income lines of members, from `columns` on.
SearchQuery incomeQuery(const std::string& columns) {
    return SearchQuery(columns + IncomeFrom, {Settled});
}

struct FilterCaptions {
    const char* number;
    const char* party;
    const char* account; // none: no account box
    const char* dates;
};

QGroupBox* filterFrame(QWidget* window, ListFilters& f, const FilterCaptions& captions,
                       std::function<void()> query) {
    auto* frame = new QGroupBox(QStringLiteral("查询条件"), window);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    FormGrid grid(frame, 3);
    f.number = grid.add(u(captions.number), makeEdit(frame, QStringLiteral("Text3")));
    f.code = grid.add(QStringLiteral("业务单编号"), makeEdit(frame, QStringLiteral("Text4")));
    f.useDates = grid.addUncaptioned(new QCheckBox(u(captions.dates), frame));
    f.useDates->setObjectName(QStringLiteral("Check1"));
    f.useDates->setChecked(true);
    f.party = grid.add(u(captions.party), new TextCombo(frame, QStringLiteral("Combo3")));
    f.handler = grid.add(QStringLiteral("经办人"), new TextCombo(frame, QStringLiteral("Combo1")));
    f.from = grid.add(QStringLiteral("大于"), makeDatePicker(frame, QStringLiteral("DTPicker1")));
    f.from->setDate(f.from->date().addDays(-1));
    f.account = nullptr;
    if (captions.account)
        f.account = grid.add(u(captions.account), new TextCombo(frame, QStringLiteral("Combo2")));
    else
        grid.skip();
    grid.skip();
    f.to = grid.add(QStringLiteral("小于"), makeDatePicker(frame, QStringLiteral("DTPicker2")));
    auto* ok = makeButton(frame, QStringLiteral("Command2"), QStringLiteral("确定"), std::move(query));
    Dialog::makeDefault(ok);
    grid.skip();
    grid.skip();
    grid.addUncaptioned(ok);
    frame->setLayout(grid.layout());
    // The two number boxes keep one of them filled.
    onChange(f.number, [code = f.code](const QString& text) {
        if (!text.isEmpty())
            code->clear();
    });
    onChange(f.code, [number = f.number](const QString& text) {
        if (!text.isEmpty())
            number->clear();
    });
    return frame;
}

QPushButton* disabledPrint(QWidget* parent) {
    auto* print = makeButton(parent, QStringLiteral("hmP"), QStringLiteral("打印"), [] {});
    print->setEnabled(false);
    return print;
}

} // namespace

// ---------------------------------------------------------------- income

IncomeStatistics::IncomeStatistics(QWidget* parent) : Dialog(parent, QStringLiteral("收入统计")) {
    setObjectName(QStringLiteral("frmBuPo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterFrame(this, filters_, {"收款单编号", "往来单位(会员)", nullptr, "收款时间"},
                                  [this] { query(); }));

    auto* groups = new QHBoxLayout;
    auto openGroup = [this](Grouping grouping) {
        const DateTime now = Clock::now();
        GroupedView view(grouping, false,
                         Period::month(QString::number(now.year), QString::number(now.month)), this);
        view.exec();
    };
    groups->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("按会员归类统计"),
                                 [openGroup] { openGroup(Grouping::Member); }));
    groups->addWidget(makeButton(this, QStringLiteral("Command3"), QStringLiteral("按收款类归类统计"),
                                 [openGroup] { openGroup(Grouping::Item); }));
    groups->addWidget(makeButton(this, QStringLiteral("Command6"), QStringLiteral("按经办人归类统计"),
                                 [openGroup] { openGroup(Grouping::Handler); }));
    groups->addWidget(
        makeButton(this, QStringLiteral("Command7"), QStringLiteral("按收款时间归类统计"), [this] {
            ReceiptTimeView view([this] { return filters(); }, this);
            view.exec();
        }));
    groups->addStretch();
    layout->addLayout(groups);

    auto* frame = new QGroupBox(QStringLiteral("收入总明细"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QVBoxLayout(frame);
    out_ = makeStatisticsList(frame, frameLayout, "lstYFByDW", IncomeTitles, "Label10", "Label4",
                              QStringLiteral("收入总额"));
    layout->addWidget(frame);

    // "反结算" on the right button.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mfjs"));
    QAction* reverse = menu->addAction(QStringLiteral("反结算"));
    reverse->setObjectName(QStringLiteral("mnuFJS"));
    connect(reverse, &QAction::triggered, this, [this] { reverseSelected(); });
    out_.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(out_.list, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(out_.list->viewport()->mapToGlobal(at)); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(disabledPrint(this));
    bottom->addWidget(makeButton(this, QStringLiteral("snC"), QStringLiteral("取消"), [this] { leave(); }));
    bottom->addWidget(makeButton(this, QStringLiteral("Command4"), QStringLiteral("导出"), [this] {
        exportWithTotal(this, out_, listExport(QStringLiteral("收入统计表"), IncomeTitles));
    }));
    layout->addLayout(bottom);

    guarded(this, [this] { fillStaff(filters_.handler); });
}

IncomeFilters IncomeStatistics::filters() const {
    return {filters_.handler->text(), filters_.party->text(), filters_.number->text(), filters_.code->text()};
}

void IncomeStatistics::query() {
    SearchQuery query = incomeQuery(IncomeColumns);
    if (filters_.useDates->isChecked())
        query.wholeDays("fksj", filters_.from->date(), filters_.to->date());
    addFilters(query, filters());
    showIncome(this, out_, query.text(), query.values());
}

// Reopens the selected line and takes back its own stock issue, then lists again.
void IncomeStatistics::reverseSelected() {
    const auto id = out_.list->selectedId();
    if (!id)
        return;
    // A line reversed meanwhile (NotSettled) simply leaves the list.
    guarded(this, [&] { money::reverseSettlement(*id); });
    query();
}

// ---------------------------------------------------------------- expense

ExpenseStatistics::ExpenseStatistics(QWidget* parent) : Dialog(parent, QStringLiteral("支出统计")) {
    setObjectName(QStringLiteral("frmCuPo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterFrame(this, filters_, {"付款单编号", "往来单位", "支出帐号", "付款款时间"},
                                  [this] { query(); }));

    const QStringList titles{QStringLiteral("付款单编号"), QStringLiteral("业务编号"),
                             QStringLiteral("往来单位"),   QStringLiteral("金额"),
                             QStringLiteral("支出帐户"),   QStringLiteral("经办人"),
                             QStringLiteral("业务时间"),   QStringLiteral("备注")};
    auto* frame = new QGroupBox(QStringLiteral("支出明细"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QVBoxLayout(frame);
    out_ = makeStatisticsList(frame, frameLayout, "lstYFByDW", titles, "Label10", "Label4",
                              QStringLiteral("支出总额"));
    layout->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(disabledPrint(this));
    bottom->addWidget(leaveButton(this, QStringLiteral("snC")));
    bottom->addWidget(makeButton(this, QStringLiteral("Command4"), QStringLiteral("导出"), [this, titles] {
        exportWithTotal(this, out_, listExport(QStringLiteral("支出统计表"), titles));
    }));
    layout->addLayout(bottom);

    guarded(this, [this] {
        fillStaff(filters_.handler);
        QStringList numbers;
        if (auto accounts = newFacade()->ZHShow())
            for (const auto& a : *accounts)
                numbers << q(a.ZH);
        filters_.account->setItems(numbers);
    });
}

void ExpenseStatistics::query() {
    SearchQuery query("SELECT * FROM yf WHERE yf.status = ?", {Settled});
    if (filters_.useDates->isChecked())
        query.wholeDays("fksj", filters_.from->date(), filters_.to->date());
    query.equal("employee", filters_.handler->text());
    query.equal("wldw", filters_.party->text());
    query.equal("zh", filters_.account->text());
    query.contains("yfbh", filters_.number->text());
    query.contains("bh", filters_.code->text());
    guarded(this, [&] {
        fillList(
            out_,
            [&](const eTavecDBCall::RowSink& row) {
                return newFacade()->ShowZCWNRows(
                    query.text(), query.values(),
                    {&YF::YFBH, &YF::BH, &YF::WLDW, &YF::FK, &YF::ZH, &YF::Employee, &YF::FKSJ, &YF::Descri},
                    row);
            },
            ExpenseColumn::Amount);
    });
}

// ---------------------------------------------------------------- day and month

std::optional<Period> Period::month(const QString& year, const QString& month) {
    const auto y = parseInteger(s(year)), m = parseInteger(s(month));
    if (!y || !m || *y < 1 || *y > 9999 || *m < 1 || *m > 12)
        return std::nullopt;
    const int yearNumber = static_cast<int>(*y), monthNumber = static_cast<int>(*m);
    return Period{QDate(yearNumber, monthNumber, 1),
                  QDate(yearNumber, monthNumber, daysInMonth(yearNumber, monthNumber))};
}

Period Period::day(const QDate& date) {
    return Period{date, date};
}

namespace {
// The day and month windows share everything but the period fields: their
// list is made into `out`.
void periodWindow(Dialog* window, StatisticsList& out, QVBoxLayout* layout, QHBoxLayout* top,
                  const QString& exportTitle, const std::function<void(Grouping)>& openGroup) {
    const std::pair<const char*, Grouping> buttons[] = {
        {"Command1", Grouping::Member}, {"Command3", Grouping::Item}, {"Command6", Grouping::Handler}};
    const QString captions[] = {QStringLiteral("按会员归类统计"), QStringLiteral("按收款类归类统计"),
                                QStringLiteral("按会籍顾问归类统计")};
    for (int i = 0; i < 3; ++i) {
        const Grouping grouping = buttons[i].second;
        top->insertWidget(i, makeButton(window, QString::fromUtf8(buttons[i].first), captions[i],
                                        [openGroup, grouping] { openGroup(grouping); }));
    }
    layout->addLayout(top);
    auto* frame = new QGroupBox(QStringLiteral("收入总明细"), window);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QVBoxLayout(frame);
    QStringList headers = IncomeTitles;
    headers[static_cast<int>(IncomeColumn::Handler)] = QStringLiteral("会籍顾问");
    out = makeStatisticsList(frame, frameLayout, "lstYFByDW", headers, "Label10", "Label4",
                             QStringLiteral("收入总额"));
    out.list->setSortOnHeaderClick(false);
    layout->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(disabledPrint(window));
    bottom->addWidget(
        makeButton(window, QStringLiteral("snC"), QStringLiteral("取消"), [window] { window->leave(); }));
    bottom->addWidget(
        makeButton(window, QStringLiteral("Command4"), QStringLiteral("导出"), [window, &out, exportTitle] {
            exportWithTotal(window, out, listExport(exportTitle, IncomeTitles));
        }));
    layout->addLayout(bottom);
}

void showPeriod(QWidget* window, StatisticsList& out, const Period& period) {
    SearchQuery query = incomeQuery(IncomeColumns);
    query.wholeDays("fksj", period.first, period.last);
    showIncome(window, out, query.text(), query.values());
}
} // namespace

DailyIncome::DailyIncome(QWidget* parent) : Dialog(parent, QStringLiteral("日统计")) {
    setObjectName(QStringLiteral("frmSTJ"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("统计日期"), this));
    day_ = makeDatePicker(this, QStringLiteral("DTPicker1"));
    top->addWidget(day_);
    periodWindow(this, out_, layout, top, QStringLiteral("日收入统计表"), [this](Grouping grouping) {
        GroupedView view(grouping, true, Period::day(day_->date()), this);
        view.exec();
    });
    connect(day_, &QDateEdit::dateChanged, this, [this] { refresh(); });
    refresh();
}

void DailyIncome::refresh() {
    showPeriod(this, out_, Period::day(day_->date()));
}

MonthlyIncome::MonthlyIncome(QWidget* parent) : Dialog(parent, QStringLiteral("月统计")) {
    setObjectName(QStringLiteral("frmYTJ"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    const DateTime now = Clock::now();
    // A year of four figures, a month of two.
    year_ = markDefault(makeEdit(this, QStringLiteral("Text1"), QString::number(now.year), 4));
    month_ = markDefault(makeEdit(this, QStringLiteral("Text2"), QString::number(now.month), 2));
    top->addWidget(year_);
    top->addWidget(new QLabel(QStringLiteral("年"), this));
    top->addWidget(month_);
    top->addWidget(new QLabel(QStringLiteral("统计月份"), this));
    periodWindow(this, out_, layout, top, QStringLiteral("日收入统计表"), [this](Grouping grouping) {
        GroupedView view(grouping, false, Period::month(year_->text(), month_->text()), this);
        view.exec();
    });
    // A year or month that is not one is put back to the current one.
    auto checkMonth = [this] {
        const DateTime current = Clock::now();
        const auto m = numberOf(month_->text());
        if (!m || *m < 1 || *m > 12) {
            putBack(month_, QString::number(current.month)); // refreshes through its own change
            return;
        }
        refresh();
    };
    onChange(year_, [this, checkMonth](const QString& text) {
        if (!isNumeric(text)) {
            putBack(year_, QString::number(Clock::now().year));
            return;
        }
        checkMonth();
    });
    onChange(month_, [checkMonth](const QString&) { checkMonth(); });
    refresh();
}

// A period that makes no date (a fractional month) empties the list and its
// figures quietly.
void MonthlyIncome::refresh() {
    if (auto period = Period::month(year_->text(), month_->text()))
        showPeriod(this, out_, *period);
    else
        fillFigures(out_, [](ListTotal&) { return true; });
}

// ---------------------------------------------------------------- profit

ProfitStatement::ProfitStatement(QWidget* parent) : Dialog(parent, QStringLiteral("经营统计")) {
    setObjectName(QStringLiteral("frmTJ"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    from_ = makeDateTimePicker(this, QStringLiteral("DTPicker1"));
    to_ = makeDateTimePicker(this, QStringLiteral("DTPicker2"));
    from_->setDateTime(to_->dateTime().addDays(-1));
    top->addWidget(new QLabel(QStringLiteral("大于"), this));
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("小于"), this));
    top->addWidget(to_);
    auto* ok = makeButton(this, QStringLiteral("Command2"), QStringLiteral("确定"), [this] { compute(); });
    makeDefault(ok);
    top->addWidget(ok);
    layout->addLayout(top);

    auto* sides = new QHBoxLayout;
    auto side = [this, sides](const char* frameName, const QString& caption) {
        auto* frame = new QGroupBox(caption, this);
        frame->setObjectName(QString::fromUtf8(frameName));
        sides->addWidget(frame);
        return new QVBoxLayout(frame);
    };
    income_ =
        makeStatisticsList(this, side("Frame2", QStringLiteral("收入明细")), "lstYSByDW",
                           {QStringLiteral("收款单编号"), QStringLiteral("金额"), QStringLiteral("业务时间")},
                           "Label10", "Label4", QStringLiteral("收入总额"));
    expense_ =
        makeStatisticsList(this, side("Frame4", QStringLiteral("支出明细")), "lstYFByDW",
                           {QStringLiteral("付款单编号"), QStringLiteral("金额"), QStringLiteral("业务时间")},
                           "Label12", "Label15", QStringLiteral("支出总额"));
    layout->addLayout(sides);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("经营利润"), this));
    profit_ = new QLabel(this);
    profit_->setObjectName(QStringLiteral("Label6"));
    bottom->addWidget(profit_);
    layout->addLayout(bottom);
}

void ProfitStatement::compute() {
    auto bound = [](const QDateTimeEdit* p) {
        const QDateTime t = p->dateTime();
        return DateTime{t.date().year(), t.date().month(),  t.date().day(),
                        t.time().hour(), t.time().minute(), t.time().second()}
            .stored();
    };
    SearchQuery income = incomeQuery("SELECT ysid, ysbh, fk, fksj");
    SearchQuery expense("SELECT * FROM yf WHERE yf.status = ?", {Settled});
    for (SearchQuery* query : {&income, &expense})
        query->between("fksj", db::date(bound(from_)), db::date(bound(to_)));
    guarded(this, [&] {
        auto dbc = newFacade();
        ListTotal profit = fillList(
            income_,
            [&](const eTavecDBCall::RowSink& row) {
                return dbc->ShowSRWNRows(income.text(), income.values(), {&YS::YSBH, &YS::FK, &YS::FKSJ},
                                         row);
            },
            SideColumn::Amount);
        profit.subtract(fillList(
            expense_,
            [&](const eTavecDBCall::RowSink& row) {
                return dbc->ShowZCWNRows(expense.text(), expense.values(), {&YF::YFBH, &YF::FK, &YF::FKSJ},
                                         row);
            },
            SideColumn::Amount));
        profit_->setText(profit.text());
    });
}

// ---------------------------------------------------------------- grouped views

namespace {
struct GroupingText {
    const char* column;
    QString keyTitle;
    QString exportTitle;
    QString monthCaption;
    QString dayCaption;
};

GroupingText groupingText(Grouping grouping) {
    switch (grouping) {
    case Grouping::Handler:
        return {"ys.employee", QStringLiteral("经办人"), QStringLiteral("按经办人归类统计表"),
                QStringLiteral("按经办人归类统计"), QStringLiteral("按会籍顾问统计")};
    case Grouping::Member:
        return {"wldw", QStringLiteral("往来单位"), QStringLiteral("按会员统计收入表"),
                QStringLiteral("按会员统计收入"), QStringLiteral("按会员统计")};
    case Grouping::Item:
    default:
        return {"ys.descri", QStringLiteral("收款类"), QStringLiteral("按收款类归类统计表"),
                QStringLiteral("按收款类归类统计"), QStringLiteral("按收款归类统计")};
    }
}

QString viewName(Grouping grouping, bool daily) {
    const char* base = grouping == Grouping::Handler  ? "frmBuPoE"
                       : grouping == Grouping::Member ? "frmBuPoH"
                                                      : "frmBuPoL";
    return QString::fromUtf8(base) + (daily ? QStringLiteral("1") : QString());
}
} // namespace

GroupedView::GroupedView(QWidget* parent, const QString& caption, const QString& keyTitle,
                         const QString& exportTitle)
    : Dialog(parent, caption, NoCloseBox) {
    auto* layout = new QHBoxLayout(this);
    auto* frame = frame_ = new QGroupBox(QStringLiteral("收入总明细"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = frameLayout_ = new QVBoxLayout(frame);
    out_ = makeStatisticsList(frame, frameLayout, "lstYFByDW", {keyTitle, QStringLiteral("金额")}, "Label10",
                              "Label4", QStringLiteral("收入总额"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = makeButton(frame, QStringLiteral("hmP"), QStringLiteral("打印"), [] {});
    print->hide();
    buttons->addWidget(print);
    buttons->addWidget(leaveButton(this, QStringLiteral("hmC")));
    const ExportSpec spec = groupExport(exportTitle, keyTitle);
    buttons->addWidget(makeButton(frame, QStringLiteral("Command4"), QStringLiteral("导出"),
                                  [this, spec] { exportWithTotal(this, out_, spec); }));
    frameLayout->addLayout(buttons);
    layout->addWidget(frame);
    chart_ = new QChartView(new QChart, this);
    chart_->setObjectName(QStringLiteral("MSChart1"));
    chart_->setMinimumSize(pixels(10215), pixels(8295));
    layout->addWidget(chart_);
    setLeastSizeTwips(15100, 9100);
}

GroupedView::GroupedView(Grouping grouping, bool daily, const std::optional<Period>& period, QWidget* parent)
    : GroupedView(parent, daily ? groupingText(grouping).dayCaption : groupingText(grouping).monthCaption,
                  groupingText(grouping).keyTitle, groupingText(grouping).exportTitle) {
    setObjectName(viewName(grouping, daily));
    const GroupingText text = groupingText(grouping);
    if (!period) // a month that makes no date: nothing to show
        return;
    const std::string column = text.column;
    SearchQuery query = incomeQuery("SELECT " + column + ", " + GroupSums);
    query.wholeDays("fksj", period->first, period->last);
    fillGrouped(query.text() + " GROUP BY " + column + " ORDER BY " + column, query.values(),
                grouping == Grouping::Handler  ? &YS::Employee
                : grouping == Grouping::Member ? &YS::WLDW
                                               : &YS::Descri);
}

namespace {
// The outline of many groups' bars side by side, group i standing from i to
// i + 1, drawn in `columns` columns (no chart is wider than the screen): the
// groups of a column are narrower together than a pixel, which shows their
// lowest and highest figures, so each column's outline goes from the first
// of those two in the groups' order, at its start, to the other at its end.
QList<QPointF> outlineOf(const QList<qreal>& figures, qsizetype columns) {
    QList<QPointF> outline;
    outline.reserve(2 * columns);
    const qsizetype n = figures.size();
    for (qsizetype column = 0; column < columns; ++column) {
        const qsizetype first = column * n / columns;
        const qsizetype end = (column + 1) * n / columns;
        if (first == end)
            continue;
        const auto [low, high] = std::minmax_element(figures.begin() + first, figures.begin() + end);
        const bool rising = low <= high;
        outline << QPointF(qreal(first), rising ? *low : *high) << QPointF(qreal(end), rising ? *high : *low);
    }
    return outline;
}

// The chart of a grouping: one bar per group, named under it, as high as the
// figure its row shows, on a value axis from the lowest (or 0) to the highest
// (or 0). A bar's edge is its own colour: Qt draws a bar narrower than its
// white edge as that edge alone, so a month of many members' bars showed an
// empty chart. Past as many groups as the screen is pixels across no bar can
// be a pixel wide, and Qt would take seconds at tens of thousands of groups
// to lay out bars and names (checking each name against every one before
// it): there the bars are drawn as what they make side by side, one area
// whose outline steps from each group's figure to the next (`outlineOf`), in the bars'
// colour and under their legend, the names left out as they would not fit.
void showBars(QChart* chart, const QStringList& names, const QList<qreal>& figures) {
    chart->removeAllSeries();
    // Removing an axis only gives up the chart's ownership of it.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const QString legend = QStringLiteral("金额");
    const QScreen* screen = QGuiApplication::primaryScreen();
    QAbstractSeries* series = nullptr;
    QAbstractAxis* axisX = nullptr;
    if (!screen || names.size() <= screen->virtualGeometry().width()) {
        auto* set = new QBarSet(legend);
        set->append(figures);
        auto* bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        set->setBorderColor(set->color());
        auto* categories = new QBarCategoryAxis;
        categories->append(names);
        series = bars;
        axisX = categories;
    } else {
        auto* top = new QLineSeries;
        top->replace(outlineOf(figures, screen->virtualGeometry().width()));
        auto* base = new QLineSeries;
        base->append({QPointF(0, 0), QPointF(qreal(figures.size()), 0)});
        auto* area = new QAreaSeries(top, base);
        area->setName(legend);
        chart->addSeries(area);
        area->setBorderColor(area->color());
        auto* places = new QValueAxis;
        places->setRange(0, qreal(figures.size()));
        places->setLabelsVisible(false);
        places->setGridLineVisible(false);
        places->setTickCount(2);
        series = area;
        axisX = places;
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
}
} // namespace

// The list, its figures and the chart: one bar per group, labelled with it,
// as high as the sum of the group's lines it could read.
void GroupedView::fillGrouped(const std::string& sql, const db::Params& params, RecordText YSRecord::*key) {
    std::vector<double> figures;
    guarded(this, [&] {
        figures = fillGroups(out_, [&](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowSRWNRows(sql, params, {key, &YS::FK}, row);
        });
    });
    QStringList categories;
    categories.reserve(out_.list->count());
    for (int i = 0; i < out_.list->count(); ++i)
        categories << out_.list->text(i, GroupColumn::Key);
    showBars(chart_->chart(), categories, QList<qreal>(figures.begin(), figures.end()));
}

// ---------------------------------------------------------------- receipt time

ReceiptTimeView::ReceiptTimeView(std::function<IncomeFilters()> filters, QWidget* parent)
    : GroupedView(parent, QStringLiteral("按收款时间归类统计"), QStringLiteral("收款时间"),
                  QStringLiteral("按收款时间归类统计表")),
      filters_(std::move(filters)) {
    setObjectName(QStringLiteral("frmBuPoD"));
    setLeastSizeTwips(15165, 9135);
    QGroupBox* frame = frame_;
    auto* top = new QHBoxLayout;
    auto* toolbar = new QToolBar(frame);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    const std::pair<QString, void (ReceiptTimeView::*)()> buttons[] = {
        {QStringLiteral("日统计"), &ReceiptTimeView::byDay},
        {QStringLiteral("月统计"), &ReceiptTimeView::byMonth},
        {QStringLiteral("年统计"), &ReceiptTimeView::byYear}};
    for (int i = 0; i < 3; ++i) {
        QAction* action = toolbar->addAction(buttons[i].first);
        action->setObjectName(QStringLiteral("Toolbar1#%1").arg(i + 1));
        const auto load = buttons[i].second;
        connect(action, &QAction::triggered, this, [this, load] { (this->*load)(); });
    }
    top->addWidget(toolbar);
    monthLabel_ = new QLabel(QStringLiteral("输入月份"), frame);
    monthLabel_->setObjectName(QStringLiteral("Label2"));
    month_ = makeEdit(frame, QStringLiteral("Text1"), {}, 2);
    yearLabel_ = new QLabel(QStringLiteral("输入年份"), frame);
    yearLabel_->setObjectName(QStringLiteral("Label3"));
    year_ = makeEdit(frame, QStringLiteral("Text2"), {}, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{monthLabel_, month_, yearLabel_, year_})
        top->addWidget(w);
    frameLayout_->insertLayout(0, top);
    yearLabel_->hide();
    year_->hide();

    // The boxes take their first figures before they answer a change: the
    // window opens on the month's days, each statement run once.
    const DateTime now = Clock::now();
    month_->setText(QString::number(now.month));
    year_->setText(QString::number(now.year));
    markDefault(month_);
    markDefault(year_);
    onChange(month_, [this](const QString& text) {
        const auto m = numberOf(text);
        if (!m || *m < 0 || *m > 12) {
            infoBox(this, QStringLiteral("类型错误"));
            putBack(month_, QStringLiteral("1"));
            return;
        }
        byDay();
    });
    onChange(year_, [this](const QString& text) {
        const DateTime current = Clock::now();
        if (!dateOf(QStringLiteral("%1-%2-%3").arg(text).arg(current.month).arg(current.day))) {
            infoBox(this, QStringLiteral("类型错误"));
            putBack(year_, QString::number(current.year));
            return;
        }
        byMonth();
    });
    byDay();
}

void ReceiptTimeView::group(const char* part, const std::optional<Period>& days) {
    const std::string datePart = std::string("DATEPART('") + part + "', fksj)";
    // A month or a year is a range of payment times, which the index of
    // settled lines by payment time reads alone. Every year at once reads
    // every settled line, so it walks the members and each member's lines
    // (one index range per card) rather than probing a member for every
    // line: about twice as fast over a million lines.
    SearchQuery query("SELECT " + datePart + " AS da, " + GroupSums +
                          (days ? IncomeFrom : IncomeFromMembersFirst),
                      {Settled});
    if (days)
        query.wholeDays("fksj", days->first, days->last);
    addFilters(query, filters_());
    fillGrouped(query.text() + " GROUP BY " + datePart + " ORDER BY " + datePart, query.values(), &YS::FKSJ);
}

namespace {
// The days of `months` months from the first of a month (1-12) of a year. A
// year or month no stored date holds gives days that find nothing: the last
// before the first.
Period paymentDays(int year, int month, int months) {
    if (year < 1000 || year > 9998 || month < 1 || month > 12)
        return {QDate(2000, 1, 2), QDate(2000, 1, 1)};
    const QDate first(year, month, 1);
    return {first, first.addMonths(months).addDays(-1)};
}
} // namespace

// The days of the month in the month box, in the current year.
void ReceiptTimeView::byDay() {
    yearLabel_->hide();
    year_->hide();
    monthLabel_->show();
    month_->show();
    const DateTime now = Clock::now();
    const auto month = numberOf(month_->text()).value_or(now.month);
    group("d", paymentDays(now.year, month == static_cast<int>(month) ? static_cast<int>(month) : 0, 1));
}

void ReceiptTimeView::byMonth() {
    yearLabel_->show();
    year_->show();
    monthLabel_->hide();
    month_->hide();
    const auto year = parseInteger(s(year_->text())).value_or(Clock::now().year);
    group("m", paymentDays(year == static_cast<int>(year) ? static_cast<int>(year) : 0, 1, 12));
}

void ReceiptTimeView::byYear() {
    for (QWidget* w : std::initializer_list<QWidget*>{monthLabel_, month_, yearLabel_, year_})
        w->hide();
    group("yyyy", std::nullopt);
}

namespace {
void registerStatistics() {
    registerDialog<IncomeStatistics>(QStringLiteral("frmBuPo"));
    registerDialog<ExpenseStatistics>(QStringLiteral("frmCuPo"));
    registerDialog<DailyIncome>(QStringLiteral("frmSTJ"));
    registerDialog<MonthlyIncome>(QStringLiteral("frmYTJ"));
    registerDialog<ProfitStatement>(QStringLiteral("frmTJ"));
}
TAVIK_REGISTER(registerStatistics);
} // namespace

} // namespace tavik::ui
