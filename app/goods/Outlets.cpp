// The main window's outlet list ("服务网络") and the outlet dialogs with their
// province-to-city cascade.

#include "goods/GoodsWindows.h"

#include "core/NumberText.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/ExcelExport.h"
#include "ui/FocusHooks.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// The member pointers set the column order, which matches exportTitles in outletToolbar; add or
// move a column in both places together.
void refreshOutlets(MainWindow&, ListFrame& frame) {
    frame.fillColumns(newFacade()->RShopSearch(),
                      {&Rshop::RShopName, &Rshop::ProvinceName, &Rshop::CityName, &Rshop::Address,
                       &Rshop::Phone, &Rshop::Email, &Rshop::Contract, &Rshop::Descri});
}

// None covers both a main window without this list and a list with no selected row, so callers
// need a single test.
std::optional<Id> selectedOutlet(MainWindow& main) {
    ReportList* list = main.list(QStringLiteral("lstRShop"));
    return list ? list->selectedId() : std::nullopt;
}

// An ID opens the form for changing that outlet, none the form for a new one. exec() blocks until
// the dialog closes, which is why it can live on the stack.
void openOutlet(QWidget* parent, std::optional<Id> outlet) {
    OutletDialog dialog(parent, outlet);
    dialog.exec();
}

void outletToolbar(MainWindow& main, ListFrame& frame, Button button) {
    // Built at the first click and kept for later ones. Its lambda captures nothing, so the spec
    // holds no reference to a particular window or frame.
    static const goods::RecordListSpec spec{
        .refresher = Refresh::RShopShow,
        .exportTitle = QStringLiteral("服务网络表"),
        .emptyDelete = QStringLiteral("内容为空"),
        .exportTitles = {QStringLiteral("名称"), QStringLiteral("省份"), QStringLiteral("城市"),
                         QStringLiteral("地址"), QStringLiteral("电话"), QStringLiteral("电子邮件"),
                         QStringLiteral("负责人"), QStringLiteral("备注")},
        .open = openOutlet,
        .remove = [](Id outlet) { return newFacade()->DeleteRShop(outlet); },
    };
    goods::recordListToolbar(main, frame, button, spec);
}

// The refresher is filed under the same key that save() hands to closeAfterSave, so the two must
// stay equal.
void registerOutlets() {
    registerRefresher(Refresh::RShopShow, refreshOutlets);
    registerToolbarHandler(QStringLiteral("Toolbar7(0)"), outletToolbar);
    // Without a main window or a selected outlet nothing opens and no message appears. The ID
    // passed on is therefore set, and the dialog takes the modify form.
    registerWindow(QStringLiteral("frmRShopModify"), [](QWidget* parent) {
        if (MainWindow* main = MainWindow::instance())
            if (const auto outlet = selectedOutlet(*main))
                openOutlet(parent, outlet);
    });
}
} // namespace

TAVIK_REGISTER(registerOutlets);

OutletDialog::OutletDialog(QWidget* parent, std::optional<Id> outlet)
    : Dialog(parent, outlet ? QStringLiteral("修改") : QStringLiteral("添加"), NoCloseBox), outlet_(outlet) {
    setObjectName(outlet ? QStringLiteral("frmRShopModify") : QStringLiteral("frmRShopAdd"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid grid(this, 2);
    province_ = grid.add(QStringLiteral("省份"), new TextCombo(this, QStringLiteral("Combo1")));
    city_ = grid.add(QStringLiteral("城市"), new TextCombo(this, QStringLiteral("Combo2")));
    name_ = grid.add(QStringLiteral("网点名称"), makeEdit(this, QStringLiteral("Text1"), {}, 20));
    address_ = grid.add(QStringLiteral("地址"), makeEdit(this, QStringLiteral("Text2"), {}, 50));
    phone_ = grid.add(QStringLiteral("电话"), makeEdit(this, QStringLiteral("Text3"), {}, 15));
    email_ = grid.add(QStringLiteral("邮件"), makeEdit(this, QStringLiteral("Text4"), {}, 20));
    head_ = grid.add(QStringLiteral("负责人"), makeEdit(this, QStringLiteral("Text5"), {}, 15));
    remark_ = grid.add(QStringLiteral("备注"), makeEdit(this, QStringLiteral("Text6"), {}, 100));
    layout->addLayout(grid.layout());
    // Holds the picked province's ID as text; provincePicked writes it and reads it back to fetch
    // the cities.
    provinceId_ = new QLabel(this);
    provinceId_->setObjectName(QStringLiteral("Label9"));
    provinceId_->hide();
    layout->addLayout(okLeaveRow(this, [this] { save(); }));

    // Picking a province offers its cities; typing one offers none.
    province_->setClickHandler([this](const QString&) { provincePicked(); });
    // A new outlet gets its provinces now, as the enter hook below is set only for a stored one.
    // The return also keeps the load below from dereferencing an empty outlet_.
    if (!outlet_) {
        offerProvinces();
        return;
    }
    // The modify dialog offers the provinces each time the box is entered.
    onEnter(province_, [this] { offerProvinces(); });
    guarded(this, [this] {
        if (auto outlets = newFacade()->RShopSearchByID(*outlet_))
            for (const auto& o : *outlets) {
                name_->setText(q(o.RShopName));
                address_->setText(q(o.Address));
                phone_->setText(q(o.Phone));
                email_->setText(q(o.Email));
                head_->setText(q(o.Contract));
                remark_->setText(q(o.Descri));
                province_->setText(q(o.ProvinceName), true);
                // Set after the province, because provincePicked empties the city box and would
                // wipe a city written earlier.
                city_->setText(q(o.CityName), true);
            }
    });
}

// The names are gathered first and set in one step, so a query that throws leaves the old list in
// place, while a null result empties it.
void OutletDialog::offerProvinces() {
    guarded(this, [this] {
        QStringList names;
        if (auto provinces = newFacade()->ShowProvince())
            for (const auto& p : *provinces)
                names << q(p.ProvinceName);
        province_->setItems(names);
    });
}

// The cities of the picked province (the last province of that name).
void OutletDialog::provincePicked() {
    // Cleared before the lookup so nothing of the former province survives. If ID 7 was shown and
    // the new name finds no record, the label stays empty, no number is parsed and no cities are
    // offered; a leftover 7 would bring back the former province's cities.
    provinceId_->clear();
    city_->clear();
    city_->setText({}, true);
    guarded(this, [this] {
        auto dbc = newFacade();
        if (auto found = dbc->ShowProvinceID(s(province_->text())); found && !found->empty())
            provinceId_->setText(q(found->back().ID));
        const auto id = parseInteger(s(provinceId_->text()));
        if (!id)
            return;
        QStringList names;
        if (auto cities = dbc->ShowCity(*id))
            for (const auto& c : *cities)
                names << q(c.CityName);
        city_->setItems(names);
    });
}

// Province and city are stored as the text in their boxes, not as IDs. E-mail, head and remark may
// stay empty.
void OutletDialog::save() {
    if (!allFilled(this, {{province_, QStringLiteral("省份不能为空")},
                          {city_, QStringLiteral("城市不能为空")},
                          {name_, QStringLiteral("名称不能为空")},
                          {address_, QStringLiteral("地址不能为空")},
                          {phone_, QStringLiteral("电话不能为空")}}))
        return;
    // Runs after the required fields, so the phone is known to be filled here.
    if (!numberAtSave(this, phone_))
        return;
    Rows changed = 0;
    const bool done = guarded(this, [&] {
        auto dbc = newFacade();
        const std::string name = s(name_->text()), address = s(address_->text()), phone = s(phone_->text()),
                          email = s(email_->text()), head = s(head_->text()), remark = s(remark_->text()),
                          province = s(province_->text()), city = s(city_->text());
        // All the texts are strings, so swapped arguments would still compile; province and city
        // come last here although they lead the form.
        changed = outlet_
                      ? dbc->ModifyRShop(*outlet_, name, address, phone, email, head, remark, province, city)
                      : dbc->AddRShop(name, address, phone, email, head, remark, province, city);
    });
    // After a failure the dialog stays open with its entries. Without this test, the untouched
    // count of 0 would be taken for an outlet that no longer exists.
    if (done)
        goods::closeAfterSave(this, changed, QStringLiteral("该网点已不存在，没有修改"), Refresh::RShopShow);
}

} // namespace tavik::ui
