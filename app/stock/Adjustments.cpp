// Stock adjustments: the main window's list (Toolbar34 over lstKCTZ), the
// entry window (frmDQKCTZ), the modify window (frmDQKCTZUpdate) and the
// audit (frmDQKCSH).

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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace tavik::ui::stock {

namespace {

const QStringList Categories{QStringLiteral("盘盈盘亏"), QStringLiteral("坏件销毁")};

void removeAdjustment(MainWindow& main, ListFrame& frame) {
    if (const auto id = frame.list()->selectedId())
        return removeDocument(&main, Document::Adjustment, *id);
    infoBox(&main, QStringLiteral("内容为空"));
    main.refresh(QStringLiteral("ShowTZ"));
}

void adjustmentToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    switch (button) {
    case Button::Add: {
        AdjustmentWindow window(&main);
        window.exec();
        return;
    }
    case Button::Search: {
        AdjustmentSearchWindow window(&main);
        window.exec();
        return;
    }
    case Button::Modify:
        if (id && !refusedAsAudited(&main, Document::Adjustment, *id)) {
            AdjustmentWindow window(&main, *id);
            window.exec();
        }
        return;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("库存调整单表");
        spec.columnTitles = {QStringLiteral("库存调整单编号"),
                             QStringLiteral("调整类别"),
                             QStringLiteral("制订时间"),
                             QStringLiteral("经办人"),
                             QStringLiteral("仓库"),
                             QStringLiteral("状态"),
                             QStringLiteral("备注")};
        return exportListToExcel(&main, *frame.list(), spec);
    }
    case Button::Audit:
    case Button::UndoAudit:
        if (id) {
            AdjustmentAuditWindow window(&main, *id);
            window.exec();
        }
        return;
    case Button::Delete:
        return removeAdjustment(main, frame);
    default:
        return; // 查看 does nothing
    }
}

void registerAdjustments() {
    registerRefresher(QStringLiteral("ShowTZ"),
                      [](MainWindow&, ListFrame& frame) { fillAdjustments(frame, newFacade()->ShowKCTZ()); });
    registerToolbarHandler(QStringLiteral("Toolbar34"), adjustmentToolbar);
    registerWindow(QStringLiteral("frmDQKCTZ"), [](QWidget* parent) {
        AdjustmentWindow window(parent);
        window.exec();
    });
}

} // namespace

TAVIK_REGISTER(registerAdjustments);

void fillAdjustments(ListFrame& frame, const Records<KCTZRecord>& adjustments) {
    frame.fill(adjustments, [](const KCTZRecord& a) {
        return QStringList{text(a.BH), text(a.LX),     text(a.TZSJ),  text(a.Employee),
                           text(a.CK), text(a.Status), text(a.Descri)};
    });
}

// --- entry and modify window ---

AdjustmentWindow::AdjustmentWindow(QWidget* parent, std::optional<Id> id)
    : LinesWindow(parent, Document::Adjustment, id ? QStringLiteral("修改") : QStringLiteral("库存调整"), id,
                  QStringLiteral("调整内容信息表")) {
    setObjectName(id ? QStringLiteral("frmDQKCTZUpdate") : QStringLiteral("frmDQKCTZ"));
    FormGrid grid(this, 2);
    number_ = grid.add(QStringLiteral("库存调整单编号"), makeEdit(this, QStringLiteral("Text2"), {}, 30));
    if (id)
        status_ = grid.add(QStringLiteral("状态"), makeShown(this, QStringLiteral("Text1")));
    else
        grid.skip();
    category_ = grid.add(QStringLiteral("调整类别"), makeCombo(this, QStringLiteral("Combo2"), Categories));
    warehouse_ = grid.add(QStringLiteral("仓库"), makeCombo(this, QStringLiteral("Combo3")));
    date_ = grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    handler_ =
        grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1"), {}, {}, id.has_value()));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text8"), {}, 100));
    setHeaderBoxes({number_, category_, warehouse_, date_, handler_, remark_});
    grid.addWide(linesFrame(QStringLiteral("调整内容信息")));
    grid.addWide(buttonRow([this] { save(); }));
    setLayout(grid.layout());

    if (id_) {
        // The number is the adjustment's, and its lines carry it: it stays.
        number_->setEnabled(false);
        guarded(this, [this] { load(); });
        showLines();
    } else {
        lines_->setDoubleClickHandler([this] { openLine(selectedLine()); });
        guarded(this, [this] {
            setComboItems(handler_, staffNames());
            setComboItems(warehouse_, warehouseNames());
            number_->setText(documentNumber(numbers::Adjustment));
        });
    }
}

void AdjustmentWindow::load() {
    const auto found = newFacade()->ShowKCTZByID(*id_);
    if (!found || found->empty())
        return;
    const KCTZRecord& adjustment = found->front();
    handler_->setEditText(text(adjustment.Employee));
    number_->setText(text(adjustment.BH));
    status_->setText(text(adjustment.Status));
    remark_->setText(text(adjustment.Descri));
    category_->setEditText(text(adjustment.LX));
    warehouse_->setEditText(text(adjustment.CK));
    setPicker(date_, text(adjustment.TZSJ));
}

QString AdjustmentWindow::warehouse() const {
    return warehouse_->currentText();
}

std::optional<AdjustmentHeader> AdjustmentWindow::pendingHeader() const {
    if (isHeaderStored())
        return std::nullopt;
    return AdjustmentHeader{s(category_->currentText()), s(warehouse_->currentText()), s(pickerText(date_)),
                            s(handler_->currentText()), s(remark_->text())};
}

// The modify window works on its lines whatever its header holds.
bool AdjustmentWindow::headerFilled() {
    return id_ || checked();
}

bool AdjustmentWindow::checked() {
    return allFilled(this, {{number_, QStringLiteral("库存调整单编号不能为空")},
                            {category_, QStringLiteral("调整类别不能为空")},
                            {warehouse_, QStringLiteral("仓库不能为空")},
                            {handler_, QStringLiteral("经办人不能为空")}});
}

Money AdjustmentWindow::fillLines() {
    return showAdjustmentLines(lines_, number());
}

void AdjustmentWindow::openLine(std::optional<Id> line) {
    const char* name =
        line ? (id_ ? "frmDQKCTZNRUpdate1" : "frmDQKCTZNRUpdate") : (id_ ? "frmDQKCTZNR1" : "frmDQKCTZNR");
    AdjustmentLineDialog dialog(*this, QString::fromLatin1(name), line);
    dialog.exec();
}

void AdjustmentWindow::deleteLine(Id line) {
    newFacade()->DeleteTZNRByID(line);
}

void AdjustmentWindow::save() {
    if (!checked())
        return;
    if (id_)
        return saveChange(this, Document::Adjustment, *id_, [this](eTavecDBCall& dbc) {
            dbc.ModifyKCTZ(*id_, s(number_->text()), s(category_->currentText()),
                           s(warehouse_->currentText()), s(pickerText(date_)), s(handler_->currentText()),
                           s(remark_->text()));
        });
    // A header already stored with the first line is not stored again.
    if (const auto header = pendingHeader()) {
        if (!guarded(this, [&] {
                newFacade()->KCTZ(s(number_->text()), header->category, header->warehouse, header->date,
                                  header->handler, header->remark);
            }))
            return;
        headerStored();
    }
    MainWindow::refreshIfOpen(QStringLiteral("ShowTZ"));
    ok_->setEnabled(false);
}

// --- audit ---

AdjustmentAuditWindow::AdjustmentAuditWindow(QWidget* parent, Id id)
    : Dialog(parent, QStringLiteral("审核")) {
    setObjectName(QStringLiteral("frmDQKCSH"));
    FormGrid grid(this, 2);
    auto* number = grid.add(QStringLiteral("库存调整单编号"), makeShown(this, QStringLiteral("Text2")));
    auto* status = grid.add(QStringLiteral("状态"), makeShown(this, QStringLiteral("Text1")));
    auto* category = grid.add(QStringLiteral("调整类别"), makeCombo(this, QStringLiteral("Combo2")));
    auto* warehouse = grid.add(QStringLiteral("仓库"), makeCombo(this, QStringLiteral("Combo3")));
    auto* date = grid.add(QStringLiteral("制订时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    auto* handler = grid.add(QStringLiteral("经办人"), makeCombo(this, QStringLiteral("Combo1")));
    auto* remark = grid.add(QStringLiteral("备注"), makeShown(this, QStringLiteral("Text8")));
    for (QWidget* box : std::initializer_list<QWidget*>{category, warehouse, date, handler})
        box->setEnabled(false);
    auto* lines = makeLineList(this);
    QLabel* total = nullptr;
    grid.addWide(linesFrame(this, QStringLiteral("调整内容信息"), nullptr, lines, &total));
    grid.addWide(auditRow(this, Document::Adjustment, id, QStringLiteral("Command4"),
                          QStringLiteral("Command1"), &audit_, &undo_));
    setLayout(grid.layout());
    guarded(this, [&] {
        const auto found = newFacade()->ShowKCTZByID(id);
        if (!found || found->empty())
            return;
        const KCTZRecord& adjustment = found->front();
        handler->setEditText(text(adjustment.Employee));
        number->setText(text(adjustment.BH));
        status->setText(text(adjustment.Status));
        remark->setText(text(adjustment.Descri));
        category->setEditText(text(adjustment.LX));
        warehouse->setEditText(text(adjustment.CK));
        setPicker(date, text(adjustment.TZSJ));
        offerByStatus(status->text(), audit_, undo_);
        total->setText(amountText(showAdjustmentLines(lines, number->text())));
    });
}

} // namespace tavik::ui::stock
