#pragma once

// What the checkout, account and statistics windows share: amounts as the
// windows show them, a list with check boxes, focus hooks and the guard that
// turns a failure into one "提示" box.

#include "core/Money.h"
#include "core/NumberText.h"
#include "facade/eTavecDBCall.h"
#include "ui/FocusHooks.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;

namespace tavik::ui {

// A label and its field in one row of a grid.
QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field);

// The value of the last record's property ("the last one wins").
template <class R, class F>
QString lastOf(const Records<R>& records, F field) {
    if (!records || records->empty())
        return {};
    return QString::fromUtf8((records->back().*field).c_str());
}
inline QString q(const RecordText& text) { return QString::fromUtf8(text.c_str()); }

// A report-view list whose rows can carry check boxes, keyed "e" and the ID.
class CheckList : public QTreeWidget {
public:
    CheckList(QWidget* parent, const QString& objectName, const QStringList& headers);

    // Whether rows carry check boxes; switching clears every tick.
    void setCheckable(bool on);
    bool checkable() const { return checkable_; }
    void clearRows();
    void addRow(const QString& key, const QStringList& texts);
    int count() const { return topLevelItemCount(); }
    QString key(int row) const;
    QString text(int row, int column) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool on);
    std::vector<int> checkedRows() const;
    int selectedRow() const;
    // Runs whenever a row's tick changes (by a click or by code).
    void setTickHandler(std::function<void()> handler) { tick_ = std::move(handler); }

private:
    bool checkable_ = false;
    bool filling_ = false;
    std::function<void()> tick_;
};

} // namespace tavik::ui
