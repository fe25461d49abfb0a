#include "ui/Controls.h"

#include "core/Clock.h"
#include "ui/BoxText.h"
#include "ui/FocusHooks.h"
#include "ui/Texts.h"
#include "ui/TypedTime.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolBar>
#include <QValidator>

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

namespace {
// The length of a box whose caller chose none: typing or pasting beyond it is
// refused, while a longer text a window puts there (a value stored before)
// stays whole, so that saving it never cuts it. Such a text is never made
// longer: the operator may change it within its length, and once the
// operator empties the box, the length holds again. Until its caption
// chooses, the length is TextLength. Control characters are dropped first
// (TextValidator), so they count for nothing.
class LengthLimit : public TextValidator {
public:
    LengthLimit(QLineEdit* box, int length) : TextValidator(box), box_(box), length_(length) {}
    int length() const { return length_; }
    bool chosen() const { return chosen_; }
    void choose(int length) {
        length_ = length;
        chosen_ = true;
    }

protected:
    State check(QString& input, int&) const override {
        // A box not modified since its text was set holds a text a window put there.
        if (!box_->isModified())
            stored_ = input.size();
        else if (input.isEmpty())
            stored_ = 0;
        return input.size() <= std::max<qsizetype>(length_, stored_) ? Acceptable : Invalid;
    }

private:
    const QLineEdit* box_;
    int length_;
    bool chosen_ = false;
    // The length of the text a window put there, while the operator keeps it.
    mutable qsizetype stored_ = 0;
};

void lengthUnchosen(QLineEdit* edit) {
    edit->setValidator(new LengthLimit(edit, TextLength));
}

// The most characters a box takes.
int lengthOf(const QLineEdit* edit) {
    const auto* limit = dynamic_cast<const LengthLimit*>(edit->validator());
    return limit ? std::min(limit->length(), edit->maxLength()) : edit->maxLength();
}

// A text box as wide as the value it holds day to day, whatever its layout.
class Edit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize minimumSizeHint() const override {
        // QLineEdit's own least is room for its widest character.
        const QSize least = QLineEdit::minimumSizeHint();
        const QFontMetrics metrics = fontMetrics();
        constexpr int Margins = 2 * 2; // QLineEdit's own, at either side of its text
        return {std::max(least.width(),
                         least.width() - metrics.maxWidth() + Margins + valueWidth(metrics, lengthOf(this))),
                least.height()};
    }
    QSize sizeHint() const override { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }
};

// The box of a place in a form: the text box, the editable combo box's text,
// or the first of these in a row of widgets.
QLineEdit* textOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(box))
        return nullptr;
    for (QObject* child : box->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
                return textOf(widget);
    return nullptr;
}

// Every combo box is as wide as a realistic value (its entries are names),
// not as its longest entry. Its entries carry no icons: no room is kept for one.
void fitToValue(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setIconSize(QSize(0, 0));
    const QFontMetrics metrics = combo->fontMetrics();
    const int letter = metrics.horizontalAdvance(u'X');
    combo->setMinimumContentsLength((valueWidth(metrics, 10) + letter - 1) / letter);
    if (combo->isEditable())
        lengthUnchosen(combo->lineEdit());
}
} // namespace

int valueWidth(const QFontMetrics& metrics, int maxLength) {
    // A name in the club's writing, a date and time, the longest document number.
    int width = metrics.horizontalAdvance(QString(std::min(maxLength, 10), QChar(0x540D)));
    for (const QString& sample :
         {QStringLiteral("2026-12-28 23:59:59"), QStringLiteral("CGDD20261228235959")})
        if (sample.size() <= maxLength)
            width = std::max(width, metrics.horizontalAdvance(sample));
    return width;
}

namespace {
// The words of a caption that names an amount of money (a price, a fee, a
// balance, cash handed over), as opposed to a count or a rate.
constexpr std::initializer_list<const char16_t*> MoneyWords = {
    u"金额",     u"单价", u"价格", u"进价", u"均价", u"押金", u"租金", u"找零",   u"余额",   u"会费",
    u"收费标准", u"收款", u"应收", u"应付", u"总额", u"课费", u"费用", u"迟到扣", u"请假扣", u"旷课扣"};
} // namespace

int lengthMeant(const QString& caption) {
    struct Meaning {
        std::initializer_list<const char16_t*> words;
        int length;
    };
    // The first meaning one of whose words the caption holds.
    static const Meaning meanings[] = {
        {{u"密码"}, 10},
        {{u"编号", u"卡号", u"号码", u"单号", u"身份证", u"账号", u"帐号", u"编码", u"档案号", u"预约号",
          u"柜号", u"手牌号", u"助记码", u"代码"},
         50},
        {{u"时间", u"日期", u"期止"}, 30},
        {{u"备注", u"原因", u"内容", u"要领", u"说明", u"爱好", u"问候"}, 200},
        {{u"地址", u"住址", u"邮件", u"单位/社区"}, 150},
        {{u"电话", u"手机", u"传真"}, 50},
        {MoneyWords, 15},
        {{u"数量", u"次数", u"积分", u"张数", u"小时", u"月数", u"分钟", u"年龄", u"警戒线", u"折合", u"率"},
         15},
    };
    for (const Meaning& meaning : meanings)
        for (const char16_t* word : meaning.words)
            if (caption.contains(QString::fromUtf16(word)))
                return meaning.length;
    return TextLength;
}

bool namesMoney(const QString& caption) {
    if (lengthMeant(caption) != 15)
        return false; // a receipt's number, a time of payment, a remark on it
    for (const char16_t* word : MoneyWords)
        if (caption.contains(QString::fromUtf16(word)))
            return true;
    return false;
}

void keepFen(QLineEdit* box) {
    box->setProperty("keepsFen", true);
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] {
        if (const QString shown = fenFigure(box->text()); shown != box->text())
            box->setText(shown);
    });
}

void keepFenByCaption(QWidget* box, const QString& caption) {
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && namesMoney(caption))
        keepFen(edit);
}

void limitByCaption(QWidget* box, const QString& caption) {
    QLineEdit* edit = textOf(box);
    if (!edit)
        return;
    if (auto* limit = dynamic_cast<LengthLimit*>(const_cast<QValidator*>(edit->validator()));
        limit && !limit->chosen())
        limit->choose(lengthMeant(caption));
}

QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text, int maxLength,
                    bool password) {
    auto* edit = new Edit(parent);
    edit->setObjectName(objectName);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        keepControlsOut(edit); // from the first text a window puts there
    } else {
        lengthUnchosen(edit);
    }
    edit->setText(text);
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

namespace {
class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return fitted(QLabel::minimumSizeHint()); }
    QSize sizeHint() const override { return fitted(QLabel::sizeHint()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.drawText(room, static_cast<int>(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    QSize fitted(QSize hint) const {
        const int most = valueWidth(fontMetrics(), TextLength) + 2 * margin();
        return {std::min(hint.width(), most), hint.height()};
    }
};
} // namespace

QLabel* makeValueLabel(QWidget* parent, const QString& objectName) {
    auto* label = new ValueLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("tavikValue", true);
    return label;
}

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
    auto* memo = new Memo(parent);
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
        action->setObjectName(objectName + u'#' + QString::number(i + 1));
        action->setVisible(!hidden.contains(button));
        QObject::connect(action, &QAction::triggered, toolbar, [clicked, button] { clicked(button); });
    }
    return toolbar;
}

namespace {
// Qt reports an editable box left, or Enter pressed in it, with a text that
// matches an entry as `activated`, as though the entry had been picked. It
// does so from its handlers of the line edit's returnPressed and
// editingFinished; the box's own line edit marks the time those run, with a
// handler connected before Qt's and one after, so that onPick tells them
// from a pick.
class TypedNotPicked : public QObject {
public:
    explicit TypedNotPicked(QComboBox* box) : QObject(box) {}
    bool now = false;
};

// Makes a box take typing: its text is what is typed, never added to its
// list nor completed from it.
void makeTyped(QComboBox* box) {
    box->setEditable(true);
    auto* edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    auto* mark = new TypedNotPicked(box);
    const auto ends = {&QLineEdit::returnPressed, &QLineEdit::editingFinished};
    for (const auto signal : ends)
        QObject::connect(edit, signal, mark, [mark] { mark->now = true; });
    box->setLineEdit(edit);
    for (const auto signal : ends)
        QObject::connect(edit, signal, mark, [mark] { mark->now = false; });
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}
} // namespace

void onPick(QComboBox* box, std::function<void(int)> action) {
    QObject::connect(box, &QComboBox::activated, box, [box, action = std::move(action)](int index) {
        const QObjectList& children = box->children();
        if (std::none_of(children.begin(), children.end(), [](const QObject* child) {
                const auto* typed = dynamic_cast<const TypedNotPicked*>(child);
                return typed && typed->now;
            }))
            action(index);
    });
}

QComboBox* makeCombo(QWidget* parent, const QString& objectName, const QStringList& items,
                     const QString& text, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    if (editable)
        makeTyped(combo);
    fitToValue(combo);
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

namespace {
QDate libraryToday() {
    const DateTime today = Clock::today();
    return QDate(today.year, today.month, today.day);
}

// Figures typed into Qt's open calendar go into its own small date editor,
// which starts from the machine's today whatever the box shows, keeps the
// figures it can in each section and is then held to the box's range ("45"
// and Enter gave 2045-12-15, "2027" in a date of birth today): a value nobody
// typed. In the open calendar figures do nothing; the arrows, Enter and a
// click pick the day shown. The calendar is never made here: Qt makes it,
// a window of the box's own, only as the clerk opens it (or code asks for
// it), a millisecond and more a box; it is told so as it first shows.
class CalendarTakesNoFigures : public QObject {
public:
    explicit CalendarTakesNoFigures(QDateEdit* picker) : QObject(picker), picker_(picker) {
        picker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == picker_ && event->type() == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (watched != picker_ && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            if (auto* calendar = watched->findChild<QCalendarWidget*>())
                calendar->setDateEditEnabled(false);
        }
        return false;
    }

private:
    QDateEdit* picker_;
};

QDateEdit* datePicker(QWidget* parent, const QString& objectName, TwoFigureYears years) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    picker->setDate(libraryToday());
    readTypedEntries(picker, years);
    new CalendarTakesNoFigures(picker);
    return picker;
}
} // namespace

QDateEdit* makeDatePicker(QWidget* parent, const QString& objectName) {
    return datePicker(parent, objectName, TwoFigureYears::ThisCentury);
}

QDateEdit* makeBirthDatePicker(QWidget* parent, const QString& objectName) {
    QDateEdit* picker = datePicker(parent, objectName, TwoFigureYears::NotAfterToday);
    picker->setMaximumDate(libraryToday());
    return picker;
}

QTimeEdit* makeTimePicker(QWidget* parent, const QString& objectName, TimeShown shown) {
    auto* picker = new QTimeEdit(QTime(0, 0), parent);
    picker->setObjectName(objectName);
    picker->setDisplayFormat(shown == TimeShown::Seconds ? QStringLiteral("H:mm:ss")
                                                         : QStringLiteral("H:mm"));
    readTypedEntries(picker);
    return picker;
}

QDateTimeEdit* makeDateTimePicker(QWidget* parent, const QString& objectName) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(objectName);
    picker->setDisplayFormat(QStringLiteral("yyyy-M-d H:mm:ss"));
    const DateTime now = Clock::now();
    picker->setDateTime(
        QDateTime(QDate(now.year, now.month, now.day), QTime(now.hour, now.minute, now.second)));
    readTypedEntries(picker);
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

namespace {
class ReturnKey : public QObject {
public:
    ReturnKey(QObject* box, std::function<void()> action) : QObject(box), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};
} // namespace

void onReturn(QWidget* box, std::function<void()> action) {
    auto* filter = new ReturnKey(box, std::move(action));
    box->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

void keepNumeric(QLineEdit* edit, const QString& reset) {
    onChange(edit, [edit, reset](const QString& text) {
        if (!isNumeric(text))
            putBack(edit, reset);
    });
}

TextCombo::TextCombo(QWidget* parent, const QString& objectName) : QComboBox(parent) {
    setObjectName(objectName);
    makeTyped(this);
    fitToValue(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (change_ && !quiet_)
            change_(text);
    });
    onPick(this, [this](int index) {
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
