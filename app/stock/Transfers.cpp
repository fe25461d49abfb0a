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
    frame.fillRows([](const eTavecDBCall::RowSink& row) {
        using T = ZKDRecord;
        return newFacade()->ShowZKDRows(
            {&T::BH, &T::CKC, &T::CKR, &T::DateOn, &T::Status, &T::Employee, &T::Descri}, row);
    });
}

void transferToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    if ((button == Button::Modify || button == Button::Audit || button == Button::UndoAudit) && !id)
        return infoBox(&main, QStringLiteral("内容为空"));
    switch (button) {
    case Button::Add:
        return enterDocument(&main, transferForm());
    case Button::Modify:
        return modifyDocument(&main, transferForm(), *id);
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
    case Button::UndoAudit:
        return auditDocument(&main, transferForm(), *id);
    case Button::Delete:
        if (id)
            return removeDocument(&main, Document::Transfer, *id);
        return main.refresh(Refresh::ZKDShow);
    default:
        return; // 查询 and 查看 do nothing
    }
}

void registerTransfers() {
    registerRefresher(Refresh::ZKDShow, refreshTransfers);
    registerToolbarHandler(QStringLiteral("Toolbar38"), transferToolbar);
}

} // namespace

TAVIK_REGISTER(registerTransfers);

namespace {

LinesHeader headerOf(const ZKDRecord& t) {
    return {text(t.BH),       text(t.CKC),    text(t.CKR),   text(t.DateOn),
            text(t.Employee), text(t.Descri), text(t.Status)};
}

// A transfer line has no remark; its colour is the form's.
StockLine lineOf(const ZKDNRRecord& r) {
    return {text(r.LXMC),    text(r.MC), text(r.FAC), text(r.JXType), text(r.SL), text(r.JHJ),
            text(r.JSumFee), {},         {}};
}

} // namespace

// A transfer moves goods from its out-warehouse (Combo2) to its in-warehouse
// (Combo3); its line dialogs look codes up in the out-warehouse and keep the
// price hidden. Only 确定 stores its header.
const LinesForm& transferForm() {
    static const LinesForm form{
        .kind = Document::Transfer,
        .numbers = numbers::Transfer,
        // entry, modify, audit; add and change a line; 审核, 撤销; the lines' frame
        .names = {"frmZKD", "frmZKDUpdate", "frmZKDSH", "frmZKNRAdd", "frmZKNRUpdate", "Command1", "Command3",
                  "Frame13"},
        // window, number, Combo2, Combo3, lines, export, add dialog (entry, modify), quantity
        .captions = {"转库单", "转库单编号", "转出仓库", "转入仓库", "转库单内容信息", "转库单信息表",
                     "转库内容", "新增", "转库数量"},
        .firstItems = {},
        .stockWarehouse = &LinesHeader::first,
        .ways = LinesWay::HandlerBeforeDate | LinesWay::ListsInModify | LinesWay::ChecksHeaderInModify |
                LinesWay::AddInModifyRefreshes,
        .fixedColour = "co",
        .readHeader = readById<&eTavecDBCall::ShowZKDByID, headerOf>,
        .storeHeader = &eTavecDBCall::ZKD,
        // The number stays: its lines carry it.
        .changeHeader =
            [](eTavecDBCall& dbc, Id id, const LinesHeader& h) {
                dbc.ModifyZKD(id, s(h.first), s(h.second), s(h.date), s(h.handler), s(h.remark));
            },
        .showLines = showTransferLines,
        .readLine = readById<&eTavecDBCall::ShowZKNRByID, lineOf>,
        // The header is stored by 确定 only.
        .addLine =
            [](const std::string& number, const StockLine& l, const LinesHeader*) {
                return newFacade()->AddZKNR(s(l.type), s(l.name), s(l.brand), s(l.series), s(l.quantity),
                                            s(l.price), s(l.amount), number);
            },
        .changeLine = &eTavecDBCall::ModifyZKNR,
        .deleteLine = &eTavecDBCall::DeleteZKDNR,
    };
    return form;
}

} // namespace tavik::ui::stock
