// The platform's own behaviour: boxes, the last-resort failure handler,
// keys and numbers, the focus hooks and Qt's texts in Chinese. The lists are
// in ReportListTest.cpp, the exports in ExportTest.cpp.

#include "UiTest.h"

#include "db/DbError.h"
#include "ui/Controls.h"
#include "ui/Dialog.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class PlatformTest : public UiTest {};

// A box holds what its caption means as the operator types or pastes, while
// a longer value stored before shows whole, so that saving the window never
// cuts it. That value takes no more typing, only changes within its length.
TEST_F(PlatformTest, ACaptionBoundsWhatIsTypedNeverAStoredValue) {
    QWidget window;
    FormGrid form(&window, 1);
    QLineEdit* amount = form.add(QStringLiteral("金额"), makeEdit(&window, QStringLiteral("Text1")));
    QComboBox* price = form.add(QStringLiteral("单价"), makeCombo(&window, QStringLiteral("Combo1")));
    window.show();
    const int length = lengthMeant(QStringLiteral("金额"));
    ASSERT_EQ(lengthMeant(QStringLiteral("单价")), length);
    const QString stored(length + 5, u'8');
    for (QLineEdit* box : {amount, price->lineEdit()}) {
        box->setText(stored);
        EXPECT_EQ(box->text(), stored);
        // Typed or pasted at its end, nothing more goes in.
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("99"));
        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), stored);
        // A character taken back may be typed again, and no more.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("99"));
        EXPECT_EQ(box->text(), stored.left(stored.size() - 1) + u'9');
        // Emptied, the box takes what its caption means.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, stored);
        EXPECT_EQ(box->text(), stored.left(length));
    }
}

// A control character never reaches a box, however it comes in: pasted,
// committed by an input method, or sent as a key's text (a scanner, an input
// method). A NUL above all: the list showed "李四😀" where the workbook, which
// reads a text only up to a NUL, wrote "李". The tab stays, and in a memo the
// line break, written CR LF or LF alone; a character of two UTF-16 units (😀)
// stays whole.
TEST_F(PlatformTest, ControlCharactersNeverReachABoxHoweverTheyComeIn) {
    const auto sentWith = [](const QString& lineBreak) {
        return QStringLiteral("李") + QChar(0) + QStringLiteral("四") + lineBreak + QStringLiteral("😀\t五") +
               QChar(0x1b);
    };
    const QString oneLine = QStringLiteral("李四😀\t五");
    const QString memo = QStringLiteral("李四\n😀\t五");
    QString sent = sentWith(QStringLiteral("\r\n"));
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"pasted",
         [&](QWidget* box) {
             QGuiApplication::clipboard()->setText(sent);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         }},
        {"committed",
         [&](QWidget* box) {
             QInputMethodEvent commit;
             commit.setCommitString(sent);
             QApplication::sendEvent(box, &commit);
         }},
        {"typed",
         [&](QWidget* box) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, sent);
             QApplication::sendEvent(box, &press);
         }},
    };
    QWidget window;
    FormGrid form(&window, 1);
    QLineEdit* name = form.add(QStringLiteral("会员名称"), makeEdit(&window, QStringLiteral("Text1")));
    QLineEdit* password =
        form.add(QStringLiteral("密码"), makeEdit(&window, QStringLiteral("Text2"), {}, 20, true));
    QComboBox* combo = form.add(QStringLiteral("经办人"), makeCombo(&window, QStringLiteral("Combo1")));
    auto* textCombo = form.add(QStringLiteral("会员卡号"), new TextCombo(&window, QStringLiteral("Combo2")));
    QString changed;
    textCombo->setChangeHandler([&](const QString& text) { changed = text; });
    QPlainTextEdit* remark = form.add(QStringLiteral("备注"), makeMemo(&window, QStringLiteral("Text3")));
    window.show();
    const auto textOf = [&](QWidget* box) {
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            return edit->text();
        if (auto* c = qobject_cast<QComboBox*>(box))
            return c->currentText();
        return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    // A text copied on Windows breaks its lines with CR LF, one from a
    // Linux program or a web page with LF alone.
    for (const char* lineBreak : {"\r\n", "\n"}) {
        sent = sentWith(QString::fromLatin1(lineBreak));
        for (const auto& [way, send] : ways)
            for (QWidget* box : std::initializer_list<QWidget*>{name, password, combo, textCombo, remark}) {
                name->clear();
                password->clear();
                combo->setEditText({});
                textCombo->setText({}, true);
                remark->clear();
                box->setFocus(Qt::MouseFocusReason);
                send(box);
                EXPECT_EQ(textOf(box), box == remark ? memo : oneLine)
                    << way << " " << box->objectName().toStdString() << " line break "
                    << (lineBreak[0] == '\r' ? "CR LF" : "LF");
            }
    }
    EXPECT_EQ(changed, oneLine) << "what the box's Change hears";
    sent = sentWith(QStringLiteral("\r\n"));

    // Pasted between two characters, the cursor ends after what went in.
    name->setText(QStringLiteral("AB"));
    name->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(sent);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("A") + oneLine + u'B');
    EXPECT_EQ(name->cursorPosition(), 1 + oneLine.size());

    // Qt's own boxes too: the input box a window asks a name with.
    onModal([&](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QGuiApplication::clipboard()->setText(sent);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(inputBox(nullptr, QStringLiteral("名称")), oneLine);
}

// A failure that escapes a slot (no window's guard caught it) is shown in
// one "提示" box, the engine's own text in its details, and the program
// carries on: the same button works again, and fails aloud again.
TEST_F(PlatformTest, AFailureEscapingASlotIsShownAndTheProgramCarriesOn) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("确定"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] {
        if (++clicks <= 2)
            throw db::DbError("保存", 13, "数据库所在的磁盘已满，请清理出磁盘空间后再试",
                              "database or disk is full");
        throw 42;
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"));
    EXPECT_EQ(boxes()[0].details, QStringLiteral("database or disk is full"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"),
                           QStringLiteral("操作没有完成：数据库所在的磁盘已满，请清理出磁盘空间后再试"),
                           QStringLiteral("操作没有完成：程序内部错误")}));

    // A window's own guard shows the same box.
    boxes().clear();
    EXPECT_FALSE(guarded(&window, [] {
        throw db::DbError("查询", 5, "数据库正被其他工作站长时间占用，请稍后再试", "database is locked");
    }));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库正被其他工作站长时间占用，请稍后再试"));
    EXPECT_EQ(boxes()[0].details, QStringLiteral("database is locked"));
}

// How many message boxes are open now.
int openBoxes() {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
    return open;
}

// A failure that recurs by itself -- on every timer tick, on every paint --
// opens one box, not again once it is answered; and no failure opens a box
// inside an open one, though each were a new one.
TEST_F(PlatformTest, AFailureRecurringOnEveryTimerOrPaintIsShownOnceInOneBox) {
    constexpr int Recurring = 20; // failures of each source, then it works
    int failures = 0;
    int mostOpen = 0; // the boxes open when a failure came
    const auto fail = [&](const char* text, bool numbered) {
        mostOpen = std::max(mostOpen, openBoxes());
        ++failures;
        throw db::DbError("刷新", 10, text + (numbered ? std::to_string(failures) : std::string()));
    };
    struct FailingPaint : QWidget {
        std::function<void()> failing;
        void paintEvent(QPaintEvent*) override {
            if (failing)
                failing();
        }
    };
    // Qt never delivers a timer's tick, or a paint, again while it is
    // failing; other timers' ticks come behind the open box.
    enum class Source { Timer, Paint, ThreeTimersFailingAnew };
    for (const Source source : {Source::Timer, Source::Paint, Source::ThreeTimersFailingAnew}) {
        SCOPED_TRACE(static_cast<int>(source));
        boxes().clear();
        failures = mostOpen = 0;
        FailingPaint painted;
        std::vector<std::unique_ptr<QTimer>> timers;
        if (source == Source::Paint) {
            painted.failing = [&] {
                if (failures < Recurring) {
                    painted.update(); // paints again at once, failing again
                    fail("每次重画都失败", false);
                }
            };
            painted.show();
        } else {
            const bool anew = source == Source::ThreeTimersFailingAnew;
            for (int t = 0; t < (anew ? 3 : 1); ++t) {
                timers.push_back(std::make_unique<QTimer>());
                QObject::connect(timers.back().get(), &QTimer::timeout, [&, anew] {
                    if (failures < Recurring)
                        fail(anew ? "计时失败：第 " : "每次计时都失败", anew);
                });
                timers.back()->start(0);
            }
        }
        for (int waited = 0; failures < Recurring && waited < 5000; waited += 10)
            QTest::qWait(10);
        QTest::qWait(50); // the box answered
        EXPECT_EQ(failures, Recurring);
        EXPECT_LE(mostOpen, 1);
        if (source != Source::ThreeTimersFailingAnew) {
            EXPECT_EQ(boxes().size(), 1u);
        }
    }
}

TEST_F(PlatformTest, KeysAndNumbers) {
    EXPECT_EQ(toKey(27), QStringLiteral("e27"));
    EXPECT_EQ(fromKey(QStringLiteral("e27")), QStringLiteral("27"));
    EXPECT_EQ(fromKey(QStringLiteral("e")), QStringLiteral(""));
    EXPECT_EQ(fromKey(QStringLiteral("")), QStringLiteral(""));

    struct Case {
        const char* text;
        bool numeric;
    };
    for (const Case& c : {Case{"12", true}, Case{" 3.5 ", true}, Case{"-1", true}, Case{"", false},
                          Case{"1e3", false}, Case{"12abc", false}, Case{"'--", false}})
        EXPECT_EQ(isNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
    EXPECT_EQ(numberText(30.0), QStringLiteral("30"));
    EXPECT_EQ(numberText(12.5), QStringLiteral("12.5"));
}

// The hooks answer the operator moving on (Tab, Backtab, a click, a
// shortcut) and nothing else: not code moving the focus after a failed
// check, not a box's own popup, not another window taking over.
TEST_F(PlatformTest, FocusHooksFireOnlyWhenTheOperatorMovesOn) {
    const struct {
        Qt::FocusReason reason;
        bool fires;
    } cases[] = {{Qt::TabFocusReason, true},           {Qt::BacktabFocusReason, true},
                 {Qt::MouseFocusReason, true},         {Qt::ShortcutFocusReason, true},
                 {Qt::OtherFocusReason, false},        {Qt::PopupFocusReason, false},
                 {Qt::ActiveWindowFocusReason, false}, {Qt::MenuBarFocusReason, false}};
    QLineEdit box;
    int left = 0, entered = 0;
    ui::onLeave(&box, [&] { ++left; });
    ui::onEnter(&box, [&] { ++entered; });
    for (const auto& c : cases) {
        left = entered = 0;
        QFocusEvent out(QEvent::FocusOut, c.reason), in(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(&box, &out);
        QApplication::sendEvent(&box, &in);
        EXPECT_EQ(left, c.fires ? 1 : 0) << "reason " << c.reason;
        EXPECT_EQ(entered, c.fires ? 1 : 0) << "reason " << c.reason;
    }
}

// A rental's boxes: 租用类别 ("月租", "年租"), whose leave, when it was
// changed, fills 租金 with the category's rent; 数量, which 确定 checks.
struct RentalForm {
    Dialog window{nullptr, QStringLiteral("租用")};
    QComboBox* category = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* count = nullptr;
    int filled = 0; // how often the category filled the rent

    RentalForm() {
        FormGrid form(&window, 1);
        category = form.add(QStringLiteral("租用类别"),
                            makeCombo(&window, QStringLiteral("Combo1"),
                                      {QStringLiteral("月租"), QStringLiteral("年租")}, {}, true));
        price = form.add(QStringLiteral("租金"), makeAmount(&window, QStringLiteral("Text1")));
        count = form.add(QStringLiteral("数量"), makeAmount(&window, QStringLiteral("Text2")));
        form.addWide(okLeaveRow(&window, [this] { numberAtSave(&window, count); }));
        window.setLayout(form.layout());
        onLeaveChanged(category, [this] {
            ++filled;
            price->setText(category->currentText() == QStringLiteral("年租") ? QStringLiteral("1000")
                                                                             : QStringLiteral("100"));
        });
    }
};

// A click at the start of a box's text.
void clickIn(QLineEdit* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
}

// A box changed and then left by a refusal fills what follows it once the
// operator comes back and leaves it: a category typed, Enter pressed (确定)
// and "类型错误" said of the quantity, which took the focus; back in the
// category and on by Tab, the operator once found the price of the category
// before, the change forgotten. Left as it was, the category fills nothing.
TEST_F(PlatformTest, ABoxChangedBeforeARefusalFillsWhatFollowsWhenTheOperatorLeavesIt) {
    RentalForm r;
    ASSERT_TRUE(showActive(&r.window));
    clickIn(r.count);
    typeAsKeyboard(r.count, QStringLiteral("x"));
    clickIn(r.category->lineEdit());
    typeAsKeyboard(r.category, QStringLiteral("年租"));
    QTest::keyClick(r.category, Qt::Key_Return);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
    ASSERT_TRUE(showActive(&r.window)); // as the message box closes
    EXPECT_TRUE(r.count->hasFocus());
    EXPECT_EQ(r.price->text(), QString());

    clickIn(r.category->lineEdit());
    QTest::keyClick(r.category, Qt::Key_Tab);
    EXPECT_EQ(r.price->text(), QStringLiteral("1000")) << "the category's change counts";
    QTest::keyClick(r.price, Qt::Key_A, Qt::ControlModifier);
    typeAsKeyboard(r.price, QStringLiteral("900"));
    clickIn(r.category->lineEdit());
    QTest::keyClick(r.category, Qt::Key_Tab);
    EXPECT_EQ(r.price->text(), QStringLiteral("900")) << "the category left as it was";
}

// A box the focus left by code as it was entered (Enter in it looked the
// category up and moved on to 数量) measures its next entry against what it
// then shows: the window may fill it meanwhile (a record shown, a lookup),
// and passing through it after that fills nothing. Were the text of its
// first entry kept, Tab through the box would count the window's own filling
// as the operator's change and fill the price over the one typed.
TEST_F(PlatformTest, ABoxLeftByCodeAsItWasEnteredIsMeasuredAgainstWhatItShowsNext) {
    RentalForm r;
    r.category->setEditText(QStringLiteral("月租"));
    onReturn(r.category, [&] { r.count->setFocus(); });
    ASSERT_TRUE(showActive(&r.window));
    clickIn(r.category->lineEdit());
    QTest::keyClick(r.category, Qt::Key_Return);
    ASSERT_TRUE(r.count->hasFocus());
    // The window shows another rental meanwhile.
    r.category->setEditText(QStringLiteral("年租"));
    r.price->setText(QStringLiteral("900"));
    clickIn(r.category->lineEdit());
    QTest::keyClick(r.category, Qt::Key_Tab);
    EXPECT_EQ(r.price->text(), QStringLiteral("900"))
        << "the category passed through as the window showed it";
    EXPECT_EQ(r.filled, 0);
}

// A pick is an entry chosen from the list: in the open list, or stepped to
// with an arrow key or the mouse wheel. An editable box left by Tab, or
// Enter pressed in it, with a text an entry has is no pick, though Qt
// reports both as one. A TextCombo hears its picks (Click) through onPick,
// and typing as its Change, never as a Click.
TEST_F(PlatformTest, OnlyAnEntryChosenFromTheListIsAPick) {
    QWidget window;
    FormGrid form(&window, 1);
    const QStringList entries = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    QComboBox* combo =
        form.add(QStringLiteral("类型"), makeCombo(&window, QStringLiteral("Combo1"), entries));
    auto* textCombo = form.add(QStringLiteral("品牌"), new TextCombo(&window, QStringLiteral("Combo2")));
    textCombo->setItems(entries);
    form.add(QStringLiteral("备注"), makeEdit(&window, QStringLiteral("Text1")));
    QStringList picked, typed;
    onPick(combo, [&](int index) { picked << combo->itemText(index); });
    textCombo->setClickHandler([&](const QString& text) { picked << text; });
    textCombo->setChangeHandler([&](const QString& text) { typed << text; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (QComboBox* box : {combo, static_cast<QComboBox*>(textCombo)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        picked.clear();
        typed.clear();
        const auto typeOver = [box](const char* text) {
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            typeAsKeyboard(box, QString::fromUtf8(text));
        };
        typeOver("乙");
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
        typeOver("丙");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(picked, QStringList()) << "typed, then left or Enter";
        EXPECT_EQ(box->currentText(), QStringLiteral("丙"));

        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(picked, QStringList{QStringLiteral("乙")}) << "an arrow key";
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseMove(list->viewport(), first.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        EXPECT_EQ(picked, (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}))
            << "a click in the open list";
        EXPECT_EQ(box->currentText(), QStringLiteral("甲"));

        // The wheel turned one notch towards the operator over the closed
        // box's arrow (where the box itself, not its text, is under the
        // pointer) steps to the next entry.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        const QPointF arrow =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box)
                .center();
        ASSERT_EQ(box->childAt(arrow.toPoint()), nullptr);
        QWheelEvent wheel(arrow, box->mapToGlobal(arrow), QPoint(),
                          QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        EXPECT_EQ(picked, (QStringList{QStringLiteral("乙"), QStringLiteral("甲"), QStringLiteral("乙")}))
            << "the wheel";
        EXPECT_EQ(box->currentText(), QStringLiteral("乙"));
        if (box == textCombo) {
            EXPECT_EQ(typed, (QStringList{QStringLiteral("乙"), QStringLiteral("丙")}))
                << "typing is its Change, a pick is not";
        }
    }
}

// The wheel moves only the box in use. Over a combo, date, time or number box
// the operator is not in, it scrolls what holds the box, as if the box were
// not there, and leaves the focus where it was; in the box with the focus it
// steps the box as before.
TEST_F(PlatformTest, TheWheelMovesOnlyTheBoxInUse) {
    QScrollArea area;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    FormGrid grid(form, 1);
    QLineEdit* remark = grid.add(QStringLiteral("备注"), makeEdit(form, QStringLiteral("Text1")));
    const std::vector<QWidget*> boxes = {
        grid.add(QStringLiteral("性别"),
                 makeCombo(form, QStringLiteral("Combo1"), {QStringLiteral("男"), QStringLiteral("女")},
                           QStringLiteral("男"), false)),
        grid.add(QStringLiteral("来源渠道"),
                 makeCombo(form, QStringLiteral("Combo2"),
                           {QStringLiteral("报纸杂志"), QStringLiteral("路过看到"), QStringLiteral("网络")},
                           QStringLiteral("报纸杂志"), true)),
        grid.add(QStringLiteral("出生日期"), makeBirthDatePicker(form, QStringLiteral("DTPicker1"))),
        grid.add(QStringLiteral("上课时间"), makeTimePicker(form, QStringLiteral("DTPicker2"))),
        grid.add(QStringLiteral("付款时间"), makeDateTimePicker(form, QStringLiteral("DTPicker3"))),
        grid.add(QStringLiteral("数量"), new QSpinBox(form)),
    };
    // Each can step down from where it stands.
    static_cast<QTimeEdit*>(boxes[3])->setTime(QTime(9, 0));
    static_cast<QSpinBox*>(boxes[5])->setValue(5);
    column->addLayout(grid.layout());
    column->addStretch();
    form->setMinimumSize(400, 3000);
    area.setWidget(form);
    area.resize(500, 300);
    ASSERT_TRUE(showActive(&area));
    const auto shown = [](QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->currentText();
        return static_cast<QAbstractSpinBox*>(box)->text();
    };
    QScrollBar* bar = area.verticalScrollBar();
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        remark->setFocus(Qt::MouseFocusReason);
        bar->setValue(0);
        QApplication::processEvents();
        const QString before = shown(box);
        turnWheel(box, -1);
        EXPECT_EQ(shown(box), before) << "a box the operator is not in";
        EXPECT_GT(bar->value(), 0) << "what holds it scrolls";
        EXPECT_TRUE(remark->hasFocus()) << "the wheel gives no focus";

        bar->setValue(0);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        turnWheel(box, -1);
        EXPECT_NE(shown(box), before) << "the box in use";
        EXPECT_EQ(bar->value(), 0);
    }
}

// A figure that stands for nothing typed yet -- a zero ("0", "0.00") or the
// box's default ("1", "250", markDefault) untouched -- is replaced by what is
// typed once the operator clicks into the box or tabs to it: "100", where
// the cursor the click left after "0" made "0100" and after "1" "1100". Any
// other figure, one a record stored or the operator typed (the default's
// own figure too), keeps the cursor where the click put it, as does a click
// that drags over part of the text; a later click into the box the focus is
// already in selects the figure again, as the first did. Tab selects the
// whole of any box.
TEST_F(PlatformTest, AValueTheOperatorHasNotTouchedIsReplacedByWhatIsTyped) {
    enum class Way { Click, Tab, ClickTwice, DragOverTheLastTwo };
    enum class From { Window, Default, Operator }; // who put the figure there
    const struct {
        const char* shown;
        From from;
        Way way;
        const char* after; // "100" typed
    } cases[] = {
        {"0", From::Window, Way::Click, "100"},
        {"0.00", From::Window, Way::Click, "100"},
        {"0", From::Window, Way::Tab, "100"},
        {"0.00", From::Window, Way::Tab, "100"},
        {"1", From::Default, Way::Click, "100"},
        {"250", From::Default, Way::Click, "100"},
        {"250", From::Default, Way::Tab, "100"},
        {"250", From::Window, Way::Click, "250100"}, // a record's figure
        {"250", From::Window, Way::Tab, "100"},
        {"250", From::Operator, Way::Click, "250100"},
        {"250", From::Operator, Way::Tab, "100"},
        {"1", From::Operator, Way::Click, "1100"}, // the default's figure, typed
        {"0", From::Operator, Way::Click, "100"},  // a zero, whoever typed it
        {"250", From::Default, Way::ClickTwice, "100"},
        {"0.00", From::Window, Way::ClickTwice, "100"},
        {"250", From::Window, Way::ClickTwice, "250100"},
        {"0.00", From::Window, Way::DragOverTheLastTwo, "0.100"},
    };
    QWidget window;
    FormGrid form(&window, 1);
    QLineEdit* remark = form.add(QStringLiteral("备注"), makeEdit(&window, QStringLiteral("Text1")));
    QLineEdit* amount = form.add(QStringLiteral("金额"), makeAmount(&window, QStringLiteral("Text2")));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Where a click falls before the `at`th character of the amount's text.
    const auto placeOf = [amount](int at) {
        const int y = amount->height() / 2;
        for (int x = 0; x < amount->width(); ++x)
            if (amount->cursorPositionAt(QPoint(x, y)) == at)
                return QPoint(x, y);
        ADD_FAILURE() << "no place before character " << at;
        return QPoint(amount->width() - 4, y);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " from " + std::to_string(int(c.from)) + " way " +
                     std::to_string(int(c.way)));
        amount->setText(QStringLiteral("1"));
        markDefault(amount);
        if (c.from == From::Operator) {
            amount->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
            typeAsKeyboard(amount, QString::fromUtf8(c.shown));
        } else {
            amount->setText(QString::fromUtf8(c.shown));
            if (c.from == From::Default)
                markDefault(amount);
        }
        remark->setFocus(Qt::MouseFocusReason);
        // Painted, as the operator sees it: a box places its right-aligned
        // text, and so reads where a click falls, as it paints.
        QApplication::processEvents();
        const int end = int(amount->text().size());
        switch (c.way) {
        case Way::Click:
            QTest::mouseClick(amount, Qt::LeftButton, {}, placeOf(end));
            break;
        case Way::Tab:
            QTest::keyClick(remark, Qt::Key_Tab);
            break;
        case Way::ClickTwice:
            QTest::mouseClick(amount, Qt::LeftButton, {}, placeOf(end));
            QTest::mouseClick(amount, Qt::LeftButton, {}, placeOf(end));
            break;
        case Way::DragOverTheLastTwo:
            QTest::mousePress(amount, Qt::LeftButton, {}, placeOf(end));
            QTest::mouseMove(amount, placeOf(end - 2));
            QTest::mouseRelease(amount, Qt::LeftButton, {}, placeOf(end - 2));
            EXPECT_EQ(amount->selectedText(), QStringLiteral("00"));
            break;
        }
        ASSERT_TRUE(amount->hasFocus());
        typeAsKeyboard(amount, QStringLiteral("100"));
        EXPECT_EQ(amount->text(), QString::fromUtf8(c.after));
    }
}

// A figure put back after an entry refused as it was typed is replaced by
// the next key, as by a click: Backspace over "2" puts "1" back, and the "3"
// typed next makes "3", never "13".
TEST_F(PlatformTest, AFigurePutBackIsReplacedByTheNextKeyOrAClick) {
    QWidget window;
    FormGrid form(&window, 1);
    QLineEdit* remark = form.add(QStringLiteral("备注"), makeEdit(&window, QStringLiteral("Text1")));
    QLineEdit* count = form.add(QStringLiteral("数量"), makeEdit(&window, QStringLiteral("Text2")));
    keepNumeric(count, QStringLiteral("1"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    count->setFocus(Qt::TabFocusReason);
    typeAsKeyboard(count, QStringLiteral("2"));
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    typeAsKeyboard(count, QStringLiteral("3"));
    EXPECT_EQ(count->text(), QStringLiteral("3")) << "the next key";

    QTest::keyClick(count, Qt::Key_Backspace);
    remark->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(count, Qt::LeftButton, {}, QPoint(count->width() - 4, count->height() / 2));
    ASSERT_TRUE(count->hasFocus());
    typeAsKeyboard(count, QStringLiteral("4"));
    EXPECT_EQ(count->text(), QStringLiteral("4")) << "a click";
}

// A check that refuses a save and puts the focus back on a box still showing
// its default or a zero leaves that figure selected, so the first key
// replaces it; a figure of the operator's or a record's keeps the cursor.
TEST_F(PlatformTest, AFigureStandingForNothingTypedIsSelectedWhenARefusalPutsTheFocusBack) {
    const struct {
        const char* shown;
        bool isDefault;
        const char* after; // "5" typed once the refusal gave the box the focus
    } cases[] = {{"1", true, "5"}, {"0", false, "5"}, {"250", false, "2505"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QWidget window;
        FormGrid form(&window, 1);
        QLineEdit* count = form.add(QStringLiteral("数量"),
                                    makeEdit(&window, QStringLiteral("Text1"), QString::fromUtf8(c.shown)));
        if (c.isDefault)
            markDefault(count);
        auto* ok = new QPushButton(QStringLiteral("确定"), &window);
        ok->setObjectName(QStringLiteral("Command1"));
        form.addWide(ok);
        QObject::connect(ok, &QPushButton::clicked, &window,
                         [&] { refuse(&window, QStringLiteral("数量有误"), count); });
        window.show();
        ASSERT_TRUE(showActive(&window));
        clickWithMouse(&window, "Command1");
        showActive(&window);
        ASSERT_TRUE(count->hasFocus());
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("数量有误")});
        typeAsKeyboard(count, QStringLiteral("5"));
        EXPECT_EQ(count->text(), QString::fromUtf8(c.after));
    }
}

TEST(LanguageTest, QtsOwnButtonsSpeakChinese) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Qt's Chinese captions carry their access key: "是(&Y)".
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    QMessageBox ok(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("!"), QMessageBox::Ok);
    EXPECT_TRUE(ok.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("确定")));
}

// A date box's calendar names its month and days in Chinese, whatever the
// machine's locale.
TEST(LanguageTest, TheCalendarNamesItsMonthAndDaysInChinese) {
    std::unique_ptr<QDateEdit> picker(makeDatePicker(nullptr, QStringLiteral("DTPicker1")));
    picker->setDate(QDate(2010, 5, 27));
    const QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(),
              QStringLiteral("五月"));
    const auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList names;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        names << days->model()->index(0, column).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("周一"))) << names.join(u' ').toStdString();
}

} // namespace
} // namespace tavik::test
