// Member complaints: the main window's list and its toolbar, the record, edit
// and view windows, and the search into the list.

#include "frontdesk/FrontDeskWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"
#include "ui/ReportList.h"
#include "ui/SearchQuery.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// Finds the main window's list by name, both for putting in search results and for reading the
// selection when frmTSShow opens.
const QString ListName = QStringLiteral("lstTS");

// The list's columns: every complaint read row by row, a search's from records.
const std::initializer_list<RecordText TS::*> ComplaintColumns = {
    &TS::CustomerNumber, &TS::CType, &TS::SSFB, &TS::CustomerName, &TS::LXR, &TS::Phone, &TS::TSYG};
} // namespace

// Creates the boxes, lays them out on a grid and hooks the card number to showMember. The hooks
// keep a pointer to this object, so it must live as long as the owner's boxes can signal. The
// owner must not have a layout yet, since one is set here.
void ComplaintBoxes::build(Dialog* owner) {
    auto* grid = new QGridLayout;
    int row = 0;
    // A caption and its box at a pair of columns (0, 1 or 2); `span` pairs wide.
    auto place = [&](int pair, const QString& caption, QWidget* box, int span = 1) {
        auto* label = new QLabel(caption, owner);
        label->setBuddy(box);
        grid->addWidget(label, row, pair * 2);
        // Each pair takes two grid columns, caption then box. A box of span n covers 2n - 1
        // columns: pair 1 with span 1 has its caption in column 2 and its box in column 3, while
        // pair 0 with span 3 has its box across columns 1 to 5.
        grid->addWidget(box, row, pair * 2 + 1, 1, span * 2 - 1);
    };
    card = makeEdit(owner, QStringLiteral("Text18"));
    category = makeShown(owner, QStringLiteral("Text17"));
    outlet = makeCombo(owner, QStringLiteral("Combo1"));
    place(0, QStringLiteral("会员卡号"), card);
    place(1, QStringLiteral("会员类型"), category);
    place(2, QStringLiteral("所属分部"), outlet);
    ++row;
    name = makeShown(owner, QStringLiteral("Text11"));
    place(0, QStringLiteral("会员名称"), name, 3);
    ++row;
    contact = makeShown(owner, QStringLiteral("Text13"));
    phone = makeShown(owner, QStringLiteral("Text14"));
    place(0, QStringLiteral("联系人"), contact);
    place(1, QStringLiteral("联系电话"), phone);
    ++row;
    content = makeMemo(owner, QStringLiteral("Text3"), 200);
    content->setMinimumHeight(pixels(1200));
    place(0, QStringLiteral("投诉内容"), content, 3);
    ++row;
    result = makeMemo(owner, QStringLiteral("Text4"), 200);
    result->setMinimumHeight(pixels(1200));
    place(0, QStringLiteral("处理结果"), result, 3);
    ++row;
    when = makeDatePicker(owner, QStringLiteral("DTPicker1"));
    accused = makeCombo(owner, QStringLiteral("Combo2"));
    place(0, QStringLiteral("投诉时间"), when);
    place(1, QStringLiteral("投诉员工姓名"), accused);
    ++row;
    received = makeDatePicker(owner, QStringLiteral("DTPicker2"));
    handler = makeCombo(owner, QStringLiteral("Combo3"));
    place(0, QStringLiteral("受理时间"), received);
    place(1, QStringLiteral("经办人"), handler);
    ++row;
    opinion = makeEdit(owner, QStringLiteral("Text5"), {}, 200);
    place(0, QStringLiteral("客户意见"), opinion, 3);
    ++row;
    approval = makeEdit(owner, QStringLiteral("Text1"), {}, 200);
    place(0, QStringLiteral("审批意见"), approval, 3);
    ++row;
    remark = makeEdit(owner, QStringLiteral("Text9"), {}, 200);
    place(0, QStringLiteral("备注"), remark, 3);
    // ComplaintDialog casts this layout back to QVBoxLayout to add its buttons below the grid, so
    // its type can't change here alone.
    owner->setLayout(new QVBoxLayout);
    static_cast<QVBoxLayout*>(owner->layout())->addLayout(grid);
    // Every change of the card number shows its member; so does Enter in it.
    onChange(card, [this, owner](const QString&) { guarded(owner, [this] { showMember(); }); });
    onReturn(card, [this, owner] { guarded(owner, [this] { showMember(); }); });
}

// Fills the member's boxes from the card number and records in memberFound whether there is such a
// member. The boxes are emptied first, so nothing from the previous number remains. If several
// records match, the last one stays shown.
void ComplaintBoxes::showMember() {
    for (QLineEdit* box : {category, name, contact, phone})
        box->clear();
    outlet->setEditText(QString());
    // Reset before the early return and before the query, so an empty number, a number without a
    // match and a query that throws all leave it false.
    memberFound = false;
    if (card->text().isEmpty())
        return;
    if (auto found = newFacade()->ShowCustomersFWByNumber(s(card->text())))
        for (const auto& member : *found) {
            category->setText(q(member.CType));
            name->setText(q(member.CustomerName));
            contact->setText(q(member.LXR));
            phone->setText(q(member.Phone));
            outlet->setEditText(q(member.SSFB));
            memberFound = true;
        }
}

// Sets only what the complaint itself stores. The member's type, name, contact, phone and outlet
// arrive through the card box: changing its text runs showMember, which looks them up.
void ComplaintBoxes::show(const TSRecord& complaint) {
    card->setText(q(complaint.CustomerNumber));
    content->setPlainText(q(complaint.TSNR));
    result->setPlainText(q(complaint.CLJG));
    opinion->setText(q(complaint.KHYJ));
    remark->setText(q(complaint.Descri));
    approval->setText(q(complaint.SPYJ));
    accused->setEditText(q(complaint.TSYG));
    handler->setEditText(q(complaint.Employee));
    setPicker(when, q(complaint.TSSJ));
    setPicker(received, q(complaint.SLSJ));
}

// One class serves three windows, told apart by mode. Edit and View need an id, because the load
// below and save dereference it; Record starts empty and goes without.
ComplaintDialog::ComplaintDialog(QWidget* parent, Mode mode, std::optional<Id> id)
    : Dialog(parent,
             mode == Mode::Record ? QStringLiteral("新增")
                                  : (mode == Mode::Edit ? QStringLiteral("修改") : QStringLiteral("查看")),
             NoCloseBox),
      mode_(mode), id_(id) {
    setObjectName(mode == Mode::Record
                      ? QStringLiteral("frmTSAdd")
                      : (mode == Mode::Edit ? QStringLiteral("frmTSUpdate") : QStringLiteral("frmTSShow")));
    // The view stores nothing typed into it.
    if (mode != Mode::View)
        holdEntries();
    boxes_.build(this);
    // The cast holds because build has just installed a QVBoxLayout, so build must come first.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (mode == Mode::View) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        // There is no printed complaint form: the button stays off.
        auto* print = makeButton(this, QStringLiteral("Command3"), QStringLiteral("打印"), [] {});
        print->setEnabled(false);
        buttons->addWidget(print);
        buttons->addWidget(leaveButton(this));
        layout->addLayout(buttons);
    } else {
        layout->addLayout(okLeaveRow(
            this, [this] { save(); }, &ok_));
    }

    if (mode == Mode::Record) {
        guarded(this, [this] {
            // Read once and used for both staff boxes, the accused and the handler.
            const QStringList staff = staffNames();
            setComboItems(boxes_.accused, staff);
            setComboItems(boxes_.outlet, outletNames());
            setComboItems(boxes_.handler, staff);
        });
        // A new complaint has nothing to load, and id_ is empty in this mode, so the query below
        // must not be reached.
        return;
    }
    // View gets no such hook, as nothing is picked there.
    if (mode == Mode::Edit)
        for (QComboBox* box : {boxes_.accused, boxes_.handler})
            // The staff list is read when the operator enters the box; what it shows stays.
            onEnter(box, [this, box] { guarded(this, [box] { fillStaff(box); }); });
    guarded(this, [this] {
        if (auto found = newFacade()->ShowTSByID(*id_))
            for (const auto& complaint : *found)
                boxes_.show(complaint);
    });
}

// Checks the entries, then adds or changes the complaint according to the mode. Content and
// handler are required in both modes.
void ComplaintDialog::save() {
    const ComplaintBoxes& b = boxes_;
    // The member is checked only for a new complaint. ModifyTS takes no card number, so an edit
    // can't move a complaint to another member.
    if (mode_ == Mode::Record) {
        if (!allFilled(this, {{b.card, QStringLiteral("会员卡号不能为空")}}))
            return;
        // Separate from the empty test above: a number can be filled in and still belong to
        // nobody, and memberFound tells the two apart.
        if (!b.memberFound)
            return refuse(this, QStringLiteral("会员卡号不存在，请确认。"), b.card);
    }
    if (b.content->toPlainText().isEmpty())
        return refuse(this, QStringLiteral("投诉内容不能为空"), b.content);
    if (!allFilled(this, {{b.handler, QStringLiteral("经办人不能为空")}}))
        return;
    // Both calls take the texts by position, so two swapped arguments would still compile. The
    // date of receipt comes before the handler, and the date of the complaint comes after the
    // accused. Apart from the leading card number or id, the two lists are the same.
    const bool saved = guarded(this, [&] {
        auto dbc = newFacade();
        if (mode_ == Mode::Record)
            dbc->AddTS(s(b.card->text()), s(b.content->toPlainText()), s(pickerText(b.received)),
                       s(b.handler->currentText()), s(b.result->toPlainText()), s(b.opinion->text()),
                       s(b.remark->text()), s(b.accused->currentText()), s(pickerText(b.when)),
                       s(b.approval->text()));
        else
            dbc->ModifyTS(*id_, s(b.content->toPlainText()), s(pickerText(b.received)),
                          s(b.handler->currentText()), s(b.result->toPlainText()), s(b.opinion->text()),
                          s(b.remark->text()), s(b.accused->currentText()), s(pickerText(b.when)),
                          s(b.approval->text()));
        MainWindow::refreshIfOpen(Refresh::ShowCustomerTs);
    });
    // Only a successful store marks the entries as stored. OK then goes off, so a second press
    // can't add the complaint twice. After a failure both stay as they were, and the operator can
    // try again.
    if (saved) {
        entriesStored();
        ok_->setEnabled(false);
    }
}

ComplaintSearchWindow::ComplaintSearchWindow(QWidget* parent)
    : Dialog(parent, QStringLiteral("查询"), NoCloseBox) {
    setObjectName(QStringLiteral("frmTSse"));
    FormGrid grid(this, 1);
    card_ = grid.add(QStringLiteral("会员卡号"), makeEdit(this, QStringLiteral("Text3")));
    name_ = grid.add(QStringLiteral("会员名称"), makeEdit(this, QStringLiteral("Text1")));
    // No button pointer is asked for here: search never switches OK off, so the operator can
    // change the terms and search again.
    grid.addWide(okLeaveRow(this, [this] { search(); }));
    setLayout(grid.layout());
}

// Builds the query from the two boxes and puts the result in the main window's complaint list, in
// place of a result window of its own. The left join keeps complaints whose card number has no row
// in cus; their member columns are null.
void ComplaintSearchWindow::search() {
    // The main list's columns, each condition a bound value.
    SearchQuery query("SELECT ts.TSID AS TSID, cus.LXR AS LXR, ts.CustomerNumber AS CustomerNumber, "
                      "cus.CustomerName AS CustomerName, cus.CType AS CType, cus.Phone AS Phone, "
                      "cus.SSFB AS ssfb, ts.TSYG AS TSYG "
                      "FROM ts LEFT JOIN cus ON cus.CustomerNumber = ts.CustomerNumber");
    // The number has to match whole, with outer blanks removed, so " 1001 " looks for 1001. The
    // name goes in as typed and may match in part.
    query.equal("ts.CustomerNumber", card_->text().trimmed());
    query.contains("cus.CustomerName", name_->text());
    // Can be null, which is tested before the filling below.
    ListFrame* frame = MainWindow::openFrameOfList(ListName);
    guarded(this, [&] {
        // ORDER BY is appended here because it must follow the conditions in the query text. The
        // second key fixes the order when one complaint joins several cus rows.
        const auto found =
            newFacade()->ShowTSByWN(query.text() + " ORDER BY ts.TSID, cus.cusID", query.values());
        if (frame)
            frame->fillColumns(found, ComplaintColumns);
    });
}

namespace {
// Runs the button pressed above the complaint list. The selected id is read once at the start and
// may be empty, so each case that uses it tests it first.
void complaintToolbar(MainWindow& main, ListFrame& frame, Button button) {
    const auto id = frame.list()->selectedId();
    switch (button) {
    case Button::Add: {
        ComplaintDialog add(&main, ComplaintDialog::Mode::Record);
        add.exec();
        break;
    }
    case Button::Search:
        if (id) {
            ComplaintSearchWindow search(&main);
            search.exec();
        }
        break;
    case Button::View:
    case Button::Modify:
        if (id) {
            ComplaintDialog edit(&main, ComplaintDialog::Mode::Edit, *id);
            edit.exec();
        }
        break;
    case Button::Export: {
        ExportSpec spec;
        spec.title = QStringLiteral("投诉表");
        // Taken from the list itself, so the exported headings follow a change of its columns.
        spec.columnTitles = frame.list()->columnTitles();
        exportListToExcel(&main, *frame.list(), spec);
        break;
    }
    case Button::Delete:
        // With no row selected, Delete only reloads the list.
        if (!id) {
            main.refresh(Refresh::ShowCustomerTs);
            break;
        }
        if (!confirmDelete(&main))
            break;
        newFacade()->DeleteTs(*id);
        // Reloads after the deletion so that the row disappears. This goes through the refresher
        // set in registerComplaints, so a search result is replaced by the full list.
        main.refresh(Refresh::ShowCustomerTs);
        break;
    default:
        break;
    }
}

// Ties the complaint code to the main window by key: the refresher behind every
// Refresh::ShowCustomerTs, the handler for Toolbar10 and the opener of frmTSShow. Callers know
// only these keys, so a changed key has to be changed at their end too.
void registerComplaints() {
    // Passes rows on one at a time through the sink. It uses the same ComplaintColumns as the
    // search, so both ways of filling the list agree on the column order.
    registerRefresher(Refresh::ShowCustomerTs, [](MainWindow&, ListFrame& frame) {
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowCustomersByTSRows(ComplaintColumns, row);
        });
    });
    registerToolbarHandler(QStringLiteral("Toolbar10"), complaintToolbar);
    registerWindow(QStringLiteral("frmTSShow"), [](QWidget* parent) {
        MainWindow* main = MainWindow::instance();
        // Without a main window, or with no row selected, the id is empty and no window opens.
        if (auto id = main ? main->list(ListName)->selectedId() : std::nullopt) {
            ComplaintDialog view(parent, ComplaintDialog::Mode::View, *id);
            view.exec();
        }
    });
}
} // namespace
TAVIK_REGISTER(registerComplaints);

} // namespace tavik::ui
