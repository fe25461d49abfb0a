// Transfers: the main window's list (Toolbar38 over lstZKD), the entry
// window (frmZKD), the modify window (frmZKDUpdate) and the audit (frmZKDSH).

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/DocumentNumbers.h"
#include "ui/ExcelExport.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"

#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavik::ui::stock {

namespace {

void refreshTransfers(MainWindow&, ListFrame& frame) {
    frame.fill(newFacade()->ShowZKD(), [](const ZKDRecord& t) {
        return QStringList{text(t.BH),     text(t.CKC),      text(t.CKR),   text(t.DateOn),
                           text(t.Status), text(t.Employee), text(t.Descri)};
    });
}

void transferToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    if ((button == Button::Modify || button == Button::Audit || button == Button::UndoAudit) && !id)
        return infoBox(&main, QStringLiteral("内容为空"));
    switch (button) {
    case Button::Add: {
        TransferWindow window(&main);
        window.exec();
        return;
    }
    case Button::Modify:
        if (!refusedAsAudited(&main, Document::Transfer, *id)) {
            TransferWindow window(&main, *id);
            window.exec();
        }
        return;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("转库单表");
        spec.columnTitles = {QStringLiteral("转库单编号"), QStringLiteral("转出仓库"),
                             QStringLiteral("转入仓库"),   QStringLiteral("时间"),
                             QStringLiteral("状态"),       QStringLiteral("经办人"),
                             QStringLiteral("备注")};
        return exportListToExcel(&main, *frame.list(), spec);
    }
    case Button::Audit:
    case Button::UndoAudit: {
        TransferAuditWindow window(&main, *id);
        window.exec();
        return;
    }
    case Button::Delete:
        if (id)
            return removeDocument(&main, Document::Transfer, *id);
        return main.refresh(QStringLiteral("ZKDShow"));
    default:
        return; // 查询 and 查看 do nothing
    }
}

void registerTransfers() {
    registerRefresher(QStringLiteral("ZKDShow"), refreshTransfers);
    registerToolbarHandler(QStringLiteral("Toolbar38"), transferToolbar);
}

// The boxes of a transfer header, as the entry, modify and audit windows lay them out.
struct TransferBoxes {
    QLineEdit *number, *remark;
    QComboBox *from, *to, *handler;
    QDateEdit* date;

    void build(Dialog* window, FormGrid& grid, bool pickHandler) {
        number = grid.add(QStringLiteral("转库单编号"), makeEdit(window, QStringLiteral("Text2"), {}, 30));
        grid.skip();
        from = grid.add(QStringLiteral("转出仓库"), makeCombo(window, QStringLiteral("Combo2")));
        to = grid.add(QStringLiteral("转入仓库"), makeCombo(window, QStringLiteral("Combo3")));
        handler = grid.add(QStringLiteral("经办人"),
                           makeCombo(window, QStringLiteral("Combo1"), {}, {}, !pickHandler));
        date = grid.add(QStringLiteral("制订时间"), makeDatePicker(window, QStringLiteral("DTPicker1")));
        remark = grid.add(QStringLiteral("备注"), makeEdit(window, QStringLiteral("Text8"), {}, 100));
    }
    void show(const ZKDRecord& t) {
        handler->setEditText(text(t.Employee));
        number->setText(text(t.BH));
        to->setEditText(text(t.CKR));
        remark->setText(text(t.Descri));
        from->setEditText(text(t.CKC));
        setPicker(date, text(t.DateOn));
    }
};

} // namespace

TAVIK_REGISTER(registerTransfers);

// --- entry and modify window ---

TransferWindow::TransferWindow(QWidget* parent, std::optional<Id> id)
    : LinesWindow(parent, Document::Transfer, id ? QStringLiteral("修改") : QStringLiteral("转库单"), id,
                  QStringLiteral("转库单信息表")) {
    setObjectName(id ? QStringLiteral("frmZKDUpdate") : QStringLiteral("frmZKD"));
    FormGrid grid(this, 2);
    TransferBoxes boxes{};
    boxes.build(this, grid, !id);
    number_ = boxes.number;
    remark_ = boxes.remark;
    from_ = boxes.from;
    to_ = boxes.to;
    handler_ = boxes.handler;
    date_ = boxes.date;
    setHeaderBoxes({number_, from_, to_, handler_, date_, remark_});
    QWidget* frame = linesFrame(QStringLiteral("转库单内容信息"));
    frame->setObjectName(QStringLiteral("Frame13"));
    grid.addWide(frame);
    grid.addWide(buttonRow([this] { save(); }));
    setLayout(grid.layout());

    guarded(this, [this] {
        const QStringList warehouses = warehouseNames();
        setComboItems(from_, warehouses);
        setComboItems(to_, warehouses);
        setComboItems(handler_, staffNames());
    });
    if (id_) {
        // The number is the transfer's; its lines stay with it.
        number_->setEnabled(false);
        guarded(this, [this] { load(); });
        showLines();
    } else {
        lines_->setDoubleClickHandler([this] { openLine(selectedLine()); });
        guarded(this, [this] { number_->setText(documentNumber(numbers::Transfer)); });
    }
}

void TransferWindow::load() {
    const auto found = newFacade()->ShowZKDByID(*id_);
    if (!found || found->empty())
        return;
    TransferBoxes{number_, remark_, from_, to_, handler_, date_}.show(found->front());
}

QString TransferWindow::outWarehouse() const {
    return from_->currentText();
}

void TransferWindow::lineStored() {
    number_->setEnabled(false);
}

bool TransferWindow::headerFilled() {
    return allFilled(this, {{number_, QStringLiteral("转库单编号不能为空")},
                            {from_, QStringLiteral("转出仓库不能为空")},
                            {to_, QStringLiteral("转入仓库不能为空")},
                            {handler_, QStringLiteral("经办人不能为空")}});
}

Money TransferWindow::fillLines() {
    return showTransferLines(lines_, number());
}

void TransferWindow::openLine(std::optional<Id> line) {
    const char* name =
        line ? (id_ ? "frmZKNRUpdate1" : "frmZKNRUpdate") : (id_ ? "frmZKNRAdd1" : "frmZKNRAdd");
    TransferLineDialog dialog(*this, QString::fromLatin1(name), line);
    dialog.exec();
}

void TransferWindow::deleteLine(Id line) {
    newFacade()->DeleteZKDNR(line);
}

void TransferWindow::save() {
    if (id_) {
        // The number cannot change here, so it is not checked.
        if (!allFilled(this, {{from_, QStringLiteral("转出仓库不能为空")},
                              {to_, QStringLiteral("转入仓库不能为空")},
                              {handler_, QStringLiteral("经办人不能为空")}}))
            return;
        return saveChange(this, Document::Transfer, *id_, [this](eTavecDBCall& dbc) {
            dbc.ModifyZKD(*id_, s(from_->currentText()), s(to_->currentText()), s(pickerText(date_)),
                          s(handler_->currentText()), s(remark_->text()));
        });
    }
    if (!headerFilled())
        return;
    if (guarded(this, [this] {
            newFacade()->ZKD(s(number_->text()), s(from_->currentText()), s(to_->currentText()),
                             s(pickerText(date_)), s(handler_->currentText()), s(remark_->text()));
        })) {
        MainWindow::refreshIfOpen(QStringLiteral("ZKDShow"));
        ok_->setEnabled(false);
        headerStored();
    }
}

// --- audit ---

TransferAuditWindow::TransferAuditWindow(QWidget* parent, Id id) : Dialog(parent, QStringLiteral("审核")) {
    setObjectName(QStringLiteral("frmZKDSH"));
    FormGrid grid(this, 2);
    TransferBoxes boxes{};
    boxes.build(this, grid, false);
    auto* status = grid.add(QStringLiteral("状态"), makeShown(this, QStringLiteral("Text1")));
    for (QWidget* box : std::initializer_list<QWidget*>{boxes.number, boxes.remark, boxes.from, boxes.to,
                                                        boxes.handler, boxes.date})
        box->setEnabled(false);
    auto* lines = makeLineList(this);
    QLabel* total = nullptr;
    grid.addWide(linesFrame(this, QStringLiteral("转库单内容信息"), nullptr, lines, &total));
    grid.addWide(auditRow(this, Document::Transfer, id, QStringLiteral("Command1"),
                          QStringLiteral("Command3"), &audit_, &undo_));
    setLayout(grid.layout());
    guarded(this, [&] {
        const auto found = newFacade()->ShowZKDByID(id);
        if (!found || found->empty())
            return;
        boxes.show(found->front());
        status->setText(text(found->front().Status));
        offerByStatus(status->text(), audit_, undo_);
        total->setText(amountText(showTransferLines(lines, boxes.number->text())));
    });
}

} // namespace tavik::ui::stock
