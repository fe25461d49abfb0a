/*
 * Builds one list frame from its FrameSpec and keeps the list's total in the status bar. A click
 * on a button finds the handler registered under the toolbar's name and runs it with the main
 * window, this frame and the button. Rows filled in by hand belong between beginRefresh() and
 * endRefresh(), while putRow() and removeRow() change a single row and count again. Each total is
 * written through setCountText().
 */
#include "main/ListFrame.h"

#include "main/MainWindow.h"
#include "main/Registry.h"
#include "ui/Controls.h"
#include "ui/Messages.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavik::ui {

// The spec is kept by reference and must outlive the frame.
ListFrame::ListFrame(MainWindow& main, const FrameSpec& spec, QWidget* parent)
    : QGroupBox(QString::fromUtf8(spec.caption), parent), main_(main), spec_(spec) {
    setObjectName(QString::fromUtf8(spec.frame));
    auto* layout = new QVBoxLayout(this);
    // An empty name means a frame without a toolbar: toolbar_ stays null and buttonCount() is 0.
    if (*spec.toolbar) {
        toolbar_ = new QToolBar(this);
        toolbar_->setObjectName(QString::fromUtf8(spec.toolbar));
        toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const QString toolbarName = toolbar_->objectName();
        for (int i = 0; i < spec.buttons.size(); ++i) {
            const Button button = spec.buttons[i];
            QAction* action = toolbar_->addAction(captionOf(button));
            // Numbered from 1, so the second button of "Toolbar26" is "Toolbar26#2"; the main
            // window files the action under this name for the permissions.
            action->setObjectName(toolbarName + u'#' + QString::number(i + 1));
            action->setVisible(!spec.hiddenButtons.count(button));
            action->setEnabled(!spec.disabledButtons.count(button));
            connect(action, &QAction::triggered, this, [this, toolbarName, button] {
                // Looked up at the click, not while building; a toolbar without a handler ignores
                // it.
                if (const ToolbarHandler* handler = findToolbarHandler(toolbarName))
                    guarded(this, [&] { (*handler)(main_, *this, button); });
            });
            buttons_.push_back(action);
        }
        showEveryButton(toolbar_);
        layout->addWidget(toolbar_);
    }
    list_ = new ReportList(this, QString::fromUtf8(spec.list));
    list_->setColumns(spec.columns);
    list_->setSortOnHeaderClick(spec.columnClick == ColumnClick::Sorts);
    if (*spec.doubleClickWindow) {
        const QString window = QString::fromUtf8(spec.doubleClickWindow);
        list_->setDoubleClickHandler([this, window] { main_.openModal(window); });
    }
    layout->addWidget(list_);
}

// Positions run from 1 to buttonCount(); 0 or anything beyond gives null.
QAction* ListFrame::button(int position) const {
    if (position < 1 || position > buttonCount())
        return nullptr;
    return buttons_[static_cast<std::size_t>(position - 1)];
}

void ListFrame::beginRefresh() {
    setCountText(QString());
    list_->beginFill();
}

void ListFrame::endRefresh() {
    list_->endFill();
    filled_ = true;
    writeCount();
}

void ListFrame::writeCount() {
    setCountText(QStringLiteral("总数：") + QString::number(list_->count()));
}

void ListFrame::putRow(const QString& key, const QStringList& texts, int place) {
    list_->putRow(key, texts, place);
    writeCount();
}

void ListFrame::removeRow(const QString& key) {
    list_->removeRow(key);
    writeCount();
}

void ListFrame::setCountText(const QString& text) {
    // The bar shows the total of the list refreshed last, never beside another's.
    const StatusPanel other =
        spec_.countPanel == StatusPanel::WideCount ? StatusPanel::Count : StatusPanel::WideCount;
    main_.setStatusText(other, QString());
    main_.setStatusText(spec_.countPanel, text);
}

} // namespace tavik::ui
