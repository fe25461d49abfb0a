// The About box: the product and its edition.

#include "admin/AdminWindows.h"

#include "main/Registry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

AboutBox::AboutBox(QWidget* parent) : Dialog(parent, QStringLiteral("关于")) {
    setObjectName(QStringLiteral("frmAbout"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Corvane"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont font = title->font();
    font.setPointSize(20);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    auto* edition = new QLabel(QStringLiteral("V2010-网络版"), this);
    edition->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(edition);
    auto* ok = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { leave(); });
    makeDefault(ok);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

namespace {
void registerAbout() {
    registerDialog<AboutBox>(QStringLiteral("frmAbout"));
}
} // namespace
TAVIK_REGISTER(registerAbout);

} // namespace tavik::ui
