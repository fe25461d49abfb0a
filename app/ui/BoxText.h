#pragma once

// What text reaches a box. A control character -- a NUL above all, which the
// engine and the workbook library take for the end of a text -- never does:
// it is dropped as it comes in, typed, pasted, dropped or committed by an
// input method. Only the tab is kept, and in a memo the line break. Nothing
// else is touched: a character outside the basic plane (😀, a pair of
// UTF-16 units) stays whole.
//
// One-line boxes -- text boxes, editable combo boxes, the boxes of Qt's own
// dialogs -- are kept clean by a TextValidator: the toolkit gives its boxes
// one as it makes them, and the program's application object gives every
// other one its own as it is first shown (keepControlsOut). A text a window
// puts in such a box (a stored value) is cleaned the same way. A memo is a
// Memo (makeMemo).

#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

namespace tavik::ui {

// Whether the box keeps line breaks.
enum class Lines { One, Many };

// The text without the control characters a box of that kind never holds.
QString withoutControls(const QString& text, Lines lines = Lines::One);

// The validator of a one-line box: it drops control characters from the
// text, keeping the cursor where it was among what is left, then leaves the
// verdict to `check` (a validator the box had before, when given one).
class TextValidator : public QValidator {
public:
    explicit TextValidator(QObject* parent, const QValidator* before = nullptr)
        : QValidator(parent), before_(before) {}
    State validate(QString& input, int& pos) const final;
    void fixup(QString& input) const override;

protected:
    virtual State check(QString& input, int& pos) const;

private:
    QPointer<const QValidator> before_;
};

// Gives a one-line box a TextValidator unless it has one. Called for every
// widget as it is first shown; nothing for other widgets, nor for the box
// inside a date or time box, which reads its keys itself.
void keepControlsOut(QWidget* widget);

// A multi-line box that drops control characters but the tab and the line
// break from what is typed, pasted, dropped or committed into it.
class Memo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace tavik::ui
