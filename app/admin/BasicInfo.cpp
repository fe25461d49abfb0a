// The club's basic information: name, address, telephone and the closing
// line of receipts, kept in the per-user settings.

#include "admin/AdminWindows.h"

#include "main/Registry.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace tavik::ui {

namespace {
struct Field {
    const char* box;
    const char* label;
    const QString& key;
};
const Field Fields[] = {
    {"Text1", "公司名称", ClubName},
    {"Text2", "地址", ClubAddress},
    {"Text3", "电话", ClubPhone},
    {"Text4", "小票问候语", ReceiptGreeting},
};
} // namespace

BasicInfoWindow::BasicInfoWindow(QWidget* parent) : Dialog(parent, QStringLiteral("基本资料"), NoCloseBox) {
    setObjectName(QStringLiteral("frmJBZL"));
    auto* form = new QFormLayout(this);
    for (const Field& field : Fields) {
        auto* edit = makeEdit(this, QString::fromUtf8(field.box), readSetting(SystemSetup, field.key));
        edits_.push_back(edit);
        form->addRow(QString::fromUtf8(field.label), edit);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { save(); });
    makeDefault(ok);
    buttons->addWidget(ok);
    buttons->addWidget(makeButton(this, QStringLiteral("Command2"), QStringLiteral("离开"), [this] { leave(); }));
    form->addRow(buttons);
}

void BasicInfoWindow::save() {
    // Saved in the order name, telephone, address, closing line.
    writeSetting(SystemSetup, ClubName, edits_[0]->text());
    writeSetting(SystemSetup, ClubPhone, edits_[2]->text());
    writeSetting(SystemSetup, ClubAddress, edits_[1]->text());
    writeSetting(SystemSetup, ReceiptGreeting, edits_[3]->text());
    infoBox(this, QStringLiteral("数据设置完成！"));
}

namespace {
void registerBasicInfo() {
    registerDialog<BasicInfoWindow>(QStringLiteral("frmJBZL"));
}
} // namespace
TAVIK_REGISTER(registerBasicInfo);

} // namespace tavik::ui
