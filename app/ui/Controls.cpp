#include "ui/Controls.h"

#include "core/Clock.h"
#include "ui/Texts.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>

namespace tavik::ui {

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        std::function<void()> action) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text, int maxLength,
                    bool password) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLineEdit* makeAmount(QWidget* parent, const QString& objectName, const QString& text) {
    QLineEdit* edit = makeEdit(parent, objectName, text);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

namespace {
class Figure : public QLabel {
public:
    Figure(const QString& text, QWidget* parent, int leastPixels)
        : QLabel(text, parent), least_(leastPixels) {}
    QSize minimumSizeHint() const override {
        const QSize hint = QLabel::minimumSizeHint();
        return {std::max(hint.width(), least_), hint.height()};
    }
    QSize sizeHint() const override {
        const QSize hint = QLabel::sizeHint();
        return {std::max(hint.width(), least_), hint.height()};
    }

private:
    int least_;
};
} // namespace

QLabel* makeFigure(QWidget* parent, const QString& objectName, const QString& text, int leastPixels) {
    auto* figure = new Figure(text, parent, leastPixels);
    figure->setObjectName(objectName);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return figure;
}

void showEveryButton(QToolBar* toolbar) {
    toolbar->setMinimumWidth(toolbar->sizeHint().width());
}

QLineEdit* makeShown(QWidget* parent, const QString& objectName, const QString& text) {
    QLineEdit* edit = makeEdit(parent, objectName, text);
    edit->setEnabled(false);
    return edit;
}

QPlainTextEdit* makeMemo(QWidget* parent, const QString& objectName, int maxLength) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(objectName);
    memo->setTabChangesFocus(true);
    if (maxLength > 0)
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
            const QString text = memo->toPlainText();
            if (text.size() <= maxLength)
                return;
            const QSignalBlocker quiet(memo);
            memo->setPlainText(text.left(maxLength));
            memo->moveCursor(QTextCursor::End);
        });
    return memo;
}

QToolBar* makeToolbar(QWidget* parent, const QString& objectName, const Buttons& buttons,
                      std::function<void(Button)> clicked, const Buttons& hidden) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(objectName);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        const Button button = buttons[i];
        QAction* action = toolbar->addAction(captionOf(button));
        action->setObjectName(objectName + QLatin1Char('#') + QString::number(i + 1));
        action->setVisible(!hidden.contains(button));
        QObject::connect(action, &QAction::triggered, toolbar, [clicked, button] { clicked(button); });
    }
    return toolbar;
}

QComboBox* makeCombo(QWidget* parent, const QString& objectName, const QStringList& items,
                     const QString& text, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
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

QRadioButton* makeOption(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(objectName);
    return option;
}

QDateEdit* makeDatePicker(QWidget* parent, const QString& objectName) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    const DateTime today = Clock::today();
    picker->setDate(QDate(today.year, today.month, today.day));
    return picker;
}

QTimeEdit* makeTimePicker(QWidget* parent, const QString& objectName) {
    auto* picker = new QTimeEdit(QTime(0, 0), parent);
    picker->setObjectName(objectName);
    picker->setDisplayFormat(QStringLiteral("H:mm"));
    return picker;
}

QString timeText(const QTimeEdit* picker, QChar separator) {
    const QTime time = picker->time();
    return QString::number(time.hour()) + separator + QString::number(time.minute());
}

void setTimePicker(QTimeEdit* picker, const QString& storedTime) {
    const QStringList parts = QString(storedTime).replace(u'：', u':').trimmed().split(u':');
    if (parts.size() != 2)
        return;
    bool hourRead = false;
    bool minuteRead = false;
    const int hour = parts[0].toInt(&hourRead);
    const int minute = parts[1].toInt(&minuteRead);
    if (hourRead && minuteRead && QTime::isValid(hour, minute, 0))
        picker->setTime(QTime(hour, minute));
}

QString pickerText(const QDateEdit* picker) {
    const QDate date = picker->date();
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

void setPicker(QDateEdit* picker, const QString& recordDate) {
    if (auto date = dateOf(recordDate))
        picker->setDate(QDate(date->year, date->month, date->day));
}

void setComboItems(QComboBox* combo, const QStringList& items) {
    const QSignalBlocker quiet(combo);
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
    } else {
        combo->setCurrentIndex(combo->findText(shown));
    }
}

void onChange(QLineEdit* edit, std::function<void(const QString&)> action) {
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [action = std::move(action)](const QString& text) { action(text); });
}

void keepNumeric(QLineEdit* edit, const QString& reset) {
    onChange(edit, [edit, reset](const QString& text) {
        if (!isNumeric(text))
            edit->setText(reset);
    });
}

TextCombo::TextCombo(QWidget* parent, const QString& objectName) : QComboBox(parent) {
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (change_ && !quiet_)
            change_(text);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (click_ && !quiet_)
            click_(itemText(index));
    });
}

void TextCombo::setText(const QString& text, bool quietly) {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    setEditText(text);
    quiet_ = wasQuiet;
    if (change_ && !quiet_ && !quietly)
        change_(text);
}

void TextCombo::setItems(const QStringList& items) {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    setComboItems(this, items);
    quiet_ = wasQuiet;
}

} // namespace tavik::ui
