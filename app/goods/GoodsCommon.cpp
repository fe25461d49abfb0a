#include "goods/GoodsCommon.h"

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui::goods {

// ---------------------------------------------------------------- header

void HeaderBoxes::build(QWidget* owner, FormGrid& grid, const QString& numberCaption,
                        const QString& warehouseCaption, bool withStatus, bool pickHandler) {
    number = grid.add(numberCaption, makeEdit(owner, QStringLiteral("Text2"), {}, 30));
    supplier = grid.add(QStringLiteral("供货方"), makeCombo(owner, QStringLiteral("Combo2")));
    warehouse = grid.add(warehouseCaption, makeCombo(owner, QStringLiteral("Combo3")));
    handler =
        grid.add(QStringLiteral("经办人"), makeCombo(owner, QStringLiteral("Combo1"), {}, {}, !pickHandler));
    date = grid.add(QStringLiteral("制订时间"), makeDatePicker(owner, QStringLiteral("DTPicker1")));
    if (withStatus)
        status = grid.add(QStringLiteral("状态"), makeEdit(owner, QStringLiteral("Text1"), {}, 100));
    remark = grid.add(QStringLiteral("备注"), makeEdit(owner, QStringLiteral("Text8"), {}, 100));
}

void HeaderBoxes::fillLists() {
    fillSuppliers(supplier);
    setComboItems(warehouse, warehouseNames());
    fillStaff(handler);
}

void HeaderBoxes::showValues(const QString& numberText, const QString& supplierText,
                             const QString& warehouseText, const QString& handlerText,
                             const QString& dateText, const QString& statusText, const QString& remarkText) {
    number->setText(numberText);
    supplier->setEditText(supplierText);
    warehouse->setEditText(warehouseText);
    handler->setEditText(handlerText);
    setPicker(date, dateText);
    if (status)
        status->setText(statusText);
    remark->setText(remarkText);
}

DocumentHeader HeaderBoxes::values() const {
    return {.number = s(number->text()),
            .supplier = s(supplier->currentText()),
            .warehouse = s(warehouse->currentText()),
            .date = s(pickerText(date)),
            .handler = s(handler->currentText()),
            .remark = s(remark->text())};
}

bool HeaderBoxes::accepted(QWidget* window, const QString& numberMessage,
                           const QString& warehouseMessage) const {
    return allFilled(window, {{number, numberMessage},
                              {supplier, QStringLiteral("供货方名称不能为空")},
                              {warehouse, warehouseMessage},
                              {handler, QStringLiteral("经办人不能为空")}});
}

void HeaderBoxes::setReadOnly() {
    for (QLineEdit* box : {number, status, remark})
        if (box)
            box->setReadOnly(true);
    for (QWidget* box : std::initializer_list<QWidget*>{supplier, warehouse, handler, date})
        box->setEnabled(false);
}

// ---------------------------------------------------------------- lines

void buildLines(LinesFrame& lines, QWidget* owner, const QString& caption, const QList<ListColumn>& columns,
                const Buttons& toolbarButtons, std::function<void(Button)> clicked,
                const QString& totalCaptionName) {
    QToolBar* toolbar = nullptr;
    if (!toolbarButtons.isEmpty())
        toolbar = makeToolbar(owner, QStringLiteral("Toolbar13"), toolbarButtons, std::move(clicked));
    auto* list = new ReportList(owner, QStringLiteral("lstCGNR"));
    list->setColumns(columns);
    lines.build(owner, caption, list, toolbar, totalCaptionName);
    lines.frame->setObjectName(QStringLiteral("Frame13"));
}

namespace {
QList<ListColumn> columnsOf(std::initializer_list<std::pair<const char*, int>> columns) {
    QList<ListColumn> result;
    for (const auto& [title, width] : columns)
        result.push_back({QString::fromUtf8(title), width});
    return result;
}
} // namespace

QList<ListColumn> orderLineColumns() {
    return columnsOf({{"产品类型", 1040},
                      {"产品名称", 1040},
                      {"品牌", 1000},
                      {"系列", 1040},
                      {"颜色", 1040},
                      {"计划数量", 1040},
                      {"计划单价", 1040},
                      {"计划金额", 1040},
                      {"实际数量", 1040},
                      {"实际单价", 1040},
                      {"实际金额", 1040},
                      {"备注", 1440}});
}

QStringList orderLineTexts(const DDNRRecord& l) {
    return {q(l.LX),   q(l.MC),       q(l.PP),   q(l.XL),   q(l.Color),    q(l.JHSL),
            q(l.JHDJ), q(l.JHSumFee), q(l.SJSL), q(l.SJDJ), q(l.sJSumFee), q(l.Descri)};
}

QList<ListColumn> returnLineColumns() {
    QList<ListColumn> columns = orderLineColumns();
    columns.removeAt(4); // a return line has no colour
    return columns;
}

QStringList returnLineTexts(const THNRRecord& l) {
    return {q(l.LX), q(l.MC), q(l.PP), q(l.XL), q(l.JHSL), q(l.JHDJ), q(l.JHSumFee), {}, {}, {}, {}};
}

QList<ListColumn> retailLineColumns() {
    return columnsOf({{"产品类型", 1040},
                      {"产品名称", 1040},
                      {"品牌", 1000},
                      {"系列", 1040},
                      {"颜色", 1040},
                      {"数量", 1040},
                      {"单价", 1040},
                      {"金额", 1040},
                      {"备注", 1440}});
}

QStringList retailLineTexts(const LSNRRecord& l) {
    return {q(l.LX), q(l.MC), q(l.PP), q(l.XL), q(l.IMEI), q(l.JHSL), q(l.JHDJ), q(l.JHSumFee), {}};
}

// ---------------------------------------------------------------- main lists

void deleteSelected(MainWindow& main, ListFrame& frame, Refresh refresher, const QString& emptyMessage,
                    const std::function<bool(Id)>& remove) {
    const auto id = frame.list()->selectedId();
    if (!id) {
        infoBox(&main, emptyMessage);
        main.refresh(refresher);
        return;
    }
    if (!confirmDelete(&main))
        return;
    bool removed = false;
    if (!guarded(&main, [&] { removed = remove(*id); }))
        return;
    if (!removed)
        infoBox(&main, QStringLiteral("该记录已不存在"));
    main.refresh(refresher);
}

void recordListToolbar(MainWindow& main, ListFrame& frame, Button button, const RecordListSpec& spec) {
    const auto selected = frame.list()->selectedId();
    const QString empty = QStringLiteral("内容为空");
    switch (button) {
    case Button::Add:
        spec.open(&main, std::nullopt);
        break;
    case Button::View:
    case Button::Modify:
        if (selected)
            spec.open(&main, selected);
        else
            infoBox(&main, empty);
        break;
    case Button::Export: {
        ExportSpec exportSpec;
        exportSpec.title = spec.exportTitle;
        exportSpec.columnTitles = spec.exportTitles;
        exportListToExcel(&main, *frame.list(), exportSpec);
        break;
    }
    case Button::Print:
        if (!selected)
            infoBox(&main, empty);
        break;
    case Button::Delete:
        deleteSelected(main, frame, spec.refresher, spec.emptyDelete,
                       [&spec](Id id) { return spec.remove(id) > 0; });
        break;
    default:
        break;
    }
}

void documentListToolbar(MainWindow& main, ListFrame& frame, Button button, const DocumentListSpec& spec) {
    auto open = [&](DocumentAction action) {
        if (const auto selected = frame.list()->selectedId())
            spec.open(main, *selected, action);
    };
    switch (button) {
    case Button::Add:
        spec.add(main);
        break;
    case Button::Search:
        spec.search(main);
        break;
    case Button::View:
        open(DocumentAction::View);
        break;
    case Button::Modify:
        open(DocumentAction::Modify);
        break;
    case Button::Export: {
        ExportSpec exportSpec;
        exportSpec.title = spec.exportTitle;
        exportSpec.columnTitles = frame.list()->columnTitles();
        if (!spec.firstExportTitle.isEmpty())
            exportSpec.columnTitles[0] = spec.firstExportTitle;
        exportListToExcel(&main, *frame.list(), exportSpec);
        break;
    }
    case Button::Audit:
    case Button::UndoAudit:
        open(DocumentAction::Audit);
        break;
    case Button::Delete:
        deleteSelected(main, frame, spec.refresher, QStringLiteral("内容为空"), spec.remove);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- messages

bool statusMoved(QWidget* window, const StatusOutcome& outcome, bool audit) {
    switch (outcome.change) {
    case StatusChange::Done:
        return true;
    case StatusChange::Missing:
        infoBox(window, QStringLiteral("该单据已不存在，状态没有改变"));
        break;
    case StatusChange::Completed:
        infoBox(window, QStringLiteral("该订单已经完成，状态不能改变"));
        break;
    case StatusChange::NotInState:
        infoBox(window, audit ? QStringLiteral("该单据不是未审核状态，不能审核")
                              : QStringLiteral("该单据不是已审核状态，不能撤销"));
        break;
    }
    return false;
}

std::pair<QPushButton*, QPushButton*> addStatusButtons(QWidget* window, QHBoxLayout* row, DocumentKind kind,
                                                       Id document, QLineEdit* statusBox, Refresh refresher,
                                                       const QString& auditName, const QString& undoName) {
    auto* audit = makeButton(window, auditName, QStringLiteral("审核"), [] {});
    auto* undo = makeButton(window, undoName, QStringLiteral("撤销"), [] {});
    for (QPushButton* button : {audit, undo}) {
        const bool auditing = button == audit;
        QObject::connect(button, &QPushButton::clicked, window, [=] {
            StatusOutcome outcome{};
            if (!guarded(window, [&] { outcome = changeStatus(kind, document, auditing); }))
                return;
            if (!outcome.status.empty())
                statusBox->setText(q(outcome.status));
            if (!statusMoved(window, outcome, auditing))
                return;
            MainWindow::refreshIfOpen(refresher);
            button->setEnabled(false);
        });
        row->addWidget(button);
    }
    return {audit, undo};
}

void closeAfterSave(Dialog* dialog, Rows changed, const QString& goneMessage, Refresh refresher) {
    if (changed == 0)
        infoBox(dialog, goneMessage);
    MainWindow::refreshIfOpen(refresher);
    dialog->accept();
}

} // namespace tavik::ui::goods
