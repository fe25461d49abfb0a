#include "WindowSizes.h"

#include "ui/Controls.h"
#include "ui/ReportList.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace tavik::test {

using namespace tavik::ui;

namespace {
// The parts of a window a person reads: widgets the window lays out, not the
// inner parts of a list or a scrolled page.
bool insideScrolledContent(const QWidget* widget, const QWidget* window) {
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QToolBar*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

bool plainText(const QLabel* label) {
    return label->pixmap().isNull() && !Qt::mightBeRichText(label->text()) && !label->text().contains(u'\n');
}

// A value at the length a person meets it: a name, an address or a remark by
// its first ten characters (a longer one scrolls in its box), a date, an
// amount or a document number whole.
QString realistic(const QString& text) {
    const bool latin = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return latin ? text : text.left(10);
}

} // namespace

QStringList cutOff(QWidget* window, bool listsShowEveryColumn) {
    QStringList faults;
    const QRect inside = window->rect();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || insideScrolledContent(widget, window) ||
            qobject_cast<QTabBar*>(widget->parentWidget()))
            continue;
        const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!inside.contains(at))
            faults << QStringLiteral("%1 lies outside the window").arg(where(widget));
        const QSize least = widget->minimumSizeHint();
        // A tab bar asks room for its scroll buttons, which it shows only when
        // needed (checked below).
        const bool shrinkable =
            widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored || qobject_cast<QTabBar*>(widget);
        if (!shrinkable && least.isValid() &&
            (widget->width() < least.width() || widget->height() < least.height()))
            faults << QStringLiteral("%1 is %2×%3, needs %4×%5")
                          .arg(where(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(least.width())
                          .arg(least.height());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && plainText(label)) {
            // A caption shows whole; a stored value at its realistic length.
            const QString shown =
                label->property("tavikValue").toBool() ? realistic(label->text()) : label->text();
            const int needed = label->fontMetrics().horizontalAdvance(shown);
            if (needed > label->contentsRect().width())
                faults << QStringLiteral("%1 shows \"%2\" in %3 of %4 pixels")
                              .arg(where(widget), shown)
                              .arg(label->contentsRect().width())
                              .arg(needed);
        }
        if (auto* list = dynamic_cast<ReportList*>(widget)) {
            int total = 0;
            for (int c = 0; c < list->header()->count(); ++c) {
                if (list->isColumnHidden(c))
                    continue;
                const int needed = list->neededWidth(c);
                if (list->columnWidth(c) < needed)
                    faults << QStringLiteral("%1 column %2 \"%3\" is %4 wide, needs %5")
                                  .arg(where(list))
                                  .arg(c)
                                  .arg(list->columnTitles().value(c))
                                  .arg(list->columnWidth(c))
                                  .arg(needed);
                total += list->columnWidth(c);
            }
            // A list shows its columns as designed unless its window is as
            // wide as the desk; it scrolls to the texts wider than designed.
            const int chrome = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
            const int shown = std::min(total, list->sizeHint().width() - chrome);
            if (listsShowEveryColumn && window->width() < DeskWidth && list->viewport()->width() < shown)
                faults << QStringLiteral("%1 shows %2 of its %3 pixels of columns")
                              .arg(where(list))
                              .arg(list->viewport()->width())
                              .arg(total);
        }
    }
    for (auto* more : window->findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        if (more->isVisibleTo(window))
            faults << QStringLiteral("the menu bar folds menus behind »");
    for (auto* tabs : window->findChildren<QTabBar*>())
        if (tabs->isVisibleTo(window) && tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton")) &&
            tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"))->isVisibleTo(window))
            faults << QStringLiteral("%1 scrolls its tabs").arg(where(tabs));
    for (auto* more : window->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        if (more->isVisibleTo(window))
            faults << QStringLiteral("%1 folds buttons behind »").arg(where(more->parentWidget()));
    return faults;
}

QStringList offTheDesk(const QWidget* window) {
    QStringList faults;
    if (window->width() > DeskWidth || window->height() > DeskHeight)
        faults << QStringLiteral("it is %1×%2, larger than the desk's %3×%4")
                      .arg(window->width())
                      .arg(window->height())
                      .arg(DeskWidth)
                      .arg(DeskHeight);
    const QSize least = window->minimumSize();
    if (least.width() > DeskWidth || least.height() > DeskHeight) {
        // The widest part of it, to say where the room goes.
        const QWidget* widest = nullptr;
        for (const QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisibleTo(window) && !insideScrolledContent(widget, window) && !widget->layout() &&
                (!widest || widget->minimumSizeHint().width() > widest->minimumSizeHint().width()))
                widest = widget;
        faults << QStringLiteral("it cannot be made smaller than %1×%2 (%3 needs %4)")
                      .arg(least.width())
                      .arg(least.height())
                      .arg(widest ? where(widest) : QString())
                      .arg(widest ? widest->minimumSizeHint().width() : 0);
    }
    return faults;
}

namespace {
// What a person types into an empty box: a ten-character name, or as much
// of one as the box takes.
QString typed(int maxLength) {
    return QString::fromStdString(LongText).left(std::min(maxLength, 10));
}

// The room a line edit gives its text, as it paints it.
int textRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int EditMargin = 2; // QLineEdit's own, at either side of its text
    return contents.width() - margins.left() - margins.right() - 2 * EditMargin;
}

int comboRoom(const QComboBox* combo) {
    if (combo->isEditable())
        return textRoom(combo->lineEdit());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    return combo->style()
               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
               .width() -
           2;
}

// Boxes too narrow for their values: each text, combo and date box shows its
// value at a realistic length whole.
QStringList valuesCut(QWidget* window) {
    QStringList faults;
    const auto check = [&](QWidget* box, const QStringList& values, int room) {
        const QFontMetrics metrics = box->fontMetrics();
        for (const QString& value : values)
            if (metrics.horizontalAdvance(value) > room) {
                faults << QStringLiteral("%1 shows \"%2\" in %3 of %4 pixels")
                              .arg(where(box), value)
                              .arg(room)
                              .arg(metrics.horizontalAdvance(value));
                return;
            }
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || insideScrolledContent(widget, window))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->echoMode() == QLineEdit::Normal)
                check(edit, {realistic(edit->text()), typed(edit->maxLength())}, textRoom(edit));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList values{realistic(combo->currentText())};
            for (int i = 0; i < combo->count(); ++i)
                values << realistic(combo->itemText(i));
            if (combo->isEditable())
                values << typed(combo->lineEdit()->maxLength());
            check(combo, values, comboRoom(combo));
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(widget)) {
            const QDateTime widest(QDate(2026, 12, 28), QTime(23, 58, 58));
            if (auto* inner = picker->findChild<QLineEdit*>())
                check(picker, {picker->text(), picker->locale().toString(widest, picker->displayFormat())},
                      textRoom(inner));
        }
    }
    return faults;
}

// Text boxes that take a text of any length: each has the length its column can mean.
QStringList lengthless(QWidget* window) {
    QStringList faults;
    for (auto* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly() ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        // A text far longer than any column means, pasted over the box's
        // whole text, is refused or cut. (A box may bound what is typed by its
        // validator, so that a longer value stored before still shows whole.)
        // The window hears nothing of it, and the box is put back.
        const QString tooLong(TextLength * 100, u'x');
        const QString before = edit->text();
        const QSignalBlocker quiet(edit);
        edit->selectAll();
        edit->insert(tooLong);
        const bool bounded = edit->text().size() < tooLong.size();
        if (edit->text() != before)
            edit->setText(before);
        if (!bounded)
            faults << QStringLiteral("%1 takes a text of any length")
                          .arg(qobject_cast<QComboBox*>(edit->parentWidget()) ? where(edit->parentWidget())
                                                                              : where(edit));
    }
    return faults;
}

// Every list of the window filled with many long rows, and a very long entry
// in every combo box's list: the window keeps its size (the lists scroll, the
// entry shows in the open list).
QStringList growsAsListsFill(QWidget* window) {
    const QSize before = window->size();
    for (auto* combo : window->findChildren<QComboBox*>())
        if (combo->isVisibleTo(window))
            combo->addItem(QString::fromStdString(LongText).repeated(32));
    for (auto* list : window->findChildren<ReportList*>()) {
        if (!list->isVisibleTo(window))
            continue;
        const QString text = QString::fromStdString(LongText).repeated(3);
        list->beginFill();
        for (int row = 0; row < 60; ++row)
            list->addRow(QStringLiteral("e%1").arg(row + 1),
                         QStringList(list->columnTitles().size(), text + QString::number(row)));
        list->endFill();
    }
    settle(window);
    if (window->size() == before)
        return {};
    return {QStringLiteral("it grows from %1×%2 to %3×%4 as its lists fill")
                .arg(before.width())
                .arg(before.height())
                .arg(window->width())
                .arg(window->height())};
}

// A window a person can close by sight: its close box, or a button that leaves it.
QStringList noWayOut(QWidget* window) {
    if (window->windowFlags().testFlag(Qt::WindowCloseButtonHint))
        return {};
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && QStringList{QStringLiteral("离开"), QStringLiteral("退出"),
                                                       QStringLiteral("取消"), QStringLiteral("关闭")}
                                               .contains(button->text()))
            return {};
    return {QStringLiteral("it has neither a close box nor a button that leaves it")};
}

} // namespace

WindowCheck sizeChecks() {
    const auto asOpened = [](QWidget* window) {
        QStringList faults = onEveryPage(window, [](QWidget* w) { return cutOff(w, true); });
        faults << offTheDesk(window) << noWayOut(window) << onEveryPage(window, valuesCut)
               << onEveryPage(window, lengthless);
        return faults;
    };
    const auto atLeastSize = [](QWidget* window) {
        QStringList faults = growsAsListsFill(window);
        // Made as small as it goes, it still shows every box, caption and value.
        window->resize(window->minimumSize());
        settle(window);
        for (const QString& fault : cutOff(window, false) + valuesCut(window))
            faults << QStringLiteral("at its least size: ") + fault;
        return faults;
    };
    return {asOpened, atLeastSize};
}

} // namespace tavik::test
