// The training catalogue: training types and the training names under each.
// The lists carry each entry's ID, so every change addresses the entry the
// operator picked, never another of the same text.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
std::optional<Id> idIn(const QComboBox* box, int index) {
    const QVariant data = box->itemData(index);
    return data.isValid() ? std::optional<Id>(data.toLongLong()) : std::nullopt;
}
} // namespace

TrainingCatalogueWindow::TrainingCatalogueWindow(QWidget* parent) : Dialog(parent, QStringLiteral("增加")) {
    setObjectName(QStringLiteral("frmFWAdd"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    types_ = makeCombo(frame, QStringLiteral("Combo1"), {}, {}, false);
    names_ = makeCombo(frame, QStringLiteral("Combo2"), {}, {}, false);
    grid->addWidget(new QLabel(QStringLiteral("健身类型"), frame), 0, 0);
    grid->addWidget(types_, 0, 1);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command1"), QStringLiteral("添加"), [this] { addType(); }), 0, 2);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command2"), QStringLiteral("修改"), [this] { renameType(); }), 0,
        3);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command5"), QStringLiteral("删除"), [this] { removeType(); }), 0,
        4);
    grid->addWidget(new QLabel(QStringLiteral("健身名称"), frame), 1, 0);
    grid->addWidget(names_, 1, 1);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command3"), QStringLiteral("添加"), [this] { addName(); }), 1, 2);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command4"), QStringLiteral("修改"), [this] { renameName(); }), 1,
        3);
    grid->addWidget(
        makeButton(frame, QStringLiteral("Command6"), QStringLiteral("删除"), [this] { removeName(); }), 1,
        4);
    grid->setColumnStretch(1, 1);
    // The lists are at least as wide as designed, and as wide as their entries.
    grid->setColumnMinimumWidth(1, pixels(2400));
    layout->addWidget(frame);
    setLeastSizeTwips(6000, 1500);

    // Picking another type than the one whose names are listed empties the
    // names; they are listed once the type list is left. Passing through the
    // list, or picking the listed type again, keeps the names and the name
    // chosen.
    onPick(types_, [this](int index) {
        typeId_ = idIn(types_, index);
        if (typeId_ != namesOf_)
            clearNames();
    });
    onLeave(types_, [this] {
        if (typeId_ && typeId_ != namesOf_)
            guarded(this, [this] { fillNames(*typeId_); });
    });
    onPick(names_, [this](int index) { nameId_ = idIn(names_, index); });
    guarded(this, [this] { fillTypes(); });
}

void TrainingCatalogueWindow::clearNames() {
    names_->clear();
    namesOf_.reset();
    lastNameId_.reset();
    nameId_.reset();
}

void TrainingCatalogueWindow::fillTypes() {
    // The held IDs name entries of the lists they came from: a refill drops them.
    typeId_.reset();
    clearNames();
    types_->clear();
    if (auto types = newFacade()->LXType())
        for (const auto& type : *types)
            types_->addItem(q(type.LX), q(type.ID).toLongLong());
    types_->setCurrentIndex(-1);
}

void TrainingCatalogueWindow::fillNames(Id typeId) {
    clearNames();
    namesOf_ = typeId;
    if (auto names = newFacade()->MCID(typeId))
        for (const auto& name : *names) {
            names_->addItem(q(name.MC), q(name.ID).toLongLong());
            lastNameId_ = q(name.ID).toLongLong();
        }
    names_->setCurrentIndex(-1);
}

void TrainingCatalogueWindow::addType() {
    const QString answer = inputBox(this, QStringLiteral("请输入训练类型："), QStringLiteral("输入"));
    if (answer.isEmpty())
        return;
    guarded(this, [&] {
        newFacade()->LXTypeAdd(s(answer));
        fillTypes();
    });
}

void TrainingCatalogueWindow::renameType() {
    if (!typeId_)
        return refuse(this, QStringLiteral("请选择要修改的训练类型"), types_);
    const QString answer = inputBox(this, QStringLiteral("请修改训练类型："), QStringLiteral("修改"));
    if (answer.isEmpty())
        return;
    guarded(this, [&] {
        newFacade()->ModifyLXType(*typeId_, s(answer));
        fillTypes();
    });
}

void TrainingCatalogueWindow::removeType() {
    if (!typeId_)
        return refuse(this, QStringLiteral("请选择要删除的训练类型"), types_);
    guarded(this, [this] {
        auto dbc = newFacade();
        // A type that still holds names stays (whatever the names list shows now).
        const auto names = dbc->MCID(*typeId_);
        if (lastNameId_ || (names && !names->empty()))
            infoBox(this, QStringLiteral("该类型包含具体内容，无法删除"));
        else
            dbc->DeleteLXType(*typeId_);
        fillTypes();
    });
}

void TrainingCatalogueWindow::addName() {
    if (!typeId_)
        return refuse(this, QStringLiteral("请选择训练类型"), types_);
    const QString answer = inputBox(this, QStringLiteral("请输入训练名称："), QStringLiteral("输入"));
    if (answer.isEmpty())
        return;
    guarded(this, [&] {
        newFacade()->MCAdd(*typeId_, s(answer));
        fillNames(*typeId_);
    });
}

void TrainingCatalogueWindow::renameName() {
    if (!nameId_ || !typeId_)
        return refuse(this, QStringLiteral("请选择要修改的训练名称"), names_);
    const QString answer = inputBox(this, QStringLiteral("请修改训练名称："), QStringLiteral("修改"));
    if (answer.isEmpty())
        return;
    guarded(this, [&] {
        newFacade()->ModifyMC(*nameId_, s(answer));
        fillNames(*typeId_);
    });
}

void TrainingCatalogueWindow::removeName() {
    if (!nameId_ || !typeId_)
        return refuse(this, QStringLiteral("请选择要删除的训练名称"), names_);
    guarded(this, [this] {
        newFacade()->RemoveMCByID(*nameId_);
        fillNames(*typeId_);
    });
}

namespace {
void registerCatalogue() {
    registerDialog<TrainingCatalogueWindow>(QStringLiteral("frmFWAdd"));
}
} // namespace
TAVIK_REGISTER(registerCatalogue);

} // namespace tavik::ui
