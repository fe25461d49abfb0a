/*
 * Drives windows as a person would and answers modal windows while they block the code under test.
 * SetUp points settings and registry at a temporary folder and starts a repeating timer. Its
 * poll() also fires inside a modal window's own event loop, which is how that window gets its
 * answer. Tests therefore queue answers and handlers before the step that opens a window; poll()
 * takes them from the front and records what it met. The free functions send input to widgets
 * without touching that shared state.
 */
#include "UiTest.h"

#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "registry/ClassFactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <zlib.h>

#include <cstring>
#include <fstream>

namespace tavik::test {

namespace {
// The folder Qt keeps the user's settings in (QSettings::setPath has no
// counterpart that reads it).
QString userSettingsFolder() {
    // The names "o" and "a" are placeholders that make Qt build a path such as
    // /home/me/.config/o/a.ini; cutting the 8 characters of "/o/a.ini" leaves the folder.
    const QString file =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("o"), QStringLiteral("a"))
            .fileName();
    return file.left(file.size() - QStringLiteral("/o/a.ini").size());
}
} // namespace

void UiTest::SetUp() {
    TestDatabase::SetUp();
    temp_ = std::make_unique<QTemporaryDir>();
    // Must be read before setPath below replaces it, or TearDown would put back the temporary
    // folder.
    settingsFolder_ = userSettingsFolder(); // put back when the test ends
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       temp_->filePath(QStringLiteral("settings")));
    mPower::SetInitialPassword("739");
    // The program creates its library objects through the class factory.
    qputenv("TAVIK_REGISTRY", temp_->filePath(QStringLiteral("registry")).toUtf8());
    // If this fails, GoogleTest skips the test body but still runs TearDown, where resetting the
    // timer not yet created does no harm.
    ASSERT_TRUE(registry::DllRegisterServer());
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
    timer_->start(5);
}

void UiTest::TearDown() {
    // Stopped first, so poll() cannot run while the queues and the folder are being cleared.
    timer_.reset();
    EXPECT_TRUE(handlers_.empty()) << "a modal window that was expected did not open";
    handlers_.clear();
    answers_.clear();
    // Destroying the QTemporaryDir deletes the folder with the test's settings and registry in it.
    temp_.reset();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_);
    qunsetenv("TAVIK_REGISTRY");
    TestDatabase::TearDown();
}

void UiTest::whenOpen(std::function<void(QWidget*)> handler) {
    // poll() merely schedules the handler and returns, so its timer slot has ended before the
    // handler raises a box of its own. With w as context, the call is dropped if the window is
    // destroyed first.
    onModal([handler](QWidget* w) { QTimer::singleShot(0, w, [handler, w] { handler(w); }); });
}

void UiTest::press(QWidget* window, const char* button) {
    boxes_.clear();
    child<QPushButton>(window, button)->click();
}

void UiTest::clickWithMouse(QWidget* window, const char* button) {
    boxes_.clear();
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

void chooseAction(QAction* action) {
    ASSERT_NE(action, nullptr);
    // A toolbar never laid out (its window not shown) hides its buttons for
    // want of room; the action says whether it is offered at all.
    ASSERT_TRUE(action->isVisible()) << action->objectName().toStdString() << " is not shown";
    // An action with no toolbar among its associated objects falls through to the menu case below.
    for (QObject* shown : action->associatedObjects())
        if (auto* toolbar = qobject_cast<QToolBar*>(shown)) {
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
            ASSERT_NE(button, nullptr) << action->objectName().toStdString();
            // Clicking the button rather than triggering the action lets Qt ignore the click when
            // the button is disabled.
            button->click();
            return;
        }
    // A menu item: a disabled one cannot be picked.
    if (action->isEnabled())
        action->trigger();
}

void openTab(QWidget* window, const char* tabs, int index) {
    QTabBar* bar = child<QTabWidget>(window, tabs)->tabBar();
    ASSERT_TRUE(bar->isVisible()) << tabs << " is not shown";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(bar->currentIndex(), index) << "tab " << index << " of " << tabs << " takes no click";
}

namespace {
// Whether a US keyboard types a character with Shift held.
bool typedWithShift(QChar c) {
    return c.isUpper() || QStringView(u"~!@#$%^&*()_+{}|:\"<>?").contains(c);
}
} // namespace

void typeAsKeyboard(QWidget* target, const QString& text, Figures figures) {
    for (const QChar c : text) {
        if (c == u'\b') {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else if (c.unicode() < 0x80) {
            // Qt's key codes for ASCII letters are those of the capitals, so "a" and "A" both send
            // Key_A and differ in Shift and in the text sent.
            Qt::KeyboardModifiers modifiers = typedWithShift(c) ? Qt::ShiftModifier : Qt::NoModifier;
            if (figures == Figures::Keypad && (c.isDigit() || c == u'.'))
                modifiers |= Qt::KeypadModifier;
            // A click with Shift presses Shift first and releases it last.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), modifiers);
        } else {
            // A full-width form is typed on the key of its ASCII counterpart.
            const bool full = c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E;
            // Full-width forms lie 0xFEE0 above their ASCII counterparts: "：" is U+FF1A, which
            // gives 0x3A, ":", a character typed with Shift.
            const bool shift = full && typedWithShift(QChar(c.unicode() - 0xFEE0));
            if (shift)
                QTest::keyPress(target, Qt::Key_Shift);
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(target, &commit);
            if (shift)
                QTest::keyRelease(target, Qt::Key_Shift);
        }
    }
}

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void clickInText(QLineEdit* box, int at) {
    const int y = box->height() / 2;
    const int position = at < 0 ? int(box->text().size()) : at;
    // Starts at the right edge, which is used when no pixel in the box maps to the wanted
    // position. Otherwise the scan takes the leftmost pixel that does.
    QPoint point(box->width() - 1, y);
    for (int x = 0; x < box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, y)) == position) {
            point.setX(x);
            break;
        }
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, point);
}

void closeAsDesktop(QWidget* window) {
    QCloseEvent close;
    // The event goes to the window's native handle, which exists once the window has been created,
    // so show the window before calling this.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Sent as the platform sends it: spontaneous, which sendEvent would undo.
    QApplication::instance()->notify(window->windowHandle(), &close);
}

void turnWheel(QWidget* over, int notches, std::optional<QPoint> at) {
    const QPoint point = at.value_or(over->rect().center());
    QWidget* window = over->window();
    // The same point is given in window and in screen coordinates. One notch is 120 units, so -2
    // notches give a vertical delta of -240.
    QWheelEvent wheel(over->mapTo(window, QPointF(point)), over->mapToGlobal(QPointF(point)), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Sent as the platform sends it: spontaneous, which sendEvent would undo.
    QApplication::instance()->notify(window->windowHandle(), &wheel);
}

Retyped retypeAfterRefusal(QLineEdit* box, const QString& first, const QString& then) {
    // A box that already has the focus is not clicked, since a click would move its cursor.
    if (!box->hasFocus())
        clickInText(box, -1);
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    typeAsKeyboard(box, first);
    typeAsKeyboard(box, QStringLiteral("\b"));
    // Read before `then` is typed, because that typing changes the text again.
    Retyped shown{.putBack = box->text(), .after = {}};
    typeAsKeyboard(box, then);
    shown.after = box->text();
    return shown;
}

void pasteAsKeyboard(QWidget* target, const QString& text, PasteKeys keys) {
    QGuiApplication::clipboard()->setText(text);
    if (keys == PasteKeys::CtrlV)
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
}

QAction* toolbarButton(QObject* window, const char* toolbar, ui::Button button) {
    auto* bar = child<QToolBar>(window, toolbar);
    if (!bar)
        return nullptr;
    const QString caption = ui::captionOf(button);
    for (QAction* action : bar->actions())
        if (action->text() == caption)
            return action;
    // This failure does not stop the test, but passing the null result on to chooseAction fails
    // there too instead of crashing.
    ADD_FAILURE() << toolbar << " has no button " << caption.toStdString();
    return nullptr;
}

void UiTest::set(QWidget* window, const char* box, const QString& text) {
    child<QLineEdit>(window, box)->setText(text);
}

QString UiTest::textOf(QWidget* window, const char* box) {
    return child<QLineEdit>(window, box)->text();
}

void UiTest::pick(QWidget* window, const char* combo, const QString& text) {
    auto* box = child<QComboBox>(window, combo);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // Setting the index from code does not make Qt emit the activated signals, as a pick by the
    // user does, so both are emitted by hand.
    emit box->activated(index);
    emit box->textActivated(text);
}

// Runs on each timer tick. Message boxes are answered on the spot; another modal window is handed
// over once, then watched until it closes.
void UiTest::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Recorded before the click, which closes the box and may let its owner destroy it.
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->detailedText(), box->width()});
        QAbstractButton* button = nullptr;
        if (!answers_.empty()) {
            // A queued answer is used up even if the box has no such button; the result is then
            // null and the default button is clicked instead.
            button = box->button(answers_.front());
            answers_.pop_front();
        }
        if (!button)
            button = box->defaultButton();
        if (button)
            button->click();
        else
            box->reject();
        return;
    }
    // The window stays open across many ticks, and this mark keeps it from taking a second
    // handler. At 5 ms a tick, 1000 ticks are about five seconds.
    if (modal->property("tavikHandled").toBool()) {
        // A window left open by its handler: give up after a while rather than hang.
        if (++waited_ > 1000) {
            ADD_FAILURE() << "modal window left open: " << modal->objectName().toStdString();
            modal->close();
        }
        return;
    }
    // Set before the handler runs, since the handler may run an event loop in which poll() fires
    // again.
    modal->setProperty("tavikHandled", true);
    opened_ << modal->objectName();
    if (handlers_.empty()) {
        // Nobody expected it: look, and close it.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    waited_ = 0;
    // Taken off the queue before it is called, so a handler can queue others, and windows it opens
    // find the next one in front.
    auto handler = std::move(handlers_.front());
    handlers_.pop_front();
    handler(modal);
}

void UiTest::saveAs(const QString& path) {
    onModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("文件保存为:"));
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own accept() still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

void UiTest::chooseFolder(const QString& folder) {
    onModal([folder](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
        static_cast<QDialog*>(dialog)->accept();
    });
}

QStringList UiTest::boxTexts() const {
    QStringList texts;
    for (const auto& b : boxes_)
        texts << b.text;
    return texts;
}

void UiTest::addOperator(const std::string& login, const std::string& password, const std::string& powers,
                         const std::string& name) {
    eTavecDBCall dbc;
    // The rows of this query are not read; the record set is opened for the row added below.
    dbc.ExecuteSql(
        "SELECT EmployeeID, EmployeeName, UserN, Password, Powers FROM employee WHERE EmployeeID IS NULL");
    auto& rs = dbc.SqlResultRs();
    rs.addNew();
    // Without a name the operator is called by the login.
    rs.setField("EmployeeName", name.empty() ? login : name);
    rs.setField("UserN", login);
    // An empty password leaves the field unset instead of storing a hash of nothing.
    if (!password.empty())
        rs.setField("Password", password);
    rs.setField("Powers", powers);
    rs.update();
}

namespace {
std::uint32_t le32(const std::string& b, std::size_t at) {
    // Each byte is made unsigned first, or one of 0x80 and above would be sign-extended and spoil
    // the higher bits. The bytes 10 27 00 00 (hex) give 10000.
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1])
                                                                             << 8);
}
} // namespace

// Finds the entry through the zip's central directory, then reads its data at the local header. An
// archive without an end record and a name not found both give an empty string.
std::string readZipEntry(const std::string& zipPath, const std::string& entry) {
    const std::string zip = readTextFile(zipPath);
    // The end record closes the archive, so the search runs backwards; it holds the directory's
    // offset and entry count.
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        return {};
    std::size_t at = le32(zip, end + 16);
    const int entries = le16(zip, end + 10);
    for (int i = 0; i < entries; ++i) {
        const int method = le16(zip, at + 10);
        const std::uint32_t compressed = le32(zip, at + 20), size = le32(zip, at + 24);
        const int nameLength = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
        const std::uint32_t local = le32(zip, at + 42);
        const std::string name = zip.substr(at + 46, static_cast<std::size_t>(nameLength));
        // Moves to the next directory record before the name is compared, so `continue` needs no
        // step of its own. A 5-letter name with no extra field or comment moves it 46 + 5 = 51
        // bytes.
        at += 46 + static_cast<std::size_t>(nameLength + extra + comment);
        if (name != entry)
            continue;
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the directory's. For a header at 0 with a 19-letter name and no extra field, the data
        // starts at 49.
        const std::size_t data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        // Method 0 is stored data, which is copied as it is.
        if (method == 0)
            return zip.substr(data, size);
        std::string out(size, '\0');
        // Zeroed, so zlib uses its default allocation functions.
        z_stream stream{};
        // Negative window bits select raw deflate, as zip entries carry no zlib header or checksum
        // trailer.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
        stream.avail_in = compressed;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        // The buffer has the full size given in the directory, so a single inflate call with
        // Z_FINISH can deliver the whole entry.
        stream.avail_out = size;
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        return out;
    }
    return {};
}

} // namespace tavik::test
