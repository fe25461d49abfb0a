// Exchanging card points for goods, its undo and the printed receipt.

#include "core/Clock.h"
#include "main/Registry.h"
#include "members/Exchange.h"
#include "members/MemberWindows.h"
#include "ui/Controls.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/NewFiles.h"
#include "ui/ReportList.h"
#include "ui/Settings.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

namespace {
// The shared beginning of two messages; undo() and ExchangeDialog::record() each append their own
// ending.
const QString NoAccount = QStringLiteral("该会员卡没有帐户,");
// The exchanges' columns (lstMR) and the exchangeable goods' (lstDealer), in
// the order of their titles.
enum class ExchangeColumn { Code, Name, Quantity, PointsUsed, PointsLeft, ExchangedAt };
// Cells are read back by these positions, so the values given to addRow() have to keep the same
// order. ExchangeDialog::pick() takes the code, name and price in points from here, and
// paintReceipt() reads the exchange list through ExchangeColumn in the same way.
enum class GoodsColumn { Code, Name, Stock, Points, Remark };
} // namespace

// Builds the window around its card box: a change there, or Return in it, looks up the member, the
// exchanges and the current points. ExchangeDialog and undo() change the stored data and then call
// the reload methods, so what is shown comes from the database rather than from sums kept in the
// window.
PointsExchangeWindow::PointsExchangeWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("积分兑换"), NoCloseBox) {
    setObjectName(QStringLiteral("frmJFXFAdd1"));
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text1")));
    category_ = grid.add(QStringLiteral("会员类型"), makeEdit(this, QStringLiteral("Text2")));
    points_ = grid.add(QStringLiteral("当前积分"), makeShown(this, QStringLiteral("Text3")));
    plate_ = grid.add(QStringLiteral("车牌号码"), makeShown(this, QStringLiteral("Text4")));
    name_ = grid.add(QStringLiteral("会员名称"), makeShown(this, QStringLiteral("Text5")));
    vehicle_ = grid.add(QStringLiteral("车辆品牌"), makeEdit(this, QStringLiteral("Text8")));
    contact_ = grid.add(QStringLiteral("联系人"), makeEdit(this, QStringLiteral("Text13")));
    phone_ = grid.add(QStringLiteral("联系电话"), makeEdit(this, QStringLiteral("Text14")));
    layout->addLayout(grid.layout());

    auto* frame = new QGroupBox(QStringLiteral("积分兑换记录"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* bar = makeToolbar(frame, QStringLiteral("Toolbar19"),
                            {Button::Add, Button::Search, Button::View, Button::Modify, Button::Export,
                             Button::Print, Button::Delete},
                            [this](Button button) {
                                if (button == Button::Add) {
                                    // The name box is filled only by showMember(), so an empty one
                                    // means that no member was found for the card. This is the
                                    // check that keeps an exchange from being started without a
                                    // member.
                                    if (name_->text().isEmpty()) {
                                        infoBox(this, QStringLiteral("会员不能为空"));
                                        return;
                                    }
                                    ExchangeDialog dialog(this);
                                    dialog.exec();
                                } else if (button == Button::Delete) {
                                    undo();
                                }
                            });
    frameLayout->addWidget(bar);
    list_ = new ReportList(frame, QStringLiteral("lstMR"));
    list_->setColumns(
        columnsOf({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("兑换数量"),
                   QStringLiteral("使用积分"), QStringLiteral("剩余积分"), QStringLiteral("兑换时间")}));
    frameLayout->addWidget(list_);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("使用积分"), frame));
    usedTotal_ = new QLabel(QStringLiteral("0"), frame);
    usedTotal_->setObjectName(QStringLiteral("Label9"));
    totals->addWidget(usedTotal_);
    totals->addWidget(new QLabel(QStringLiteral("剩余积分"), frame));
    leftTotal_ = new QLabel(QStringLiteral("0"), frame);
    leftTotal_->setObjectName(QStringLiteral("Label10"));
    totals->addWidget(leftTotal_);
    frameLayout->addLayout(totals);
    layout->addWidget(frame);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"), [this] {
        // Three separate jobs, as the front desk hands out three copies.
        for (int copy = 0; copy < 3; ++copy)
            if (const auto failure = printReceipt()) {
                infoBox(this, failure->isEmpty() ? QStringLiteral("小票打印失败")
                                                 : QStringLiteral("小票打印失败：") + *failure);
                return;
            }
    }));
    row->addWidget(leaveButton(this, QStringLiteral("Command2")));
    layout->addLayout(row);

    // The three reads share one guarded() call, so a failure in one skips those after it.
    // showMember() does not touch the points box; reloadPoints() sets it.
    const auto lookUp = [this] {
        guarded(this, [this] {
            showMember(card());
            showExchanges(card());
            reloadPoints();
        });
    };
    onChange(card_, [lookUp](const QString&) { lookUp(); });
    onReturn(card_, lookUp);
    // The card comes from the checkout window's card box.
    QString fromCheckout;
    if (parent) {
        // The calling window may have the box as a combo box or as a plain line edit, so both
        // types are tried under the same name. Without a parent, or without such a box, the card
        // stays empty.
        if (auto* combo = parent->findChild<QComboBox*>(QStringLiteral("Combo4")))
            fromCheckout = combo->currentText();
        else if (auto* edit = parent->findChild<QLineEdit*>(QStringLiteral("Combo4")))
            fromCheckout = edit->text();
    }
    // Set last, after the hooks on the card box are in place and all the boxes exist, so that the
    // card handed over can start the lookup.
    card_->setText(fromCheckout);
}

QString PointsExchangeWindow::card() const {
    return card_->text().trimmed();
}
// An empty box, as reloadPoints() leaves it for a card without stored points, counts as 0.
double PointsExchangeWindow::currentPoints() const {
    return numberOf(points_->text()).value_or(0);
}

void PointsExchangeWindow::reloadPoints() {
    const auto points = members::storedPoints(s(card()));
    points_->setText(points ? numberText(*points) : QString());
}

void PointsExchangeWindow::showMember(const QString& card) {
    // Emptied first so that a card without a member does not keep showing the previous one. The
    // cleared name also makes the Add button refuse.
    for (QLineEdit* box : {category_, plate_, name_, vehicle_, contact_, phone_})
        box->clear();
    if (auto found = newFacade()->ShowCustomersFWByNumber(s(card)))
        for (const auto& m : *found) {
            category_->setText(q(m.CType));
            plate_->setText(q(m.SerialNumber));
            name_->setText(q(m.CustomerName));
            vehicle_->setText(q(m.VehicleName));
            contact_->setText(q(m.LXR));
            phone_->setText(q(m.Phone));
        }
}

// Refills the list for the card, passing today's date from Clock to the query, and adds up the
// totals below it. beginFill() and endFill() bracket the refill, also when nothing is found.
void PointsExchangeWindow::showExchanges(const QString& card) {
    float used = 0, left = 0;
    list_->beginFill();
    if (auto found = newFacade()->ShowJFXFByNB(s(card), Clock::today().stored()))
        for (const auto& x : *found) {
            // The row's key is the record's ID, which undo() later gets back from selectedId().
            // The cells follow the order of ExchangeColumn.
            list_->addRow(toKey(q(x.ID)), {q(x.BH), q(x.MC), q(x.JF), q(x.JF1), q(x.JF2), q(x.DateOn)});
            used += members::singleOf(q(x.JF1)).value_or(0);
            left += members::singleOf(q(x.JF2)).value_or(0);
        }
    list_->endFill();
    usedTotal_->setText(members::singleText(used));
    leftTotal_->setText(members::singleText(left));
}

// Deletes the selected exchange after a confirmation and returns its points to the card. With
// nothing selected it only says so and reloads the list.
void PointsExchangeWindow::undo() {
    const auto id = list_->selectedId();
    if (!id) {
        infoBox(this, QStringLiteral("内容为空"));
        guarded(this, [this] { showExchanges(card()); });
        return;
    }
    if (!confirmDelete(this))
        return;
    auto outcome = members::UndoOutcome::Undone;
    // The points the stored row records go back onto its card as it stands now.
    if (guarded(this, [&] { outcome = members::undoExchange(*id); })) {
        if (outcome == members::UndoOutcome::Gone)
            infoBox(this, QStringLiteral("该兑换记录已不存在"));
        else if (outcome == members::UndoOutcome::NoAccount)
            infoBox(this, NoAccount + QStringLiteral("删除未能成功."));
    }
    // Runs after every outcome, failures included, so a record that was already gone disappears
    // from the list and the points box shows the stored balance.
    guarded(this, [this] {
        reloadPoints();
        showExchanges(card());
    });
}

// Makes one copy per call, on the default printer if there is one and otherwise as a PDF file.
// Both ways draw through paintReceipt(), so a change to the layout there applies to both.
std::optional<QString> PointsExchangeWindow::printReceipt() {
    const QString title = QStringLiteral("积分兑换小票");
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    if (!installed.isNull()) {
        QPrinter printer(QPrinter::HighResolution);
        // Puts the origin at the paper's corner instead of the printable area's, which the
        // millimetre positions in paintReceipt() count on.
        printer.setFullPage(true);
        printer.setDocName(title);
        printer.setPrinterName(installed.printerName());
        // Empty text, unlike nullopt, means a failure without a stated reason; the print button
        // tells the two apart.
        return paintReceipt(printer) ? std::nullopt : std::optional<QString>(QString());
    }
    // No printer here: each job becomes a new PDF file in the print folder,
    // written as every file the program writes (NewFiles.h).
    // "2010-05-27 09:05:03" makes "20100527-090503".
    QString stamp = QString::fromStdString(Clock::now().stored());
    // The order matters: the date's hyphens go first, and only then does the blank become the
    // hyphen between date and time. The other way round, that hyphen would be removed as well.
    stamp.remove(u'-').remove(u':').replace(u' ', u'-');
    // Copies made within the same second share the stamp, so the number n in the name is what can
    // keep their files apart.
    const FileOutcome written = writeNewFile(
        printFolder(), [&](int n) { return QStringLiteral("receipt-%1-%2.pdf").arg(stamp).arg(n); },
        pdfContent(title, [this](QPagedPaintDevice& pdf) { return paintReceipt(pdf); }));
    return written ? std::nullopt : std::optional<QString>(written.failure);
}

bool PointsExchangeWindow::paintReceipt(QPagedPaintDevice& pages) {
    const QString clubName = readSetting(SystemSetup, ClubName);
    const QString clubPhone = readSetting(SystemSetup, ClubPhone);
    const QString greeting = readSetting(SystemSetup, ReceiptGreeting);
    QPainter painter;
    if (!painter.begin(&pages))
        return false;
    // Positions are millimetres from the paper's top left corner.
    const double perMm = pages.logicalDpiY() / 25.4;
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    // Measured for the target device, so the height and ascent are in its dots and fit the scaling
    // by perMm.
    const QFontMetricsF metrics(font, &pages);
    const double lineMm = metrics.height() / perMm;
    double currentY = 0;
    // Draws one line whose top is at y. drawText() takes the baseline, hence the added ascent.
    // currentY then holds the bottom of this line, which lets the lines after the list be placed
    // relative to it, whatever the number of rows.
    auto print = [&](double x, double y, const QString& line) {
        painter.drawText(QPointF(x * perMm, y * perMm + metrics.ascent()), line);
        currentY = y + lineMm;
    };
    const QString dashes = QStringLiteral("-");
    print(5, 3, clubName);
    print(2, 7, dashes.repeated(48));
    print(5, 10, QStringLiteral("会员卡号:") + card_->text());
    print(35, 10, category_->text());
    print(5, 15, QStringLiteral("会员姓名:") + name_->text());
    print(5, 20, QStringLiteral("联系电话:") + phone_->text());
    print(5, 26, QStringLiteral("车牌号:") + plate_->text());
    print(35, 26, QStringLiteral("车型:") + vehicle_->text());
    print(1, 37, QStringLiteral("商品编号  商品名称    数量  使用积分 "));
    print(1, 41, dashes.repeated(49));
    long total = 0;
    for (int i = 0; i < list_->count(); ++i) {
        const QString used = list_->text(i, ExchangeColumn::PointsUsed);
        // Rows stand 3 mm apart from 45 mm on, so the third one starts at 51 mm.
        print(1, 45 + 3 * i,
              QString(11, u' ') + list_->text(i, ExchangeColumn::Name) + QString(8, u' ') +
                  list_->text(i, ExchangeColumn::Quantity) + QString(5, u' ') + used);
        // Each row is rounded to a whole number before it is added, halves away from zero: 10.4
        // and 10.4 make 20, and 12.5 counts as 13.
        total += std::lround(numberOf(used).value_or(0));
    }
    // Starts 2 mm below the last line drawn, which is the last exchange or, with an empty list,
    // the dashes under the column titles. From here on each position depends on the call before
    // it, so the order of these lines is part of the layout.
    print(1, currentY + 2, dashes.repeated(50));
    print(30, currentY, QStringLiteral("消费积分   ") + QString::number(total));
    print(1, currentY + 2,
          QStringLiteral("收银:") + currentOperator() + QStringLiteral("   ") + dateText(Clock::now()));
    print(1, currentY + 2, QStringLiteral("联系电话:  ") + clubPhone);
    print(1, currentY + 2, QStringLiteral("此票为消费开票凭证请保留好小票！"));
    print(1, currentY + 2, greeting);
    return painter.end();
}

// Lists the goods and records exchanges for the card of the owner window. Double-clicking a row
// picks the goods, a changed quantity recalculates the points, and OK stores the exchange through
// record().
ExchangeDialog::ExchangeDialog(PointsExchangeWindow* owner)
    : Dialog(owner, QStringLiteral("新增"), NoCloseBox), owner_(owner) {
    setObjectName(QStringLiteral("frmXFJFAdd1"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("可供兑换商品"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    goods_ = new ReportList(frame, QStringLiteral("lstDealer"));
    goods_->setColumns(
        columnsOf({QStringLiteral("编号"), QStringLiteral("商品名称"), QStringLiteral("库存数量"),
                   QStringLiteral("兑换积分"), QStringLiteral("备注")}));
    goods_->setDoubleClickHandler([this] { pick(); });
    frameLayout->addWidget(goods_);
    layout->addWidget(frame);
    FormGrid grid(this, 2);
    code_ = grid.add(QStringLiteral("商品编号"), makeShown(this, QStringLiteral("Text1")));
    name_ = grid.add(QStringLiteral("商品名称"), makeShown(this, QStringLiteral("Text2")));
    quantity_ = grid.add(QStringLiteral("数量"),
                         markDefault(makeEdit(this, QStringLiteral("Text3"), QStringLiteral("1"))));
    used_ =
        grid.add(QStringLiteral("使用积分"), makeShown(this, QStringLiteral("Text6"), QStringLiteral("0")));
    left_ =
        grid.add(QStringLiteral("剩余积分"), makeShown(this, QStringLiteral("Text7"), QStringLiteral("0")));
    date_ = grid.add(QStringLiteral("兑换日期"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    grid.addWide(okLeaveRow(this, [this] { record(); }));
    layout->addLayout(grid.layout());

    onChange(quantity_, [this](const QString& typed) {
        // Text that is not a number is answered with a message and replaced by 1, without going on
        // to the calculation.
        if (!isNumeric(typed)) {
            infoBox(this, QStringLiteral("类型错误"));
            putBack(quantity_, QStringLiteral("1"));
            return;
        }
        recount();
    });
    guarded(this, [this] {
        goods_->beginFill();
        if (auto found = newFacade()->ShowSPDH())
            for (const auto& g : *found)
                goods_->addRow(toKey(q(g.ID)), {q(g.BH), q(g.MC), q(g.SL), q(g.JF), q(g.Descri)});
        goods_->endFill();
    });
}

// The code, the name and perPiece_ are set together here and nowhere else, so they belong to the
// same goods. The price is kept because later changes of the quantity need it without reading the
// list again.
void ExchangeDialog::pick() {
    const int row = goods_->selectedRow();
    if (row < 0)
        return;
    code_->setText(goods_->text(row, GoodsColumn::Code));
    name_->setText(goods_->text(row, GoodsColumn::Name));
    perPiece_ = numberOf(goods_->text(row, GoodsColumn::Points)).value_or(0);
    recount();
}

// Works out the preview only: 50 points a piece and a quantity of 3 use 150, leaving 850 of 1000.
// Without picked goods, or with an unreadable quantity, nothing is used. record() does its own
// multiplication and does not read these boxes.
void ExchangeDialog::recount() {
    const double used = code_->text().isEmpty() ? 0 : perPiece_ * numberOf(quantity_->text()).value_or(0);
    used_->setText(numberText(used));
    left_->setText(numberText(owner_->currentPoints() - used));
}

// Stores the exchange and, on success, brings the owner window and the preview up to date. Each
// refusal returns before entriesStored(), leaving the dialog as it was so the entry can be
// corrected.
void ExchangeDialog::record() {
    const auto quantity = numberOf(quantity_->text());
    // Whole pieces only: 3 passes, 0 fails the lower limit, and 2.5 fails because its floor is 2.
    // The change hook accepts any number, so this has to be checked here.
    if (!quantity || *quantity < 1 || *quantity != std::floor(*quantity))
        return refuse(this, QStringLiteral("兑换数量应为不小于1的整数"), quantity_);
    const double used = perPiece_ * *quantity;
    const QString card = owner_->card();
    auto outcome = members::ExchangeOutcome::Exchanged;
    if (!guarded(this, [&] {
            // The named fields have to stay in the order in which the struct declares them; C++
            // does not accept designated initializers in another order.
            outcome = members::exchangePoints({.card = s(card),
                                               .date = s(pickerText(date_)),
                                               .code = s(code_->text()),
                                               .name = s(name_->text()),
                                               .quantity = *quantity,
                                               .used = used});
        }))
        return;
    // Whether the points suffice is answered by exchangePoints(), not by the remainder shown in
    // the dialog. Only Exchanged gets past the switch.
    switch (outcome) {
    case members::ExchangeOutcome::NoAccount:
        infoBox(this, NoAccount + QStringLiteral("兑换未能成功."));
        return;
    case members::ExchangeOutcome::PointsShort:
        infoBox(this, QStringLiteral("剩余积分不足"));
        return;
    case members::ExchangeOutcome::NoGoods:
        infoBox(this, QStringLiteral("商品编号不能为空"));
        return;
    case members::ExchangeOutcome::Exchanged:
        break;
    }
    entriesStored();
    guarded(this, [&] {
        owner_->reloadPoints();
        owner_->showExchanges(card);
    });
    // Has to follow reloadPoints(), since the remainder is taken from the owner's points box.
    // After 150 of 1000 points were used, the box holds 850 and the preview for the same goods
    // again shows 700.
    recount();
}

namespace {
void registerPointsExchange() {
    registerDialog<PointsExchangeWindow>(QStringLiteral("frmJFXFAdd1"));
}
} // namespace
TAVIK_REGISTER(registerPointsExchange);

} // namespace tavik::ui
