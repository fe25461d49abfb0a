// The training-exercise catalogue: the main window's list with its toolbar,
// and the dialog that adds or changes an exercise.

#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "staff/StaffWindows.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {

// Registered below for Refresh::XLXMShow, so a delete or a save in the dialog gets the list
// redrawn by asking for that refresh instead of touching the frame. The member pointers name the
// four fields to read, BH first and Descri last.
void refreshExercises(MainWindow&, ListFrame& frame) {
    frame.fillRows([](const eTavecDBCall::RowSink& row) {
        return newFacade()->XLXMSerachRows({&XLXM::BH, &XLXM::MC, &XLXM::ZJM, &XLXM::Descri}, row);
    });
}

// Serves both the toolbar and the window name frmXLXMMo. An opener is handed only a parent, so the
// id has to come from the selection in the list frame. With no frame or no selected row the
// optional stays empty and no dialog opens.
void openExercise(QWidget* parent) {
    ListFrame* frame = MainWindow::openFrameOfList(QStringLiteral("lstXLXM"));
    if (const auto id = frame ? frame->list()->selectedId() : std::nullopt) {
        ExerciseDialog dialog(parent, id);
        dialog.exec();
    }
}

void exerciseToolbar(MainWindow& main, ListFrame& frame, Button button) {
    switch (button) {
    case Button::Add: {
        ExerciseDialog dialog(&main, std::nullopt);
        dialog.exec();
        break;
    }
    case Button::View:
        openExercise(&main);
        break;
    case Button::Delete: {
        // The id is taken before the question is put, and !id is tested first, so without a
        // selection the clerk is not asked to confirm anything.
        const auto id = frame.list()->selectedId();
        if (!id || !confirmDelete(&main))
            break;
        if (guarded(&main, [&] { newFacade()->RemoveXLXM(std::to_string(*id)); }))
            main.refresh(Refresh::XLXMShow);
        break;
    }
    default: // 查询, 修改, 导出 and 打印 have no action
        break;
    }
}

void registerExercises() {
    registerRefresher(Refresh::XLXMShow, refreshExercises);
    registerToolbarHandler(QStringLiteral("Toolbar21"), exerciseToolbar);
    registerWindow(QStringLiteral("frmXLXMMo"), openExercise);
}

QLineEdit* exerciseBox(QWidget* owner, const char* name) {
    QLineEdit* box = makeEdit(owner, QString::fromUtf8(name), {}, 50);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TAVIK_REGISTER(registerExercises);

// The optional id sets the mode for the dialog's whole life: without one it adds, with one it
// changes that record. Caption, object name, the loading below and the call made in save() all
// follow from it.
ExerciseDialog::ExerciseDialog(QWidget* parent, std::optional<Id> id)
    : Dialog(parent, id ? QStringLiteral("修改") : QStringLiteral("新增"), NoCloseBox), id_(id) {
    setObjectName(id ? QStringLiteral("frmXLXMMo") : QStringLiteral("frmXLXMAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 1);
    number_ = grid.add(QStringLiteral("编号"), exerciseBox(this, "Text2"));
    name_ = grid.add(QStringLiteral("名称"), exerciseBox(this, "Text1"));
    code_ = grid.add(QStringLiteral("助记码"), exerciseBox(this, "Text3"));
    essentials_ = grid.add(QStringLiteral("动作要领"), makeMemo(this, QStringLiteral("Text4"), 50));
    layout->addLayout(grid.layout());
    layout->addLayout(okLeaveRow(
        this, [this] { save(); }, &ok_));
    if (id_)
        guarded(this, [this] {
            // No result leaves the boxes blank. Should several rows come back, each overwrites the
            // one before and the last stays on screen.
            if (auto found = newFacade()->XLXMSerach1(std::to_string(*id_)))
                for (const XLXM& x : *found) {
                    number_->setText(q(x.BH));
                    code_->setText(q(x.ZJM));
                    name_->setText(q(x.MC));
                    essentials_->setPlainText(q(x.Descri));
                }
        });
}

// Adding keeps the dialog open for the next exercise; a change is made once
// per opening.
void ExerciseDialog::save() {
    // Two outcomes are kept apart: done is false when the call failed, while done with changed
    // still 0 means no row was touched. Either way entriesStored() is not reached.
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string essentials = s(essentials_->toPlainText());
        changed = id_ ? dbc->ModifyXLXM(std::to_string(*id_), s(name_->text()), s(number_->text()),
                                        s(code_->text()), essentials)
                      : dbc->AddXLXM(s(name_->text()), s(number_->text()), s(code_->text()), essentials);
    });
    if (!done)
        return;
    if (changed == 0) {
        infoBox(this, QStringLiteral("没有找到该记录，未修改"));
        return;
    }
    entriesStored();
    if (id_)
        ok_->setEnabled(false);
    // The dialog holds no reference to the list, so it reaches it through the refresh key.
    MainWindow::refreshIfOpen(Refresh::XLXMShow);
}

} // namespace tavik::ui
