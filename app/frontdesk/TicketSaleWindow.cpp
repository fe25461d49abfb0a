// Walk-in tickets paid in cash: one ticket, or a run of tickets at one price.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

namespace {
const QString Zero = QStringLiteral("0.00");
const QString DefaultRemark = QStringLiteral("散客售票");
const QString TypeError = QStringLiteral("类型错误");
// Less received than the sale comes to.
const QString WrongInput = QStringLiteral("输入错误");
// More tickets than this in one sale is a typing slip.
constexpr double MostTickets = 100000;

// A typed amount as money, read as its text spells it; a box that holds
// none reads as 0 (its change handler has put "0" back already).
Money moneyIn(const QLineEdit* box) {
    // Both checks fall back to zero: a text that is no number stops here, and one that numberOf
    // takes but Money::parse does not is caught by value_or below. The change and due boxes can
    // therefore be worked out at any moment of typing.
    if (!numberOf(box->text()))
        return Money();
    return Money::parse(s(box->text())).value_or(Money());
}

// A text box that answers a text that is no number with "类型错误" and
// `reset`, and otherwise runs `recompute`.
void checkWhileTyping(QWidget* window, QLineEdit* box, const QString& reset,
                      std::function<void()> recompute) {
    // The handler outlives this call, so everything it needs is captured by value, including the
    // reset text and the recompute function.
    onChange(box, [window, box, reset, recompute](const QString& text) {
        if (!isNumeric(text)) {
            infoBox(window, QStringLiteral("类型错误"));
            putBack(box, reset);
            return;
        }
        // An empty std::function is allowed here and skipped; calling one would throw
        // std::bad_function_call.
        if (recompute)
            recompute();
    });
}

// An amount the sale can take: a number of whole fen, not negative.
std::optional<Money> saleAmount(const QLineEdit* box) {
    auto amount = amountOf(box->text());
    // The amount is tested for presence before it is dereferenced, so the order of these
    // conditions matters. Zero passes: a ticket at 0.00 can be sold.
    if (!isNumeric(box->text()) || !amount || *amount < Money())
        return std::nullopt;
    return amount;
}
} // namespace

// Builds both tabs first and attaches the change handlers last, because each handler reads other
// boxes than its own: price_ and received_ together give change_, while unitPrice_ and count_ give
// due_, which with runReceived_ gives runChange_.
TicketSaleWindow::TicketSaleWindow(QWidget* parent) : Dialog(parent, QStringLiteral("散客售票")) {
    setObjectName(QStringLiteral("frmSKSP"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(tabs);

    auto* single = new QWidget(tabs);
    FormGrid one(single, 1);
    ticket_ = one.add(QStringLiteral("门票编号"), makeEdit(single, QStringLiteral("Text1")));
    price_ = one.add(QStringLiteral("单价"), makeAmount(single, QStringLiteral("Text2"), Zero));
    remark_ = one.add(QStringLiteral("备注"), makeEdit(single, QStringLiteral("Text3"), DefaultRemark));
    received_ = one.add(QStringLiteral("收款"), makeAmount(single, QStringLiteral("Text4"), Zero));
    change_ = one.add(QStringLiteral("找零"), makeAmount(single, QStringLiteral("Text5"), Zero));
    // Filled by singleChange for the clerk to read; sellOne works from the price and the amount
    // received and does not read it back.
    change_->setEnabled(false);
    auto* sellOneRow = new QHBoxLayout;
    sellOneRow->addStretch();
    sellOneRow->addWidget(
        makeButton(single, QStringLiteral("Command1"), QStringLiteral("销售"), [this] { sellOne(); }));
    one.addWide(sellOneRow);
    single->setLayout(one.layout());
    tabs->addTab(single, QStringLiteral("单张销售"));

    auto* run = new QWidget(tabs);
    FormGrid many(run, 1);
    firstTicket_ = many.add(QStringLiteral("门票编号"), makeEdit(run, QStringLiteral("Text10")));
    // A run starts at 2 tickets. The same "2" is what the count goes back to after a text that is
    // no number and after a sale, so the three places have to agree.
    count_ = many.add(QStringLiteral("连续张数"),
                      markDefault(makeAmount(run, QStringLiteral("Text12"), QStringLiteral("2"))));
    unitPrice_ = many.add(QStringLiteral("单价"), makeAmount(run, QStringLiteral("Text6"), Zero));
    runRemark_ = many.add(QStringLiteral("备注"), makeEdit(run, QStringLiteral("Text7"), DefaultRemark));
    due_ = many.add(QStringLiteral("应收"), makeAmount(run, QStringLiteral("Text11"), Zero));
    due_->setEnabled(false);
    runReceived_ = many.add(QStringLiteral("收款"), makeAmount(run, QStringLiteral("Text8"), Zero));
    runChange_ = many.add(QStringLiteral("找零"), makeAmount(run, QStringLiteral("Text9"), Zero));
    runChange_->setEnabled(false);
    auto* sellRunRow = new QHBoxLayout;
    sellRunRow->addStretch();
    sellRunRow->addWidget(
        makeButton(run, QStringLiteral("Command2"), QStringLiteral("销售"), [this] { sellRun(); }));
    many.addWide(sellRunRow);
    run->setLayout(many.layout());
    tabs->addTab(run, QStringLiteral("多张销售"));

    setLeastSizeTwips(4500, 4200);

    // Each box gets its own reset text and the step that depends on it. A change of unit price or
    // count goes through runDue, which writes due_, and the handler on due_ then brings the change
    // up to date.
    checkWhileTyping(this, price_, QStringLiteral("0"), [this] { singleChange(); });
    checkWhileTyping(this, received_, QStringLiteral("0"), [this] { singleChange(); });
    checkWhileTyping(this, unitPrice_, QStringLiteral("0"), [this] { runDue(); });
    checkWhileTyping(this, count_, QStringLiteral("2"), [this] { runDue(); });
    checkWhileTyping(this, runReceived_, QStringLiteral("0"), [this] { runChange(); });
    // The change follows the amount due as well as the amount received.
    onChange(due_, [this](const QString&) { runChange(); });
    ticket_->setFocus();
}

// Received less price. With a price of 30.00 and nothing received yet the result is minus 30.00,
// so a negative change is normal while the clerk is still typing; sellOne is where too little
// money is refused.
void TicketSaleWindow::singleChange() {
    change_->setText(amountText(moneyIn(received_) - moneyIn(price_)));
}

// Unit price times count: 12.50 for 3 tickets comes to 37.50. A count that is no number counts as
// 0. Fractions and negative counts are not stopped here but in sellRun, so the amount shown may be
// an interim one.
void TicketSaleWindow::runDue() {
    const auto count = numberOf(count_->text());
    due_->setText(amountText(moneyIn(unitPrice_).times(count ? *count : 0)));
}

// Reads the due amount from its box, so runDue has to write that box first. With 37.50 due and
// 50.00 received the change is 12.50.
void TicketSaleWindow::runChange() {
    runChange_->setText(amountText(moneyIn(runReceived_) - moneyIn(due_)));
}

// Checks the boxes from top to bottom and stops at the first one that fails, leaving all entries
// as typed. Nothing is stored until every check has passed.
void TicketSaleWindow::sellOne() {
    if (!numberAtSave(this, ticket_))
        return;
    const auto price = saleAmount(price_);
    if (!price)
        return refuse(this, TypeError, price_);
    const auto received = saleAmount(received_);
    if (!received)
        return refuse(this, TypeError, received_);
    // Equal amounts pass, which is the customer paying the exact price with no change.
    if (*received < *price)
        return refuse(this, WrongInput, received_);
    // A single ticket is stored as a run of one, so the unit price and the amount due are the same
    // figure.
    const frontdesk::TicketSale sale{.firstTicket = ticket_->text(),
                                     .count = 1,
                                     .unitPrice = *price,
                                     .due = *price,
                                     .received = *received,
                                     .remark = remark_->text(),
                                     .operatorName = currentOperator()};
    // When the sale fails the boxes are left alone, so the clerk can try again without typing
    // everything anew.
    if (!guarded(this, [&] { frontdesk::sellTickets(sale); }))
        return;
    entriesStored();
    // The remark box is not reset, so a remark typed for this sale stays for the next one.
    ticket_->clear();
    price_->setText(Zero);
    received_->setText(Zero);
    change_->setText(Zero);
}

void TicketSaleWindow::sellRun() {
    if (!numberAtSave(this, firstTicket_))
        return;
    // A run is a whole number of tickets, at least one.
    const auto count = numberOf(count_->text());
    // The presence test comes first because the others dereference the count. A count of 2.5
    // differs from its floor of 2 and is refused, as is NaN, which equals nothing; 1 and 100000
    // are the smallest and largest accepted. These bounds also keep the later cast to int exact.
    if (!count || *count != std::floor(*count) || *count < 1 || *count > MostTickets)
        return refuse(this, TypeError, count_);
    const auto price = saleAmount(unitPrice_);
    if (!price)
        return refuse(this, TypeError, unitPrice_);
    // The run sells for the 应收 shown, which the clerk may have changed.
    const auto due = saleAmount(due_);
    if (!due)
        return refuse(this, TypeError, due_);
    const auto received = saleAmount(runReceived_);
    if (!received)
        return refuse(this, TypeError, runReceived_);
    const frontdesk::TicketSale sale{.firstTicket = firstTicket_->text(),
                                     .count = static_cast<int>(*count),
                                     .unitPrice = *price,
                                     .due = *due,
                                     .received = *received,
                                     .remark = runRemark_->text(),
                                     .operatorName = currentOperator()};
    // The sale is built before this check because it is asked for its own change. A change of
    // exactly zero is accepted.
    if (sale.change() < Money())
        return refuse(this, WrongInput, runReceived_);
    if (!guarded(this, [&] { frontdesk::sellTickets(sale); }))
        return;
    entriesStored();
    // The due and change boxes are not written here: they are derived from the count, the price
    // and the amount received through runDue and runChange.
    firstTicket_->clear();
    count_->setText(QStringLiteral("2"));
    unitPrice_->setText(Zero);
    runReceived_->setText(Zero);
}

namespace {
void registerTicketSale() {
    // The dialog is registered under the same name that the constructor sets as its object name;
    // keep the two equal.
    registerDialog<TicketSaleWindow>(QStringLiteral("frmSKSP"));
}
} // namespace
TAVIK_REGISTER(registerTicketSale);

} // namespace tavik::ui
