// The priced service items: the main window's list and its toolbar, and the
// add and modify windows that pick type and name from the training catalogue.

#include "frontdesk/FrontDeskWindows.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tavik::ui {

namespace {
// Replaces a combo box's entries (text and ID) and keeps what it shows.
template <class R> void refill(QComboBox* box, const Records<R>& records, RecordText R::*text) {
    const QString shown = box->currentText();
    // Without this, clear() and addItem() would report index changes while the box is only half
    // filled.
    const QSignalBlocker quiet(box);
    box->clear();
    if (records)
        for (const auto& r : *records)
            box->addItem(q(r.*text), q(r.ID).toLongLong());
    if (box->isEditable()) {
        // An editable box may show text that is not among its entries, so the selection is removed
        // and the text put back as it was.
        box->setCurrentIndex(-1);
        box->setEditText(shown);
    } else {
        // If the entry has gone, findText() gives -1 and the box shows nothing.
        box->setCurrentIndex(box->findText(shown));
    }
}

void serviceToolbar(MainWindow& main, ListFrame& frame, Button button) {
    // Read once for all buttons; empty when no row is selected, which each case handles in its own
    // way.
    const auto id = frame.list()->selectedId();
    switch (button) {
    case Button::Add: {
        ServiceItemDialog add(&main, std::nullopt);
        add.exec();
        main.refresh(Refresh::ShowFW);
        break;
    }
    case Button::View:
        // Opens the same dialog as Modify. No refresh follows here, since a save in the dialog
        // refreshes the list itself.
        if (id) {
            ServiceItemDialog view(&main, *id);
            view.exec();
        }
        break;
    case Button::Modify:
        if (id) {
            ServiceItemDialog modify(&main, *id);
            modify.exec();
        }
        main.refresh(Refresh::ShowFW);
        break;
    case Button::Export:
        // The selected row serves only as a condition; the whole list is handed to the export.
        if (id) {
            ExportSpec spec;
            spec.title = QStringLiteral("训练项目表");
            // Same order as the fields the refresher asks for in registerServiceItems(): type,
            // name, price, date, remark.
            spec.columnTitles = {QStringLiteral("训练项目类型"), QStringLiteral("训练项目名称"),
                                 QStringLiteral("收费标准"), QStringLiteral("制定时间"),
                                 QStringLiteral("备注")};
            exportListToExcel(&main, *frame.list(), spec);
        }
        break;
    case Button::Print: // there is no printed price list
        if (!id)
            infoBox(&main, QStringLiteral("内容为空"));
        break;
    case Button::Delete:
        // Nothing to delete, so the button just reads the list again.
        if (!id) {
            main.refresh(Refresh::ShowFW);
            break;
        }
        if (!confirmDelete(&main))
            break;
        newFacade()->RemoveFW(*id);
        main.refresh(Refresh::ShowFW);
        break;
    default:
        break;
    }
}
} // namespace

// Without an ID the dialog adds an item chosen from the catalogue, with one it changes a stored
// item. Both modes use the same boxes and the same save().
ServiceItemDialog::ServiceItemDialog(QWidget* parent, std::optional<Id> id)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), id_(id) {
    setObjectName(id ? QStringLiteral("frmFWNRUpdate") : QStringLiteral("frmFWNRAdd"));
    holdEntries();
    // A stored type or name may no longer be in the catalogue. Only an editable box can show such
    // text, which is why the boxes are editable when modifying and fixed to the catalogue when
    // adding.
    const bool editable = id.has_value();
    FormGrid grid(this, 1);
    type_ = makeCombo(this, QStringLiteral("Combo1"), {}, {}, editable);
    if (id_) {
        grid.add(QStringLiteral("训练项目类型"), type_);
    } else {
        grid.add(QStringLiteral("训练项目类型"),
                 boxWithButton(this, type_,
                               makeButton(this, QStringLiteral("Command1"), QStringLiteral("增加"), [this] {
                                   TrainingCatalogueWindow catalogue(this);
                                   catalogue.exec();
                                   // Runs after the catalogue window has closed, so whatever was
                                   // added or removed there is already in the database.
                                   guarded(this, [this] { showCatalogue(); });
                               })));
    }
    name_ =
        grid.add(QStringLiteral("训练项目名称"), makeCombo(this, QStringLiteral("Combo2"), {}, {}, editable));
    fee_ = grid.add(QStringLiteral("收费标准(元)"),
                    makeAmount(this, QStringLiteral("Text1"), QStringLiteral("0.00")));
    date_ = grid.add(QStringLiteral("制定时间"), makeDatePicker(this, QStringLiteral("DTPicker1")));
    remark_ = grid.add(QStringLiteral("备注"), makeMemo(this, QStringLiteral("Text2")));
    remark_->setMinimumHeight(pixels(1200));
    grid.addWide(okLeaveRow(
        this, [this] { save(); }, nullptr, QStringLiteral("Command6"), QStringLiteral("Command5")));
    setLayout(grid.layout());

    onPick(type_, [this](int index) { typeChosen(index); });
    // The lists are read again each time the operator enters them, so new
    // catalogue entries show; what the box shows stays.
    if (!id_)
        onEnter(type_, [this] { guarded(this, [this] { fillTypes(); }); });
    onEnter(name_, [this] { guarded(this, [this] { fillNames(); }); });

    guarded(this, [this] {
        // Needed in both modes, and done before the stored type is put into the box as text.
        fillTypes();
        if (!id_)
            return;
        if (auto found = newFacade()->ShowFWByID(*id_))
            for (const auto& item : *found) {
                fee_->setText(fenFigure(q(item.Price))); // as it is stored again, to the fen
                type_->setEditText(q(item.LX));
                remark_->setPlainText(q(item.Descri));
                setPicker(date_, q(item.DateOn));
                name_->setEditText(q(item.MC));
            }
    });
}

void ServiceItemDialog::fillTypes() {
    refill(type_, newFacade()->LXType(), &LXRecord::LX);
}

// Names are asked for by the type's ID, so nothing is read until a type has been chosen.
void ServiceItemDialog::fillNames() {
    if (typeId_)
        refill(name_, newFacade()->MCID(*typeId_), &MCRecord::MC);
}

// The catalogue as its window left it: the boxes may have held the focus
// all along, so entering them again is not awaited. The type and name chosen
// stay while the catalogue still has them.
void ServiceItemDialog::showCatalogue() {
    // The order matters: the index must be that of the refilled list, and fillNames() needs the
    // typeId_ that typeChosen() sets. If the chosen type was removed, the index is -1, typeId_
    // becomes empty, the name is cleared and no names are read.
    fillTypes();
    typeChosen(type_->currentIndex());
    fillNames();
}

void ServiceItemDialog::typeChosen(int index) {
    // An index of -1 gives an invalid QVariant, which becomes "no type" below rather than an ID of
    // 0.
    const QVariant id = type_->itemData(index);
    const std::optional<Id> chosen = id.isValid() ? std::optional<Id>(id.toLongLong()) : std::nullopt;
    // A name belongs to its type: another type drops it.
    if (chosen != typeId_) {
        // clear() removes the entries and the next call empties the typed text of an editable box.
        // Picking the same type again does not come here and keeps the name.
        name_->clear();
        name_->setEditText(QString());
    }
    // Set after the comparison above, which needs the previous type.
    typeId_ = chosen;
}

void ServiceItemDialog::save() {
    if (!allFilled(this, {{type_, QStringLiteral("训练项目类型不能为空")},
                          {name_, QStringLiteral("训练项目名称不能为空")},
                          {fee_, QStringLiteral("收费标准不能为空")}}))
        return;
    // Zero is a valid fee; a negative one is refused. The parsed amount is kept because it, not
    // the typed text, is what gets stored.
    const auto fee = amountOf(fee_->text());
    if (!isNumeric(fee_->text()) || !fee || *fee < Money())
        return refuse(this, QStringLiteral("类型错误"), fee_);
    // Unlike the locker price calls, these two take their values in the same order, and modify
    // only puts the ID in front.
    const bool saved = guarded(this, [&] {
        auto dbc = newFacade();
        if (id_)
            dbc->ModifyFW(*id_, s(type_->currentText()), s(name_->currentText()), s(amountText(*fee)),
                          s(pickerText(date_)), s(remark_->toPlainText()));
        else
            dbc->AddFW(s(type_->currentText()), s(name_->currentText()), s(amountText(*fee)),
                       s(pickerText(date_)), s(remark_->toPlainText()));
        MainWindow::refreshIfOpen(Refresh::ShowFW);
    });
    // The window stays open after a save. In add mode id_ remains empty, so pressing OK again adds
    // another item.
    if (saved)
        entriesStored();
}

namespace {
void registerServiceItems() {
    registerRefresher(Refresh::ShowFW, [](MainWindow&, ListFrame& frame) {
        // Passes the rows one by one into the list's sink; the order of the fields here decides
        // which column each value lands in.
        frame.fillRows([](const eTavecDBCall::RowSink& row) {
            return newFacade()->ShowFWRows({&FWNR::LX, &FWNR::MC, &FWNR::Price, &FWNR::DateOn, &FWNR::Descri},
                                           row);
        });
    });
    registerToolbarHandler(QStringLiteral("Toolbar39"), serviceToolbar);
    registerWindow(QStringLiteral("frmFWNRUpdate"), [](QWidget* parent) {
        MainWindow* main = MainWindow::instance();
        // The item is the one selected in the main window's list. Without a main window or a
        // selection the optional is empty and no dialog opens.
        if (auto id = main ? main->list(QStringLiteral("lstFWNR"))->selectedId() : std::nullopt) {
            ServiceItemDialog modify(parent, *id);
            modify.exec();
        }
    });
}
} // namespace
TAVIK_REGISTER(registerServiceItems);

} // namespace tavik::ui
