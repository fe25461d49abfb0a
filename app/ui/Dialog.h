#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <functional>

class QPushButton;

namespace tavik::ui {

// A window of the program: modal when opened with exec(), its size fixed to
// its contents. Without a close box the title bar offers no close button and
// Esc does not close it; only its own buttons do.
class Dialog : public QDialog {
public:
    enum Style { WithCloseBox, NoCloseBox };
    Dialog(QWidget* parent, const QString& caption, Style style = WithCloseBox);

    // Makes the button the one Enter presses.
    static void makeDefault(QPushButton* button);
    // Closes the window by its own button.
    void leave() { done(QDialog::Rejected); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Style style_;
};

// A button with a caption and an object name, calling `action` on click.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        std::function<void()> action);
// A one-line text box; `password` shows "*" for every character.
QLineEdit* makeEdit(QWidget* parent, const QString& objectName, const QString& text = {}, int maxLength = 0,
                    bool password = false);

// The text box's Change: fires when the operator types and when code sets the text.
void onChange(QLineEdit* edit, std::function<void(const QString&)> action);

// A combo box with free text whose typing (Change) and picking from its list
// (Click) are told apart: setting the text from code raises Change as well,
// filling the list raises neither.
class TextCombo : public QComboBox {
public:
    TextCombo(QWidget* parent, const QString& objectName);
    void setChangeHandler(std::function<void(const QString&)> handler) { change_ = std::move(handler); }
    void setClickHandler(std::function<void(const QString&)> handler) { click_ = std::move(handler); }
    // Sets the text; raises Change as typing does unless `quietly`.
    void setText(const QString& text, bool quietly = false);
    QString text() const { return currentText(); }
    // Replaces the list, keeping the text and raising nothing.
    void setItems(const QStringList& items);

private:
    std::function<void(const QString&)> change_, click_;
    bool quiet_ = false;
};

} // namespace tavik::ui
