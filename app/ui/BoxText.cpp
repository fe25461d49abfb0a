/*
 * Filters control characters out of text on its way into a box, with kept as the one rule behind
 * every path. TextValidator applies it to one-line boxes; Memo applies it to pasted, typed and
 * input-method text before QPlainTextEdit sees it. Text with nothing to drop travels on in its
 * original object, and a cleaned copy is built only otherwise.
 */
#include "ui/BoxText.h"

#include <QAbstractSpinBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace tavik::ui {

namespace {
bool kept(QChar c, Lines lines) {
    // A carriage return is dropped even from a memo, so "a\r\nb" becomes "a\nb".
    return c.category() != QChar::Other_Control || c == u'\t' || (lines == Lines::Many && c == u'\n');
}

bool allKept(const QString& text, Lines lines) {
    return std::all_of(text.begin(), text.end(), [lines](QChar c) { return kept(c, lines); });
}
} // namespace

QString withoutControls(const QString& text, Lines lines) {
    if (allKept(text, lines))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (kept(c, lines))
            clean += c;
    return clean;
}

QValidator::State TextValidator::validate(QString& input, int& pos) const {
    if (!allKept(input, Lines::One)) {
        // The cursor stays after what it was after: it moves back by the
        // characters dropped before it.
        const QString beforeCursor = input.left(pos);
        // Worked out before input is cleaned: with one control character among the four before the
        // cursor, pos goes from 4 to 3.
        pos -= static_cast<int>(beforeCursor.size() - withoutControls(beforeCursor).size());
        input = withoutControls(input);
    }
    return check(input, pos);
}

void TextValidator::fixup(QString& input) const {
    if (before_)
        before_->fixup(input);
}

QValidator::State TextValidator::check(QString& input, int& pos) const {
    // before_ is a QPointer, so it turns null if the earlier validator is destroyed, and any
    // cleaned text is then acceptable.
    return before_ ? before_->validate(input, pos) : Acceptable;
}

void keepControlsOut(QWidget* widget) {
    auto* box = qobject_cast<QLineEdit*>(widget);
    // A box that already has a TextValidator is left alone, so repeated calls never stack one on
    // another. The class declares no Q_OBJECT, hence dynamic_cast.
    if (!box || qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
        dynamic_cast<const TextValidator*>(box->validator()))
        return;
    box->setValidator(new TextValidator(box, box->validator()));
}

void Memo::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || allKept(source->text(), Lines::Many))
        return QPlainTextEdit::insertFromMimeData(source);
    QMimeData clean;
    clean.setText(withoutControls(source->text(), Lines::Many));
    QPlainTextEdit::insertFromMimeData(&clean);
}

void Memo::keyPressEvent(QKeyEvent* event) {
    // A key's own text of one control character (Enter, Backspace, Esc) is
    // never inserted; a longer text, as an input method may send, would be.
    const QString text = event->text();
    if (text.size() < 2 || allKept(text, Lines::Many))
        return QPlainTextEdit::keyPressEvent(event);
    QKeyEvent clean(event->type(), event->key(), event->modifiers(), withoutControls(text, Lines::Many),
                    event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&clean);
    // The base class marks the copy, so its verdict is carried back; Qt looks at the original
    // event to decide whether the parent gets the key.
    event->setAccepted(clean.isAccepted());
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    if (allKept(event->commitString(), Lines::Many))
        return QPlainTextEdit::inputMethodEvent(event);
    // The preedit text is only shown while composing and is not yet part of the document, so it
    // passes unfiltered.
    QInputMethodEvent clean(event->preeditString(), event->attributes());
    clean.setCommitString(withoutControls(event->commitString(), Lines::Many), event->replacementStart(),
                          event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&clean);
    event->setAccepted(clean.isAccepted());
}

} // namespace tavik::ui
