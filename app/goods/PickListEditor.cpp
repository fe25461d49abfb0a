// "产品设置", "型号设置" and "地区维护": two-level pick lists. Every entry in a
// box carries its ID, and a button acts on the entry its box names at the
// click: the entry picked, or the one whose name is typed. A name that no
// entry has is refused; nothing acts on an entry picked earlier.

#include "goods/GoodsWindows.h"

#include "core/NumberText.h"
#include "main/Registry.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace tavik::ui {

namespace {
using Entries = std::vector<std::pair<Id, QString>>;

template <class R> Entries entriesOf(const Records<R>& records, RecordText R::*name) {
    Entries entries;
    if (records)
        for (const auto& r : *records)
            if (auto id = parseInteger(std::string_view(r.ID)))
                entries.emplace_back(*id, q(r.*name));
    return entries;
}

// How one level's entries are read (under a parent), added, renamed and removed.
struct LevelOps {
    std::function<Entries(eTavecDBCall&, Id parent)> read;
    std::function<Rows(eTavecDBCall&, const std::string& name, Id parent)> add;
    std::function<Rows(eTavecDBCall&, Id id, const std::string& name)> rename;
    std::function<Rows(eTavecDBCall&, Id id)> remove;
};

// What differs between the three editors: names, captions, prompts, the
// messages of an empty box, and the members each level calls.
struct EditorSpec {
    const char *window, *caption;
    const char* levelName[2];
    const char* addPrompt[2];
    const char* renamePrompt[2];
    // By Action: "添加" (the lower row tests the upper box), "修改", "删除".
    const char* emptyMessage[2][3];
    LevelOps ops[2];
};

const EditorSpec& specOf(PickListEditor::Kind kind) {
    static const EditorSpec products{
        "frmCPSZ",
        "产品设置",
        {"产品类型", "产品名称"},
        {"请输入产品类型：", "请输入产品名称："},
        {"请输入产品类型：", "请输入产品名称："},
        {{"", "请输入产品类型", "请选择产品类型"}, {"请输入产品类型", "请输入产品名称", "请输入产品名称"}},
        {{[](eTavecDBCall& d, Id) { return entriesOf(d.ShowCPLX(), &CPLXRecord::MC); },
          [](eTavecDBCall& d, const std::string& n, Id) { return d.AddCPLX(n); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyCPLX(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveCPLX(id); }},
         {[](eTavecDBCall& d, Id parent) { return entriesOf(d.ShowCPMC(parent), &CPMCRecord::MC); },
          [](eTavecDBCall& d, const std::string& n, Id parent) { return d.AddCPMC(n, parent); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyCPMC(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveCPMC(id); }}}};
    static const EditorSpec models{
        "frmJXSZ",
        "型号设置",
        {"品牌", "型号"},
        {"请输入品牌名称：", "请输入型号名称："},
        {"请选择品牌名称：", "请输入型号名称："},
        {{"", "请输入品牌名称", "请选择品牌名称"}, {"请输入品牌名称", "请输入型号名称", "请输入型号名称"}},
        {{[](eTavecDBCall& d, Id) { return entriesOf(d.ShowFac(), &FACRecord::MC); },
          [](eTavecDBCall& d, const std::string& n, Id) { return d.AddFac(n); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyFac(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveFac(id); }},
         {[](eTavecDBCall& d, Id parent) { return entriesOf(d.ShowJX(parent), &JXTypeRecord::MC); },
          [](eTavecDBCall& d, const std::string& n, Id parent) { return d.AddJX(n, parent); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyJX(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveJX(id); }}}};
    static const EditorSpec regions{
        "frmZone",
        "地区维护",
        {"省份", "城市"},
        {"请输入省份名称：", "请输入城市名称："},
        {"请选择省份名称：", "请输入城市名称："},
        {{"", "请输入省份名称", "请选择省份名称"}, {"请输入省份名称", "请输入城市名称", "请输入城市名称"}},
        {{[](eTavecDBCall& d, Id) { return entriesOf(d.ShowProvince(), &ProvinceRecord::ProvinceName); },
          [](eTavecDBCall& d, const std::string& n, Id) { return d.AddProvince(n); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyProvince(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveProvince(id); }},
         {[](eTavecDBCall& d, Id parent) { return entriesOf(d.ShowCity(parent), &CityRecord::CityName); },
          [](eTavecDBCall& d, const std::string& n, Id parent) { return d.AddCity(n, parent); },
          [](eTavecDBCall& d, Id id, const std::string& n) { return d.ModifyCity(id, n); },
          [](eTavecDBCall& d, Id id) { return d.RemoveCity(id); }}}};
    switch (kind) {
    case PickListEditor::Products:
        return products;
    case PickListEditor::Models:
        return models;
    case PickListEditor::Regions:
        break;
    }
    return regions;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The entry a box names: the picked entry while the box shows it, else the
// first entry of the typed name.
std::optional<Id> entryOf(const QComboBox* box) {
    const QString text = box->currentText();
    int index = box->currentIndex();
    if (index < 0 || box->itemText(index) != text)
        index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return std::nullopt;
    return box->itemData(index).toLongLong();
}
} // namespace

PickListEditor::PickListEditor(Kind kind, QWidget* parent)
    : Dialog(parent, u(specOf(kind).caption)), kind_(kind) {
    const EditorSpec& spec = specOf(kind);
    setObjectName(u(spec.window));
    // A name typed that no entry has is a new entry: leaving asks first.
    holdEntries([this] { return newEntryTyped(upper_) || newEntryTyped(lower_); });
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    upper_ = makeCombo(frame, QStringLiteral("Combo1"));
    lower_ = makeCombo(frame, QStringLiteral("Combo2"));
    const char* captionNames[] = {"Label1", "Label10"};
    const char* buttonNames[2][3] = {{"Command1", "Command2", "Command5"},
                                     {"Command3", "Command4", "Command6"}};
    const char* buttonCaptions[] = {"添加", "修改", "删除"}; // by Action
    for (Level level : {Upper, Lower}) {
        const int row = level == Upper ? 0 : 1;
        auto* caption = new QLabel(u(spec.levelName[level]), frame);
        caption->setObjectName(u(captionNames[level]));
        grid->addWidget(caption, row, 0);
        grid->addWidget(box(level), row, 1);
        for (Action action : {Add, Rename, Remove})
            grid->addWidget(makeButton(frame, u(buttonNames[level][action]), u(buttonCaptions[action]),
                                       [this, level, action] { act(level, action); }),
                            row, 2 + action);
    }
    layout->addWidget(frame);

    // Picking an upper entry offers its lower entries.
    onPick(upper_, [this](int index) { refill(Lower, upper_->itemData(index).toLongLong()); });
    refill(Upper);
}

// Refills a level's box with its entries; the box shows no text then.
void PickListEditor::refill(Level level, Id parent) {
    guarded(this, [&] {
        auto dbc = newFacade();
        const Entries entries = specOf(kind_).ops[level].read(*dbc, parent);
        QComboBox* b = box(level);
        b->clear();
        for (const auto& [id, name] : entries)
            b->addItem(name, QVariant::fromValue<qlonglong>(id));
        b->setCurrentIndex(-1);
        b->setEditText({});
        if (level == Lower)
            lowerParent_ = parent;
    });
}

std::optional<Id> PickListEditor::named(Level level) {
    const auto id = level == Upper || lowerParent_ ? entryOf(box(level)) : std::nullopt;
    if (!id)
        plainBox(this, QStringLiteral("列表中没有“%1”，请从列表中选择%2")
                           .arg(box(level)->currentText(), u(specOf(kind_).levelName[level])));
    return id;
}

void PickListEditor::act(Level level, Action action) {
    const EditorSpec& spec = specOf(kind_);
    const LevelOps& ops = spec.ops[level];
    // "添加" of the upper row needs nothing; "添加" of the lower row needs an
    // upper entry to add under; "修改" and "删除" need the entry of their row.
    std::optional<Id> parent, entry;
    if (level == Lower && action == Add) {
        if (upper_->currentText().isEmpty()) {
            plainBox(this, u(spec.emptyMessage[Lower][Add]));
            upper_->setFocus();
            return;
        }
        if (!(parent = named(Upper)))
            return;
    } else if (action != Add) {
        if (box(level)->currentText().isEmpty()) {
            plainBox(this, u(spec.emptyMessage[level][action]));
            box(level)->setFocus();
            return;
        }
        if (!(entry = named(level)))
            return;
    }
    QString name;
    if (action != Remove) {
        name = inputBox(this, u(action == Add ? spec.addPrompt[level] : spec.renamePrompt[level]),
                        QStringLiteral("输入"));
        if (name.isEmpty())
            return;
    }
    Rows changed = 0;
    if (!guarded(this, [&] {
            auto dbc = newFacade();
            if (action == Add)
                changed = ops.add(*dbc, s(name), parent.value_or(0));
            else if (action == Rename)
                changed = ops.rename(*dbc, *entry, s(name));
            else
                changed = ops.remove(*dbc, *entry);
        }))
        return;
    if (changed == 0)
        plainBox(this, QStringLiteral("该项已不存在"));
    if (level == Upper)
        refill(Upper);
    else
        refill(Lower, parent ? *parent : *lowerParent_);
}

namespace {
template <PickListEditor::Kind K> void openEditor(QWidget* parent) {
    PickListEditor editor(K, parent);
    editor.exec();
}

void registerPickListEditors() {
    registerWindow(QStringLiteral("frmCPSZ"), openEditor<PickListEditor::Products>);
    registerWindow(QStringLiteral("frmJXSZ"), openEditor<PickListEditor::Models>);
    registerWindow(QStringLiteral("frmZone"), openEditor<PickListEditor::Regions>);
}
} // namespace

TAVIK_REGISTER(registerPickListEditors);

} // namespace tavik::ui
