#pragma once

// The checkout, the payment voucher, the money accounts and the income and
// expense statistics. Controls carry their names as object names.

#include "facade/eTavecDBCall.h"
#include "ui/Amounts.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"
#include "ui/ReportList.h"
#include "ui/Texts.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QAction;
class QChartView;
class QGroupBox;
class QVBoxLayout;

namespace tavik::ui {

namespace money {
struct Settlement;
struct Settled;
} // namespace money

// "会员消费": a member's open charge lines, settled in cash or from the card.
class CheckoutWindow : public Dialog {
public:
    explicit CheckoutWindow(QWidget* parent = nullptr);

    // What the line dialogs and the picker use.
    QString card() const;
    void setCard(const QString& card);
    QString handler() const;
    QString discountRate() const;
    // Refills the open lines and their total for the card in the card box,
    // and the card's balance and points with them.
    void showLines();

private:
    // The window's parts, built in this order.
    void addMemberBoxes(QVBoxLayout* layout);
    void addLines(QVBoxLayout* layout);
    void addPaymentBoxes(QVBoxLayout* layout);
    void addButtons(QVBoxLayout* layout);
    void loadPickLists();
    void followMember();
    void followPayment();
    void followWayOfPaying();

    void lookUpMember();
    void showAccount();
    void recomputeTicked();
    void recomputeChange();
    void refuseDefaultPassword();
    void lineToolbar(Button button);

    // The settlement and its steps: each check that fails says so (false).
    void settle();
    bool memberGiven();
    bool gatherTicked(money::Settlement& settlement);
    bool gatherPayment(money::Settlement& settlement);
    bool refused(QWidget* box, const QString& message);
    void showRefusal(const money::Settled& settled);
    void showSettled(const money::Settlement& settlement, const std::string& receipt);

    QLineEdit* receipt_ = nullptr;     // Text1, 收款单编号
    TextCombo* card_ = nullptr;        // Combo4, 会员卡号
    QLineEdit* plate_ = nullptr;       // Text17, 车牌号码
    QLineEdit* memberName_ = nullptr;  // Text19, 会员名称
    QLineEdit* vehicle_ = nullptr;     // Text20, 车辆型号
    QLineEdit* address_ = nullptr;     // Text22, 地址
    QLineEdit* category_ = nullptr;    // Text18, 会员类型
    QLineEdit* phone_ = nullptr;       // Text21, 联系电话
    QLineEdit* balance_ = nullptr;     // Text11, 帐户余额
    QLineEdit* points_ = nullptr;      // Text12, 当前积分
    QLineEdit* discount_ = nullptr;    // Text23, 折扣率
    QLabel* storedPassword_ = nullptr; // Label18, the card's password marker
    ReportList* lines_ = nullptr;      // lstYFByDW, the open charge lines
    QLineEdit* total_ = nullptr;       // Text3, 收款总额
    QLineEdit* amount_ = nullptr;      // Text5, 本次收款金额
    TextCombo* handler_ = nullptr;     // Combo1, 经办人
    QLineEdit* paidAt_ = nullptr;      // Text6, 收款时间
    TextCombo* warehouse_ = nullptr;   // Combo5, 出货仓库
    QRadioButton* byCard_ = nullptr;   // Option1, 帐户付款
    QRadioButton* cash_ = nullptr;     // Option2, 现金方式
    QLineEdit* tendered_ = nullptr;    // Text9, 提交金额
    QLineEdit* change_ = nullptr;      // Text10, 找零
    QLineEdit* password_ = nullptr;    // Text13, 请输入密码
    QLineEdit* reward_ = nullptr;      // Text16, 奖励积分
    QLineEdit* rate_ = nullptr;        // Text24, 1元折合
    QComboBox* account_ = nullptr;     // Combo3, 账号 (hidden)
    QLineEdit* remark_ = nullptr;      // Text7, 备注
    QPushButton* settleButton_ = nullptr;
};

// What the checkout's two line dialogs share: the checkout they add to and
// the amount worked out from quantity, unit price and discount.
class LineDialog : public Dialog {
protected:
    LineDialog(CheckoutWindow& checkout, QWidget* parent, const QString& objectName);
    // The checkout's discount rate, or 1 when it holds none.
    QString checkoutRate() const;
    // 合计金额 = discount x (quantity x unit price), when all three are numbers.
    void recompute();
    // The discount box starts at the checkout's rate; typing anything but a
    // number puts that back, a number recomputes the amount.
    void followDiscount();
    // Adds the line (AddYS2) to the checkout's receipt, says `added` and
    // refills the checkout's lines.
    void addLine(const QString& code, const QString& item, const QString& added);

    CheckoutWindow& checkout_;
    QLineEdit *quantity_ = nullptr, *price_ = nullptr, *discount_ = nullptr, *amount_ = nullptr,
              *remark_ = nullptr;
};

// "新增": one product line for the checkout.
class ProductLineDialog : public LineDialog {
public:
    ProductLineDialog(CheckoutWindow& checkout, QWidget* parent = nullptr);

private:
    void codeChanged();
    void nameLeft();
    void add();

    QLineEdit* code_;
    TextCombo *type_, *name_, *brand_, *series_;
    QLabel *typeId_, *brandId_;
};

// "新增": one priced service line for the checkout.
class ServiceLineDialog : public LineDialog {
public:
    ServiceLineDialog(CheckoutWindow& checkout, QWidget* parent = nullptr);

private:
    void add();

    QComboBox *type_, *name_;
    QLabel* typeId_;
};

// "付款单": settles a counterparty's open payables from one money account.
class PaymentVoucher : public Dialog {
public:
    explicit PaymentVoucher(QWidget* parent = nullptr);

private:
    void showPayables();
    void listClicked();
    void pay();

    QLineEdit* voucher_;       // Text1, 付款单编号
    TextCombo* party_;         // Combo4, 往来单位
    ReportList* list_;         // lstYFByDW, the open payables
    QLineEdit* paid_;          // Text8, 已付金额
    QLineEdit* total_;         // Text3, 付款总额
    QLineEdit* due_;           // Text4, 应付金额
    QLineEdit* payment_;       // Text5, 本次付款金额
    TextCombo* handler_;       // Combo1, 经办人
    TextCombo* accountName_;   // Combo2, 支出账户
    TextCombo* accountNumber_; // Combo3, 账号
    QLabel* balance_;          // Label10, the account's balance (hidden)
    QLineEdit* paidAt_;        // Text6, 付款时间
    QLineEdit* remark_;        // Text7, 备注
    QPushButton* payButton_;
};

// "帐务管理" and its add and modify dialogs.
class AccountsWindow : public Dialog {
public:
    explicit AccountsWindow(QWidget* parent = nullptr);
    void showAccounts();
    ReportList* list() const { return list_; }

private:
    ReportList* list_;
};

class AccountDialog : public Dialog {
public:
    // Adds an account, or modifies the one the accounts window has selected.
    AccountDialog(AccountsWindow& accounts, bool modify, QWidget* parent = nullptr);

private:
    void save();

    AccountsWindow& accounts_;
    bool modify_;
    Id id_ = 0;
    QLineEdit *name_, *number_, *balance_, *remark_;
};

// The filters of the income list that the receipt-time view applies.
struct IncomeFilters {
    QString handler, card, receipt, code;
};

// A list of the statistics windows with its count and total labels.
struct StatisticsList {
    ReportList* list = nullptr;
    QLabel* count = nullptr;
    QLabel* total = nullptr;
    ListTotal sum; // what `total` shows, which the export writes
};

// "收入统计" and "支出统计".
// The filters of the income and expense lists, in their frame "查询条件".
struct ListFilters {
    QLineEdit* number = nullptr;   // Text3: part of the receipt (income) or voucher (expense) number
    QLineEdit* code = nullptr;     // Text4: part of the line's number; one of the two stays filled
    TextCombo* party = nullptr;    // Combo3: the member's card (income) or the counterparty (expense)
    TextCombo* handler = nullptr;  // Combo1
    TextCombo* account = nullptr;  // Combo2: the account paid from (expense only)
    QCheckBox* useDates = nullptr; // Check1: the date bounds switched on
    QDateEdit* from = nullptr;     // DTPicker1: yesterday at first
    QDateEdit* to = nullptr;       // DTPicker2: today at first
};

class IncomeStatistics : public Dialog {
public:
    explicit IncomeStatistics(QWidget* parent = nullptr);
    IncomeFilters filters() const;
    void query();
    void reverseSelected();

private:
    ListFilters filters_;
    StatisticsList out_;
};

class ExpenseStatistics : public Dialog {
public:
    explicit ExpenseStatistics(QWidget* parent = nullptr);
    void query();

private:
    ListFilters filters_;
    StatisticsList out_;
};

// "日统计" and "月统计".
class DailyIncome : public Dialog {
public:
    explicit DailyIncome(QWidget* parent = nullptr);
    void refresh();

private:
    QDateEdit* day_;
    StatisticsList out_;
};

class MonthlyIncome : public Dialog {
public:
    explicit MonthlyIncome(QWidget* parent = nullptr);
    void refresh();

private:
    QLineEdit *year_, *month_;
    StatisticsList out_;
};

// "经营统计": income beside expense and the difference.
class ProfitStatement : public Dialog {
public:
    explicit ProfitStatement(QWidget* parent = nullptr);
    void compute();

private:
    QDateTimeEdit *from_, *to_;
    StatisticsList income_, expense_;
    QLabel* profit_;
};

// The grouped income views: by handler, member card or charge item, over a
// month or a day.
enum class Grouping { Handler, Member, Item };
struct Period {
    QDate first, last; // whole days, both included
    static std::optional<Period> month(const QString& year, const QString& month);
    static Period day(const QDate& day);
};

class GroupedView : public Dialog {
public:
    GroupedView(Grouping grouping, bool daily, const std::optional<Period>& period,
                QWidget* parent = nullptr);

protected:
    GroupedView(QWidget* parent, const QString& caption, const QString& keyTitle, const QString& exportTitle);
    // Runs a grouped query whose rows carry the group in the property `key`,
    // its lines' sum as "we" (unrounded_sum) and the lines it could not read
    // as "un" (unread_lines).
    void fillGrouped(const std::string& sql, const db::Params& params, RecordText YSRecord::*key);

    QGroupBox* frame_;         // Frame2, the list and its buttons
    QVBoxLayout* frameLayout_; // the frame's layout, for a view's own fields above the list
    QChartView* chart_;        // MSChart1
    StatisticsList out_;
};

// "按收款时间归类统计": income per day of a month, per month of a year or per year.
class ReceiptTimeView : public GroupedView {
public:
    ReceiptTimeView(std::function<IncomeFilters()> filters, QWidget* parent = nullptr);
    void byDay();
    void byMonth();
    void byYear();

private:
    // Sums income by a part of the payment time, over the days given (every
    // day when none).
    void group(const char* part, const std::optional<Period>& days);

    std::function<IncomeFilters()> filters_;
    QLineEdit *month_, *year_;
    QLabel *monthLabel_, *yearLabel_;
};

} // namespace tavik::ui
