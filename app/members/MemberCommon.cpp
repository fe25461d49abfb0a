#include "members/MemberCommon.h"

#include "core/Clock.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <cmath>

namespace tavik::ui::members {

QString singleText(double value) {
    const float single = static_cast<float>(value);
    if (single == 0.0f || std::isnan(single))
        return QStringLiteral("0");
    return QString::asprintf("%.7G", static_cast<double>(single));
}

std::optional<float> singleOf(const QString& text) {
    if (auto number = numberOf(text))
        return static_cast<float>(*number);
    return std::nullopt;
}

bool attempt(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        failureBox(parent, error);
        return false;
    }
}

FieldGrid::FieldGrid(QWidget* owner, int pairs) : owner_(owner), grid_(new QGridLayout), pairs_(pairs) {}

void FieldGrid::place(const QString& caption, QWidget* widget) {
    auto* label = new QLabel(caption, owner_);
    label->setBuddy(widget);
    grid_->addWidget(label, row_, column_ * 2);
    grid_->addWidget(widget, row_, column_ * 2 + 1);
    if (++column_ == pairs_) {
        column_ = 0;
        ++row_;
    }
}

void FieldGrid::addWide(QWidget* widget) {
    if (column_ != 0) {
        column_ = 0;
        ++row_;
    }
    grid_->addWidget(widget, row_++, 0, 1, pairs_ * 2);
}

void FieldGrid::addWide(QLayout* layout) {
    if (column_ != 0) {
        column_ = 0;
        ++row_;
    }
    grid_->addLayout(layout, row_++, 0, 1, pairs_ * 2);
}

QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items, const QString& text,
                     bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    combo->addItems(items);
    if (editable)
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
    return combo;
}

QDateEdit* makeDatePicker(QWidget* parent, const QString& name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    const DateTime today = Clock::today();
    picker->setDate(QDate(today.year, today.month, today.day));
    return picker;
}

QString pickerText(const QDateEdit* picker) {
    const QDate date = picker->date();
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

void setPicker(QDateEdit* picker, const QString& recordDate) {
    if (auto date = dateOf(recordDate))
        picker->setDate(QDate(date->year, date->month, date->day));
}

QLineEdit* makeAmount(QWidget* parent, const QString& name, const QString& text) {
    QLineEdit* edit = makeEdit(parent, name, text);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLineEdit* makeShown(QWidget* parent, const QString& name, const QString& text) {
    QLineEdit* edit = makeEdit(parent, name, text);
    edit->setEnabled(false);
    return edit;
}

QHBoxLayout* okLeaveRow(Dialog* dialog, const std::function<void()>& ok, QPushButton** okButton,
                        const QString& leaveName) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* confirm = makeButton(dialog, QStringLiteral("Command1"), QStringLiteral("确定"), ok);
    Dialog::makeDefault(confirm);
    row->addWidget(confirm);
    row->addWidget(makeButton(dialog, leaveName, QStringLiteral("离开"), [dialog] { dialog->leave(); }));
    if (okButton)
        *okButton = confirm;
    return row;
}

void setComboItems(QComboBox* combo, const QStringList& items) {
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(typed);
    else
        combo->setCurrentIndex(combo->findText(typed));
}

QStringList categoryNames() {
    QStringList names;
    if (auto categories = newFacade()->HYSearch())
        for (const auto& category : *categories)
            names << text(category.HName);
    return names;
}

namespace {
QStringList memberField(RecordText CusRecord::*field) {
    QStringList values;
    if (auto found = newFacade()->ShowCustomersEnp())
        for (const auto& member : *found)
            values << text(member.*field);
    return values;
}
} // namespace

QStringList memberCardNumbers() { return memberField(&CusRecord::CustomerNumber); }
QStringList memberNames() { return memberField(&CusRecord::CustomerName); }

std::optional<Records<CusRecord>> findMembers(QWidget* window, bool byNumber, TextCombo* box) {
    if (box->text().isEmpty()) {
        infoBox(window, byNumber ? QStringLiteral("会员编号不能为空") : QStringLiteral("会员名称不能为空"));
        box->setFocus();
        return std::nullopt;
    }
    std::optional<Records<CusRecord>> found;
    attempt(window, [&] {
        auto dbc = newFacade();
        found = byNumber ? dbc->ShowCustomersEnpByNumber(s(box->text().trimmed()))
                         : dbc->ShowCustomersEnpByKey(s(box->text()));
    });
    return found;
}

ListFrame* memberFrame() {
    MainWindow* main = MainWindow::instance();
    return main ? main->frameOfList(QStringLiteral("lstEnp")) : nullptr;
}

void fillMemberList(ListFrame& frame, const Records<CusRecord>& found) {
    frame.beginRefresh();
    if (found)
        for (const auto& m : *found)
            frame.list()->addRow(toKey(text(m.ID)),
                                 {text(m.CustomerNumber), text(m.CType), text(m.CustomerName), text(m.RHSJ),
                                  text(m.Status), text(m.Employee), text(m.Phone), text(m.Address), text(m.SSFB)});
    frame.endRefresh();
}

ListFrame* pointsFrame() {
    MainWindow* main = MainWindow::instance();
    return main ? main->frameOfList(QStringLiteral("lstJFGL")) : nullptr;
}

void fillPointsList(ListFrame& frame, const Records<CusRecord>& found) {
    frame.beginRefresh();
    if (found)
        for (const auto& m : *found) {
            const QString jf = text(m.JF), jf1 = text(m.JF1), jf2 = text(m.JF2);
            // Remaining points: JF + JF1 - JF2, each step in single precision.
            // A counter that is no number leaves the remainder empty.
            QString remaining;
            auto a = singleOf(jf), b = singleOf(jf1), c = singleOf(jf2);
            if (a && b && c) {
                const float sum = *a + *b;
                remaining = singleText(sum - *c);
            }
            frame.list()->addRow(toKey(text(m.ID)), {text(m.CustomerNumber), text(m.CType), text(m.CustomerName),
                                                     jf, jf1, jf2, remaining, text(m.SSFB)});
        }
    frame.endRefresh();
}

std::optional<Id> selectedId(const ReportList* list) {
    if (!list || list->selectedRow() < 0)
        return std::nullopt;
    bool ok = false;
    const Id id = fromKey(list->selectedKey()).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

} // namespace tavik::ui::members

#include <QFocusEvent>

namespace tavik::ui::members {
namespace {
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject* owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
                action_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};
} // namespace

void onFocusOut(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new FocusOutFilter(widget, std::move(action)));
}
} // namespace tavik::ui::members
