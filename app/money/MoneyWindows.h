#pragma once

// The checkout, the payment voucher, the money accounts and the income and
// expense statistics. Controls carry their names as object names.

#include "money/MoneyCommon.h"
#include "ui/Dialog.h"
#include "ui/ReportList.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QAction;

namespace tavik::ui {

// "会员消费": a member's open charge lines, settled in cash or from the card.
class CheckoutWindow : public Dialog {
public:
    explicit CheckoutWindow(QWidget* parent = nullptr);

    // What the line dialogs and the picker use.
    QString receiptNumber() const;
    QString card() const;
    void setCard(const QString& card);
    QString handler() const;
    QString discountRate() const;
    // Refills the open lines and their total for the card in the card box.
    void showLines();

private:
    void lookUpMember();
    void recomputeTicked();
    void recomputeChange();
    void refuseDefaultPassword();
    void lineToolbar(int position);
    void settle();
    QLineEdit* edit(const char* name) const;

    TextCombo* card_ = nullptr;
    TextCombo* handler_ = nullptr;
    TextCombo* warehouse_ = nullptr;
    QComboBox* account_ = nullptr;
    CheckList* lines_ = nullptr;
    QLabel* storedPassword_ = nullptr;
    QRadioButton* byCard_ = nullptr;
    QRadioButton* cash_ = nullptr;
    QPushButton* settleButton_ = nullptr;
};

// "新增": one product line for the checkout.
class ProductLineDialog : public Dialog {
public:
    ProductLineDialog(CheckoutWindow& checkout, QWidget* parent = nullptr);

private:
    void codeChanged();
    void nameLeft();
    void recompute();
    void add();
    QString checkoutRate() const;

    CheckoutWindow& checkout_;
    QLineEdit *code_, *quantity_, *price_, *discount_, *amount_, *remark_;
    TextCombo *type_, *name_, *brand_, *series_;
    QLabel *typeId_, *brandId_;
};

// "新增": one priced service line for the checkout.
class ServiceLineDialog : public Dialog {
public:
    ServiceLineDialog(CheckoutWindow& checkout, QWidget* parent = nullptr);

private:
    void recompute();
    void add();
    QString checkoutRate() const;

    CheckoutWindow& checkout_;
    QComboBox *type_, *name_;
    QLineEdit *price_, *quantity_, *discount_, *amount_, *remark_;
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
    QLineEdit* edit(const char* name) const;

    TextCombo *party_, *handler_, *accountName_, *accountNumber_;
    CheckList* list_;
    QLabel* balance_;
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
};

// "收入统计" and "支出统计".
class IncomeStatistics : public Dialog {
public:
    explicit IncomeStatistics(QWidget* parent = nullptr);
    IncomeFilters filters() const;
    void query();
    void reverseSelected();

private:
    QLineEdit *receipt_, *code_;
    TextCombo *card_, *handler_;
    QCheckBox* useDates_;
    QDateEdit *from_, *to_;
    StatisticsList out_;
};

class ExpenseStatistics : public Dialog {
public:
    explicit ExpenseStatistics(QWidget* parent = nullptr);
    void query();

private:
    QLineEdit *voucher_, *code_;
    TextCombo *party_, *handler_, *account_;
    QCheckBox* useDates_;
    QDateEdit *from_, *to_;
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
    QString from, to; // "2012-3-01 0:00:00", "2012-3-31 23:59:59"
    static std::optional<Period> month(const QString& year, const QString& month);
    static Period day(const QDate& day);
};

class GroupedView : public Dialog {
public:
    GroupedView(Grouping grouping, bool daily, const std::optional<Period>& period, QWidget* parent = nullptr);

protected:
    GroupedView(QWidget* parent, const QString& caption, const QString& keyTitle, const QString& exportTitle);
    // Runs a grouped query whose rows carry the group in `keyOf` and the sum as "we".
    void fillGrouped(const std::string& sql, const db::Params& params,
                     const std::function<QString(const YSRecord&)>& keyOf);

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
    void group(const char* part, const std::string& condition, db::Params params);

    std::function<IncomeFilters()> filters_;
    QLineEdit *month_, *year_;
    QLabel *monthLabel_, *yearLabel_;
};

} // namespace tavik::ui
