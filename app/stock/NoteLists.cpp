// The main window's stock receipt list (Toolbar30 over lstRKD) and stock
// issue list (Toolbar31 over lstCKD): their refreshes and their toolbars.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "stock/StockWindows.h"
#include "ui/ExcelExport.h"
#include "ui/Library.h"
#include "ui/Messages.h"

namespace tavik::ui::stock {

namespace {

// The columns of both lists.
template <class R>
const std::initializer_list<RecordText R::*> NoteColumns = {&R::BH,     &R::DDBH,     &R::DateOn, &R::LX,
                                                            &R::Status, &R::Employee, &R::Descri};

// What tells the two lists apart.
struct NoteList {
    // Besides choosing the window variant, this selects what removeDocument deletes and which list
    // refresherOf names.
    Document kind;
    QString exportTitle;
    QString sourceTitle; // the export's title of the source-number column
    QString noun;        // "入库" or "出库"
    // Whether 修改, 审核 and 撤销 answer "无信息记录" when no row is selected.
    bool tellsEmpty;
};

const NoteList Receipts{Document::Receipt, QStringLiteral("入库单表"), QStringLiteral("订单编号"),
                        QStringLiteral("入库"), false};
const NoteList Issues{Document::Issue, QStringLiteral("出库单表"), QStringLiteral("单据编号"),
                      QStringLiteral("出库"), true};

// The seven titles follow the order of NoteColumns, which fills the list: number, source number,
// date, type, status, handler, remark. A column added or moved in one must be changed in the
// other, or titles end up over the wrong values.
void exportNotes(MainWindow& main, ListFrame& frame, const NoteList& kind) {
    ExportSpec spec;
    spec.title = kind.exportTitle;
    spec.columnTitles = {kind.noun + QStringLiteral("单编号"),
                         kind.sourceTitle,
                         kind.noun + QStringLiteral("时间"),
                         kind.noun + QStringLiteral("类型"),
                         QStringLiteral("状态"),
                         QStringLiteral("经办人"),
                         QStringLiteral("备注")};
    exportListToExcel(&main, *frame.list(), spec);
}

// With no row selected, the delete button reloads the list instead. That is why noteToolbar does
// not count Delete among the commands that need a row.
void removeNote(MainWindow& main, ListFrame& frame, const NoteList& kind) {
    if (const auto id = frame.list()->selectedId())
        removeDocument(&main, kind.kind, *id);
    else
        main.refresh(refresherOf(kind.kind));
}

void noteToolbar(MainWindow& main, ListFrame& frame, Button button, const NoteList& kind) {
    const auto id = frame.list()->selectedId();
    // These are the cases below that dereference id. A new case that uses *id has to be added
    // here, since the switch itself does not test it again.
    const bool needsRow = button == Button::Modify || button == Button::Audit || button == Button::UndoAudit;
    if (needsRow && !id) {
        if (kind.tellsEmpty)
            infoBox(&main, QStringLiteral("无信息记录"));
        return;
    }
    switch (button) {
    // Without an id the window opens for a new note. It asks for the list's refresh itself after
    // storing, so nothing is reloaded here.
    case Button::Add: {
        NoteWindow window(&main, kind.kind);
        window.exec();
        return;
    }
    case Button::Search: {
        NoteSearchWindow window(&main, kind.kind);
        window.exec();
        return;
    }
    case Button::Modify:
        // The check goes by id and not by the status column of the list. NoteWindow::showLinesOf
        // relies on it, because it passes every stored receipt on as not audited.
        if (!refusedAsAudited(&main, kind.kind, *id)) {
            NoteWindow window(&main, kind.kind, *id);
            window.exec();
        }
        return;
    case Button::Export:
        return exportNotes(main, frame, kind);
    // Both buttons open the same window, where the stored status decides which action is offered,
    // whichever button was pressed.
    case Button::Audit:
    case Button::UndoAudit: {
        NoteAuditWindow window(&main, kind.kind, *id);
        window.exec();
        return;
    }
    case Button::Delete:
        return removeNote(main, frame, kind);
    default:
        return; // 查看 does nothing
    }
}

// Ties both lists to the names by which the main window reaches them: a refresh key, a toolbar
// name and a window name each.
void registerNoteLists() {
    registerRefresher(Refresh::RKDShow, [](MainWindow&, ListFrame& frame) {
        // The frame supplies the row sink and the facade is given it together with the columns to
        // read, so no result set is gathered here.
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowRKDRows(NoteColumns<RKDRecord>, row);
        });
    });
    registerRefresher(Refresh::CKDShow, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowCKDRows(NoteColumns<CKDRecord>, row);
        });
    });
    registerToolbarHandler(QStringLiteral("Toolbar30"),
                           [](MainWindow& main, ListFrame& frame, Button button) {
                               noteToolbar(main, frame, button, Receipts);
                           });
    registerToolbarHandler(
        QStringLiteral("Toolbar31"),
        [](MainWindow& main, ListFrame& frame, Button button) { noteToolbar(main, frame, button, Issues); });
    registerWindow(QStringLiteral("frmRKDAdd"), [](QWidget* parent) {
        NoteWindow window(parent, Document::Receipt);
        window.exec();
    });
    registerWindow(QStringLiteral("frmCKDAdd"), [](QWidget* parent) {
        NoteWindow window(parent, Document::Issue);
        window.exec();
    });
}

} // namespace

// Used by NoteSearchWindow, hence outside the unnamed namespace. The statement must yield the rkd
// columns named in NoteColumns, and its values travel beside it in values. The lambda holds both
// by reference, so it is valid only during this call.
void fillReceipts(ListFrame& frame, const std::string& sql, const db::Params& values) {
    frame.fillRows([&](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowRKDByWNRows(sql, values, NoteColumns<RKDRecord>, row);
    });
}

// The same for issues: the rows are read as CKDRecord, so the statement has to select from ckd.
void fillIssues(ListFrame& frame, const std::string& sql, const db::Params& values) {
    frame.fillRows([&](const eTavecDBCall::RowSink& row) {
        return newFacade()->ShowCKDByWNRows(sql, values, NoteColumns<CKDRecord>, row);
    });
}

// Nothing else here calls registerNoteLists; without this line neither list would have its
// refresher or toolbar.
TAVIK_REGISTER(registerNoteLists);

} // namespace tavik::ui::stock
