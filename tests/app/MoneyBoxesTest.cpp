// Every price and amount box of every window keeps the fen: a figure typed
// with more decimals shows, once the box is left, as it is stored.

#include "WindowWalk.h"

#include "ui/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// The text box a caption names: its buddy, or the first text box of the row
// it is the buddy of (a combo box's text is a choice, not a figure).
QLineEdit* boxNamedBy(const QLabel* caption) {
    QWidget* buddy = caption->buddy();
    if (!buddy || qobject_cast<QComboBox*>(buddy))
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(buddy))
        return edit;
    for (QLineEdit* edit : buddy->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            return edit;
    return nullptr;
}

QStringList moneyBoxesThatDoNotKeepTheFen(QWidget* window) {
    QStringList faults;
    for (const QLabel* caption : window->findChildren<QLabel*>()) {
        QLineEdit* box = boxNamedBy(caption);
        if (box && namesMoney(caption->text()) && box->isEnabled() && !box->isReadOnly() &&
            !box->property("keepsFen").toBool())
            faults << where(box) + QStringLiteral(" (") + caption->text() + QStringLiteral(")");
    }
    return faults;
}

class MoneyBoxWalk : public WindowWalk {};

TEST_F(MoneyBoxWalk, EveryPriceAndAmountBoxKeepsTheFen) {
    fillEveryFrame();
    const WindowCheck check{
        [](QWidget* window) { return onEveryPage(window, moneyBoxesThatDoNotKeepTheFen); }, {}};
    QStringList faults = walkEveryWindow(check);
    faults.removeDuplicates();
    EXPECT_EQ(faults, QStringList());
}

} // namespace
} // namespace tavik::test
