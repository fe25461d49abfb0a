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
#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui::stock {

namespace {

// The list's columns, whole and after a search.
const std::initializer_list<RecordText KCTZRecord::*> AdjustmentColumns = {
    &KCTZRecord::BH, &KCTZRecord::LX,     &KCTZRecord::TZSJ,  &KCTZRecord::Employee,
    &KCTZRecord::CK, &KCTZRecord::Status, &KCTZRecord::Descri};

const QStringList Categories{QStringLiteral("盘盈盘亏"), QStringLiteral("坏件销毁")};

void removeAdjustment(MainWindow& main, ListFrame& frame) {
    if (const auto id = frame.list()->selectedId())
        return removeDocument(&main, Document::Adjustment, *id);
    infoBox(&main, QStringLiteral("内容为空"));
    main.refresh(Refresh::ShowTZ);
}

void adjustmentToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    switch (button) {
    case Button::Add:
        return enterDocument(&main, adjustmentForm());
    case Button::Search: {
        AdjustmentSearchWindow window(&main);
        window.exec();
        return;
    }
    case Button::Modify:
        if (id)
            modifyDocument(&main, adjustmentForm(), *id);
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
        if (id)
            auditDocument(&main, adjustmentForm(), *id);
        return;
    case Button::Delete:
        return removeAdjustment(main, frame);
    default:
        return; // 查看 does nothing
    }
}

void registerAdjustments() {
    registerRefresher(Refresh::ShowTZ, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowKCTZRows(AdjustmentColumns, row);
        });
    });
    registerToolbarHandler(QStringLiteral("Toolbar34"), adjustmentToolbar);
    registerWindow(QStringLiteral("frmDQKCTZ"),
                   [](QWidget* parent) { enterDocument(parent, adjustmentForm()); });
}

LinesHeader headerOf(const KCTZRecord& a) {
    return {text(a.BH),       text(a.LX),     text(a.CK),    text(a.TZSJ),
            text(a.Employee), text(a.Descri), text(a.Status)};
}

StockLine lineOf(const TZNRRecord& r) {
    return {text(r.LX),   text(r.MC),       text(r.PP),     text(r.XL),   text(r.JHSL),
            text(r.JHDJ), text(r.JHSumFee), text(r.Descri), text(r.Color)};
}

} // namespace

TAVIK_REGISTER(registerAdjustments);

void fillAdjustments(ListFrame& frame, const std::string& sql, const db::Params& values) {
    frame.fillRows([&](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowKCTZByWNRows(sql, values, AdjustmentColumns, row);
    });
}

// An adjustment books its lines into its warehouse (Combo3), in or out by
// its category (Combo2); its line dialogs show the average purchase price,
// the amount, colour and remark. The entry window's header is stored by 确定
// or with the first line, whichever comes first.
const LinesForm& adjustmentForm() {
    static const LinesForm form{
        .kind = Document::Adjustment,
        .numbers = numbers::Adjustment,
        // entry, modify, audit; add and change a line; 审核, 撤销; the lines' frame (none)
        .names = {"frmDQKCTZ", "frmDQKCTZUpdate", "frmDQKCSH", "frmDQKCTZNR", "frmDQKCTZNRUpdate", "Command4",
                  "Command1", nullptr},
        // window, number, Combo2, Combo3, lines, export, add dialog (entry, modify), quantity
        .captions = {"库存调整", "库存调整单编号", "调整类别", "仓库", "调整内容信息", "调整内容信息表",
                     "调整内容", "调整内容", "调整数量"},
        .firstItems = Categories,
        .stockWarehouse = &LinesHeader::second,
        .ways = LinesWay::StatusInModify | LinesWay::HeaderWithFirstLine | LinesWay::PricedLines,
        .fixedColour = nullptr,
        .readHeader = readById<&eTavecDBCall::ShowKCTZByID, headerOf>,
        .storeHeader = &eTavecDBCall::KCTZ,
        .changeHeader =
            [](eTavecDBCall& dbc, Id id, const LinesHeader& h) {
                dbc.ModifyKCTZ(id, s(h.number), s(h.first), s(h.second), s(h.date), s(h.handler),
                               s(h.remark));
            },
        .showLines = showAdjustmentLines,
        .readLine = readById<&eTavecDBCall::ShowTZNRByID, lineOf>,
        // The first line of a new adjustment stores its header with it, in
        // one unit of work.
        .addLine =
            [](const std::string& number, const StockLine& l, const LinesHeader* h) {
                const AdjustmentLine line{.type = s(l.type),
                                          .name = s(l.name),
                                          .brand = s(l.brand),
                                          .series = s(l.series),
                                          .quantity = s(l.quantity),
                                          .price = s(l.price),
                                          .amount = s(l.amount),
                                          .remark = s(l.remark),
                                          .colour = s(l.colour)};
                if (!h)
                    return addAdjustmentLine(number, line, nullptr);
                // An adjustment's first header box holds its category, the second its warehouse.
                const AdjustmentHeader header{.category = s(h->first),
                                              .warehouse = s(h->second),
                                              .date = s(h->date),
                                              .handler = s(h->handler),
                                              .remark = s(h->remark)};
                return addAdjustmentLine(number, line, &header);
            },
        .changeLine = &eTavecDBCall::ModifyTZNR,
        .deleteLine = &eTavecDBCall::DeleteTZNRByID,
    };
    return form;
}

} // namespace tavik::ui::stock
