#include "ui/FocusHooks.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace tavik::ui {

namespace {
bool movedByOperator(const QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

class FocusHook : public QObject {
public:
    FocusHook(QWidget* widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), type_(type), action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && movedByOperator(static_cast<QFocusEvent*>(event)))
            action_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

// What a box shows: a text box's text, a combo box's.
QString textOf(const QWidget* box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    return {};
}

class ChangedLeave : public QObject {
public:
    ChangedLeave(QWidget* box, std::function<void()> action)
        : QObject(box), box_(box), action_(std::move(action)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The text is kept from the entry until the operator leaves: back
            // from the box's list, a message box or another window the
            // operator is still in the box, and a change made before a
            // refusal moved the focus away by code still counts when the
            // operator comes back and leaves.
            if (!entered_)
                entered_ = textOf(box_);
        } else if (event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            if (movedByOperator(focus)) {
                // A leave whose entry went unseen counts as a change.
                const bool changed = !entered_ || textOf(box_) != *entered_;
                entered_.reset();
                if (changed)
                    action_();
            } else if (focus->reason() != Qt::PopupFocusReason &&
                       focus->reason() != Qt::ActiveWindowFocusReason && entered_ &&
                       textOf(box_) == *entered_) {
                // Left by code as it was entered: the next entry measures
                // against what the box then shows (a window may fill it
                // meanwhile).
                entered_.reset();
            }
        }
        return false;
    }

private:
    QWidget* box_;
    std::function<void()> action_;
    std::optional<QString> entered_;
};
} // namespace

namespace {
// The property holding the default figure of a box (markDefault).
constexpr const char* DefaultFigure = "tavikDefault";

// "0", "0.0", "0.00": a zero as a box shows it before anything is typed.
bool isPlaceholderZero(QStringView text) {
    if (!text.startsWith(u'0'))
        return false;
    const QStringView rest = text.mid(1);
    return rest.isEmpty() || (rest.size() > 1 && rest.startsWith(u'.') &&
                              std::all_of(rest.begin() + 1, rest.end(), [](QChar c) { return c == u'0'; }));
}

class PlaceholderEntry : public QObject {
public:
    explicit PlaceholderEntry(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Tab selects the whole text by itself (QLineEdit); a click puts the
        // cursor where it fell as the button goes down, so the text is
        // selected as the button comes up, when the click has not selected
        // part of it by dragging -- whether the click brought the focus in
        // or found it there (back from the message that put the figure back,
        // the operator clicks into the box the focus is in). The focus coming
        // in any other way (a window opening on the box, a check putting the
        // focus back) selects it at once, so the first key replaces it; back
        // from the box's own menu the selection stays as the operator left it.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            clickedIn_ = false;
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && !box_->isReadOnly() &&
                !box_->hasSelectedText() && replacedByTyping())
                box_->selectAll();
        } else if (event->type() == QEvent::MouseButtonPress) {
            clickedIn_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease && clickedIn_) {
            clickedIn_ = false;
            if (!box_->isReadOnly() && !box_->hasSelectedText() && replacedByTyping())
                box_->selectAll();
        }
        return false;
    }

private:
    // A zero, or the box's default untouched: QLineEdit counts typing,
    // pasting and deleting as edits, and a text set by code as none.
    bool replacedByTyping() const {
        const QString text = box_->text();
        const QVariant figure = box_->property(DefaultFigure);
        return isPlaceholderZero(text) ||
               (figure.isValid() && !text.isEmpty() && text == figure.toString() && !box_->isModified());
    }

    QLineEdit* box_;
    bool clickedIn_ = false;
};
} // namespace

void selectPlaceholderOnEntry(QWidget* widget) {
    auto* box = qobject_cast<QLineEdit*>(widget);
    if (!box || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return;
    const QObjectList& children = box->children();
    if (std::none_of(children.begin(), children.end(),
                     [](const QObject* child) { return dynamic_cast<const PlaceholderEntry*>(child); }))
        new PlaceholderEntry(box);
}

QLineEdit* markDefault(QLineEdit* box) {
    box->setProperty(DefaultFigure, box->text());
    return box;
}

void putBack(QLineEdit* box, const QString& figure) {
    box->setText(figure);
    box->setProperty(DefaultFigure, figure);
    box->selectAll();
}

namespace {
class WheelInUse : public QObject {
public:
    explicit WheelInUse(QWidget* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    // An event left ignored goes on to the box's parent, and so up to what
    // scrolls.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel || box_->hasFocus())
            return false;
        event->ignore();
        return true;
    }

private:
    QWidget* box_;
};
} // namespace

void wheelOnlyInUse(QWidget* widget) {
    if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget))
        return;
    const QObjectList& children = widget->children();
    if (std::any_of(children.begin(), children.end(),
                    [](const QObject* child) { return dynamic_cast<const WheelInUse*>(child); }))
        return;
    // Qt gives these boxes the focus as the wheel turns over them.
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    new WheelInUse(widget);
}

void onLeave(QWidget* widget, std::function<void()> action) {
    new FocusHook(widget, QEvent::FocusOut, std::move(action));
}

void onEnter(QWidget* widget, std::function<void()> action) {
    new FocusHook(widget, QEvent::FocusIn, std::move(action));
}

void onLeaveChanged(QWidget* widget, std::function<void()> action) {
    new ChangedLeave(widget, std::move(action));
}

} // namespace tavik::ui
