#include "ui/Dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace tavik::ui {

Dialog::Dialog(QWidget* parent, const QString& caption, Style style) : QDialog(parent), style_(style) {
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style == WithCloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setSizeGripEnabled(false);
}

void Dialog::makeDefault(QPushButton* button) {
    button->setAutoDefault(true);
    button->setDefault(true);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (style_ == NoCloseBox && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::showEvent(QShowEvent* event) {
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    QDialog::showEvent(event);
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        std::function<void()> action) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text, int maxLength, bool password) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void onChange(QLineEdit* edit, std::function<void(const QString&)> action) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [action = std::move(action)](const QString& text) {
        action(text);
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
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
    quiet_ = wasQuiet;
}

} // namespace tavik::ui
