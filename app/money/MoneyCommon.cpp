#include "money/MoneyCommon.h"

#include "core/NumberText.h"
#include "ui/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace tavik::ui {

std::optional<Money> amountOf(const QString& text) {
    auto money = Money::parse(text.trimmed().toStdString());
    if (!money || std::fabs(money->yuan()) > MaxAmount)
        return std::nullopt;
    return money;
}

QString amountText(Money amount) { return QString::fromStdString(amount.text()); }

std::optional<Id> idOf(const QString& key) {
    if (!key.startsWith(QLatin1Char('e')))
        return std::nullopt;
    auto id = parseInteger(key.mid(1).toStdString());
    if (!id)
        return std::nullopt;
    return static_cast<Id>(*id);
}

bool guarded(QWidget* window, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        failureBox(window, error);
        return false;
    }
}

namespace {
class FocusWatch : public QObject {
public:
    FocusWatch(QWidget* widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), type_(type), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            action_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};
} // namespace

void onFocusOut(QWidget* widget, std::function<void()> action) {
    new FocusWatch(widget, QEvent::FocusOut, std::move(action));
}
void onFocusIn(QWidget* widget, std::function<void()> action) {
    new FocusWatch(widget, QEvent::FocusIn, std::move(action));
}

QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, grid->parentWidget());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    return label;
}

CheckList::CheckList(QWidget* parent, const QString& objectName, const QStringList& headers) : QTreeWidget(parent) {
    setObjectName(objectName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderLabels(headers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0 && !filling_ && tick_)
            tick_();
    });
}

void CheckList::setCheckable(bool on) {
    checkable_ = on;
    filling_ = true;
    for (int i = 0; i < count(); ++i) {
        if (on)
            topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
    filling_ = false;
}

void CheckList::clearRows() {
    filling_ = true;
    clear();
    filling_ = false;
}

void CheckList::addRow(const QString& key, const QStringList& texts) {
    filling_ = true;
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, Qt::UserRole, key);
    if (checkable_)
        item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    if (count() == 1)
        setCurrentItem(item);
    filling_ = false;
}

QString CheckList::key(int row) const { return topLevelItem(row)->data(0, Qt::UserRole).toString(); }
QString CheckList::text(int row, int column) const { return topLevelItem(row)->text(column); }
bool CheckList::isChecked(int row) const { return checkable_ && topLevelItem(row)->checkState(0) == Qt::Checked; }
void CheckList::setChecked(int row, bool on) {
    if (checkable_)
        topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> CheckList::checkedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            rows.push_back(i);
    return rows;
}

int CheckList::selectedRow() const {
    const auto* item = currentItem();
    return item && item->isSelected() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

} // namespace tavik::ui
