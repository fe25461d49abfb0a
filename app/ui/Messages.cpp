/*
 * Shows the program's modal message and input boxes and turns exceptions into them. The message
 * functions end in showBox, which builds a QMessageBox, widens it for its title and blocks until
 * it is answered; they differ in icon, title, buttons and details. A failure travels from guarded
 * to a handler, by default failureBox, which splits it through describe and detailsOf into the
 * visible text and the details part. inputBox stands apart, with its own dialog. Nothing is kept
 * between calls.
 */
#include "ui/Messages.h"

#include "db/DbError.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tavik::ui {

int leastWidthForTitle(const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // With a style bar of 24 pixels and a font height of 20, bar is max(24, 30) = 30, so a title
    // 100 pixels wide needs 100 + 6 * 30 = 280.
    const int bar =
        std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height() * 3 / 2);
    return metrics.horizontalAdvance(title) + 6 * bar;
}

namespace {
const QString Prompt = QStringLiteral("提示");

// A message box is as wide as its text and buttons need, which for a short
// text ("!") leaves the window manager too little of the title bar for the
// title: a row of no height across the box makes it wide enough.
void keepTitleWhole(QMessageBox& box) {
    // Relies on QMessageBox laying itself out in a grid; with any other layout the box keeps its
    // own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    // The grid adds its margins around the spacer, so they come off the width here.
    const int width = leastWidthForTitle(box.windowTitle()) - margins.left() - margins.right();
    // Row rowCount() lies just below the last one, so nothing is displaced; the grid takes
    // ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton, const QString& details = {}) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setDefaultButton(defaultButton);
    // Escape or closing the window then counts as No, so a dismissed question never reads as
    // consent.
    if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    // Must follow setDetailedText, which rebuilds the box's layout and would drop the added row.
    keepTitleWhole(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void infoBox(QWidget* parent, const QString& text, const QString& details) {
    showBox(parent, QMessageBox::Information, Prompt, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

// infoBox returns once the message is closed, so the focus moves after the modal box has gone.
void refuse(QWidget* window, const QString& message, QWidget* box) {
    infoBox(window, message);
    if (box)
        box->setFocus();
}

bool askCritical(QWidget* parent, const QString& text) {
    return showBox(parent, QMessageBox::Critical, Prompt, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

bool confirmDelete(QWidget* parent) {
    return askCritical(parent, QStringLiteral("您是否确定要删除该项记录"));
}

bool askYesNo(QWidget* parent, const QString& text) {
    return showBox(parent, QMessageBox::Question, Prompt, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

void plainBox(QWidget* parent, const QString& text, const QString& title) {
    showBox(parent, QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void detailedBox(QWidget* parent, const QString& text, const QString& details, const QString& title) {
    showBox(parent, QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok, details);
}

void errorBox(QWidget* parent, const QString& text, const QString& title) {
    showBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void permissionDenied(QWidget* parent) {
    infoBox(parent, QStringLiteral("权限限制"));
}

// The pointer form of dynamic_cast yields null for other exceptions, which fall back to what(),
// read as UTF-8.
QString describe(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return QString::fromStdString(dbError->description());
    return QString::fromUtf8(error.what());
}

// The empty text for other exceptions makes showBox leave the details part out.
QString detailsOf(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return QString::fromStdString(dbError->details());
    return {};
}

void failureBox(QWidget* parent, const std::exception& error) {
    infoBox(parent, describe(error), detailsOf(error));
}

// Only exceptions derived from std::exception are caught; others pass through, as does whatever
// onFailure itself throws. Work the action did before throwing is not undone here.
bool guarded(const std::function<void()>& action,
             const std::function<void(const std::exception&)>& onFailure) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        onFailure(error);
        return false;
    }
}

bool guarded(QWidget* window, const std::function<void()>& action) {
    return guarded(action, [window](const std::exception& error) { failureBox(window, error); });
}

// An empty text accepted with OK looks the same to the caller as Cancel.
QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    // Selects text input, so the line edit sought below exists. Its limit grows to fit this
    // default, since setMaxLength cuts longer text: were TextLength 50, a default of 60 characters
    // would make it 60.
    dialog.setTextValue(defaultText);
    // What a window asks for is a name.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(std::max(TextLength, static_cast<int>(defaultText.size())));
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

} // namespace tavik::ui
