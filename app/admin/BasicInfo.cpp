// The club's basic information: name, address, telephone and the closing
// line of receipts, kept in the per-user settings.

#include "admin/AdminWindows.h"

#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/Settings.h"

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
    holdEntries();
    FormGrid form(this, 1);
    for (const Field& field : Fields)
        edits_.push_back(
            form.add(QString::fromUtf8(field.label),
                     makeEdit(this, QString::fromUtf8(field.box), readSetting(SystemSetup, field.key))));
    form.addWide(okLeaveRow(this, [this] { save(); }));
    setLayout(form.layout());
}

void BasicInfoWindow::save() {
    // Saved in the order name, telephone, address, closing line.
    writeSetting(SystemSetup, ClubName, edits_[0]->text());
    writeSetting(SystemSetup, ClubPhone, edits_[2]->text());
    writeSetting(SystemSetup, ClubAddress, edits_[1]->text());
    writeSetting(SystemSetup, ReceiptGreeting, edits_[3]->text());
    entriesStored();
    infoBox(this, QStringLiteral("数据设置完成！"));
}

namespace {
void registerBasicInfo() {
    registerDialog<BasicInfoWindow>(QStringLiteral("frmJBZL"));
}
} // namespace
TAVIK_REGISTER(registerBasicInfo);

} // namespace tavik::ui
