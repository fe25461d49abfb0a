// Keys as a person at the desk expects them: a typed time is the time set,
// Enter in a card or lookup box looks the member up, Esc leaves a window with
// a close box as its "离开" does and never throws typing away, and the status
// bar shows one total at a time.

#include "admin/LoginWindow.h"
#include "frontdesk/FrontDeskFixture.h"
#include "goods/GoodsWindows.h"
#include "members/MemberWindows.h"
#include "money/MoneyWindows.h"
#include "staff/StaffWindows.h"
#include "stock/StockWindows.h"
#include "ui/Controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <map>
#include <optional>

namespace tavik::test {
namespace {

using namespace tavik::ui;

// Types a time over the whole of a time box, as a person does after Ctrl+A,
// and leaves the box.
void typeTime(QTimeEdit* box, const QString& typed) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    typeAsKeyboard(box, typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

TEST(TimePickerTest, ATypedTimeIsTheTimeSet) {
    const std::vector<std::pair<const char*, QTime>> cases = {
        {"9:30", QTime(9, 30)}, {"18:45", QTime(18, 45)}, {"0:00", QTime(0, 0)},    {"23:59", QTime(23, 59)},
        {"7:5", QTime(7, 5)},   {"930", QTime(9, 30)},    {"12：05", QTime(12, 5)},
    };
    for (const auto& [typed, expected] : cases) {
        QWidget window;
        QTimeEdit* box = makeTimePicker(&window, QStringLiteral("DTPicker1"));
        box->setTime(QTime(14, 20));
        window.show();
        typeTime(box, QString::fromUtf8(typed));
        EXPECT_EQ(box->time().toString(), expected.toString()) << typed;
        EXPECT_EQ(timeText(box), QStringLiteral("%1:%2").arg(expected.hour()).arg(expected.minute()))
            << typed;
    }
}

class KeysTest : public FrontDeskUiTest {
protected:
    // Opens a window by name, or by a main-window list toolbar's 新增, and
    // hands it to `handler`.
    void open(const QString& window, const std::function<void(QWidget*)>& handler) {
        bool seen = false;
        whenOpen([&](QWidget* w) {
            seen = true;
            handler(w);
            if (w->isVisible())
                qobject_cast<QDialog*>(w)->reject();
        });
        if (window.startsWith(QStringLiteral("Toolbar"))) {
            toolbar(window.toUtf8().constData(), ui::Button::Add);
        } else {
            openWindow(window, &main());
        }
        if (!seen) {
            forgetModals();
            ADD_FAILURE() << window.toStdString() << " did not open";
        }
    }
};

TEST_F(KeysTest, TimesTypedInShiftsLessonsAndClassesAreTheTimesSet) {
    exec("INSERT INTO kcsz (BH, MC, LS) VALUES ('K1', '瑜伽', '张三')");
    main().nodeClick(QStringLiteral("排课"));
    mainList("lstPK")->selectRow(0);
    // Each window's time boxes, reached by its button from the window the navigation opens.
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> windows = {
        {"frmBCSZ", "Command3", "DTPicker1", "DTPicker2"}, // 班次设置 新增
        {"frmKCSZ", "Command5", "DTPicker1", "DTPicker2"}, // 课时设置
        {"frmPKAdd", "", "DTPicker2", "DTPicker3"},        // 排课
    };
    for (const auto& [window, button, start, end] : windows) {
        const auto typeBoth = [start, end](QWidget* w) {
            typeTime(child<QTimeEdit>(w, start), QStringLiteral("9:30"));
            typeTime(child<QTimeEdit>(w, end), QStringLiteral("18:45"));
            EXPECT_EQ(timeText(child<QTimeEdit>(w, start)), QStringLiteral("9:30"))
                << w->objectName().toStdString();
            EXPECT_EQ(timeText(child<QTimeEdit>(w, end)), QStringLiteral("18:45"))
                << w->objectName().toStdString();
        };
        open(QString::fromUtf8(window), [&](QWidget* w) {
            if (!*button)
                return typeBoth(w);
            whenOpen([&](QWidget* dialog) {
                typeBoth(dialog);
                // What is stored is what was typed.
                if (dialog->objectName() == QStringLiteral("frmBCSZAdd")) {
                    set(dialog, "Text1", QStringLiteral("早班"));
                    press(dialog, "Command1");
                }
                qobject_cast<QDialog*>(dialog)->reject();
            });
            press(w, button);
        });
    }
    EXPECT_EQ(scalar("SELECT sj || '-' || sj1 FROM bcsz"), "9:30-18:45");
}

TEST_F(KeysTest, EnterInACardOrLookupBoxLooksTheMemberUp) {
    // The window, its card or lookup box, and the box that then shows the member's name.
    const std::vector<std::tuple<const char*, const char*, const char*>> lookups = {
        {"frmJC", "Text1", "Text2"},       // 刷卡进场: the search box
        {"frmYY", "Text1", "Text2"},       // 课程预约: the search box
        {"frmYY", "Text13", "Text2"},      // 课程预约: the card box, which takes typing
        {"Toolbar10", "Text18", "Text11"}, // 投诉 新增
        {"frmCZ", "Text1", "Text5"},       // 充值
        {"frmJFXFAdd1", "Text1", "Text5"}, // 积分兑换
        {"frmYSHK", "Text1", "Label7"},    // 遗失换卡
        {"frmSJGM", "Text2", "Text1"},     // 私教购买
    };
    main().nodeClick(QStringLiteral("会员投诉信息"));
    for (const auto& [window, box, name] : lookups) {
        open(QString::fromUtf8(window), [&](QWidget* w) {
            boxes().clear();
            auto* card = child<QLineEdit>(w, box);
            card->setText(QStringLiteral("A01"));
            QTest::keyClick(card, Qt::Key_Return);
            EXPECT_TRUE(w->isVisible()) << window << " closed on Enter in " << box;
            EXPECT_EQ(boxTexts(), QStringList()) << window << " " << box;
            EXPECT_EQ(text(w, name), QStringLiteral("王五")) << window << " " << box;
        });
    }
    EXPECT_EQ(count("SELECT count(*) FROM ts"), 0) << "Enter saved a complaint";
}

// 刷卡进场 opens with the focus in its search box, so a card swiped at once
// -- its characters and Enter, sent to whatever holds the focus -- is looked
// up. They once went to the search kind, and Enter said "会员编号不能为空".
TEST_F(KeysTest, ACardSwipedAsTheEntryWindowOpensIsLookedUp) {
    open(QStringLiteral("frmJC"), [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        boxes().clear();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("A01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(text(w, "Text13"), QStringLiteral("A01"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("王五"));
        EXPECT_TRUE(w->isVisible());
    });
}

// A window opens where the clerk types first, so what is typed at once goes
// into the box a new record starts with: never after the number the window
// made ("abc" once made "HDD2012315100abc" of 会员活动信息's 活动编号, and
// the same of 私教购买's 购买单编号), nor into a drop-down that takes no typing
// (职员信息's 新增 opened in its empty 位置, and a name typed at once was
// lost). A window opening in a text it shows (a record's, in 修改) has it
// selected whole, as Tab does, so what is typed replaces it, never runs on
// after it.
TEST_F(KeysTest, WhatIsTypedAsAWindowOpensGoesWhereTheClerkTypesFirst) {
    exec("INSERT INTO hyhd (MC, BH, Status, Employee, Price) VALUES ('春季长跑', 'HDD1', '计划', '张三', 0)");
    // What `typed` at once, to whatever holds the focus, leaves in the
    // window's boxes `into` and `kept` (which showed `shown`).
    const auto typedAtOnce = [](QWidget* w, const QString& typed, const char* into, const char* kept) {
        EXPECT_TRUE(showActive(w));
        const QString shown = text(w, kept);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        typeAsKeyboard(QApplication::focusWidget(), typed);
        EXPECT_EQ(text(w, into), typed) << w->objectName().toStdString();
        if (std::string_view(into) != kept) {
            EXPECT_EQ(text(w, kept), shown) << w->objectName().toStdString();
        }
    };
    main().runControl(QStringLiteral("mnuYWGN(3)"));
    open(QStringLiteral("Toolbar6"),
         [&](QWidget* w) { typedAtOnce(w, QStringLiteral("abc"), "Text2", "Text6"); });
    mainList("lstHYHD")->selectRow(0);
    bool seen = false;
    whenOpen([&](QWidget* w) {
        seen = true;
        typedAtOnce(w, QStringLiteral("HDD9"), "Text6", "Text6");
        qobject_cast<QDialog*>(w)->reject();
    });
    toolbar("Toolbar6", Button::Modify);
    EXPECT_TRUE(seen);
    open(QStringLiteral("frmSJGM"), [&](QWidget* ledger) {
        seen = false;
        whenOpen([&](QWidget* w) {
            seen = true;
            typedAtOnce(w, QStringLiteral("abc"), "Combo2", "Text1");
            qobject_cast<QDialog*>(w)->reject();
        });
        chooseAction(toolbarButton(ledger, "Toolbar13", Button::Add));
        EXPECT_TRUE(seen);
    });
    main().nodeClick(QStringLiteral("职员信息"));
    open(QStringLiteral("Toolbar8"),
         [&](QWidget* w) { typedAtOnce(w, QStringLiteral("abc"), "Text1", "Combo4"); });
}

// A card swiped while 刷卡进场 is still being opened (the program reads the
// database for it, and reads no keys meanwhile): the system hands its keys
// to the window that had the focus as they were typed, the main window,
// which cannot take them once the entry window is open over it. They go to
// the entry window, and the card is looked up.
TEST_F(KeysTest, ACardSwipedWhileTheEntryWindowIsBeingOpenedReachesIt) {
    QWidget* typedAt = main().focusWidget() ? main().focusWidget() : &main();
    for (const QChar c : QStringLiteral("A01")) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QCoreApplication::postEvent(typedAt, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, c));
        QCoreApplication::postEvent(typedAt, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, c));
    }
    QCoreApplication::postEvent(typedAt, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(typedAt, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    open(QStringLiteral("frmJC"), [&](QWidget* w) {
        QCoreApplication::processEvents();
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(text(w, "Text13"), QStringLiteral("A01"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("王五"));
    });
}

// The ways out the desktop offers do what the window's "离开" does, its
// leave action included, whatever box holds the focus (a combo box with its
// list closed, a list, a date and time box): Esc and the close box where the
// window has one; the close the desktop sends (Alt+F4) where it has none,
// though there Esc leaves the window open. The checkout was once left by Esc
// without refreshing the receivables its "离开" refreshes.
TEST_F(KeysTest, TheDesktopsWaysOutLeaveAWindowAsItsLeaveButtonDoes) {
    enum class Way { Esc, Close };
    struct Case {
        Way way;
        const char* window;
        const char* focused;
        bool leaves;
        const char* refreshed; // the main window's list its "离开" refreshes, if any
        std::optional<Refresh> refresher;
        const char* storedMeanwhile; // by another desk: that list shows it once the window is left
    };
    const std::vector<Case> cases = {
        {Way::Esc, "frmFKD", "Combo4", true, "lstYF", Refresh::YFShow,
         "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('供货商甲', 100, 0, '未付')"},
        {Way::Esc, "frmFKD", "lstYFByDW", true, "lstYF", Refresh::YFShow,
         "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('供货商乙', 100, 0, '未付')"},
        {Way::Close, "frmFKD", "Combo4", true, "lstYF", Refresh::YFShow,
         "INSERT INTO yf (WLDW, SumFee, YF, Status) VALUES ('供货商丙', 100, 0, '未付')"},
        {Way::Esc, "frmSKD", "Combo1", false, "lstYS", Refresh::YSShow,
         "INSERT INTO ys (YSBH, wldw, SumFee, status) VALUES ('SKD1', 'A01', 30, '未完成')"},
        {Way::Esc, "frmSKD", "lstYFByDW", false, "lstYS", Refresh::YSShow,
         "INSERT INTO ys (YSBH, wldw, SumFee, status) VALUES ('SKD2', 'B02', 30, '未完成')"},
        {Way::Close, "frmSKD", "Combo1", true, "lstYS", Refresh::YSShow,
         "INSERT INTO cus (CustomerNumber, CustomerName) VALUES ('C03', '孙七');"
         "INSERT INTO ys (YSBH, wldw, SumFee, status) VALUES ('SKD3', 'C03', 30, '未完成')"},
        {Way::Esc, "frmTJ", "DTPicker1", true, nullptr, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way == Way::Esc ? "Esc in " : "closed from ") + c.window + " " +
                     c.focused);
        ReportList* list = nullptr;
        int before = 0;
        if (c.refreshed) {
            main().refresh(*c.refresher);
            list = mainList(c.refreshed);
            before = list->count();
        }
        bool leaveActionRan = false;
        open(QString::fromUtf8(c.window), [&](QWidget* w) {
            auto* focused = child<QWidget>(w, c.focused);
            ASSERT_NE(focused, nullptr);
            focused->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()));
            auto* window = dynamic_cast<Dialog*>(w);
            EXPECT_EQ(window->hasCloseBox(), bool(w->windowFlags() & Qt::WindowCloseButtonHint));
            window->setLeaveAction([&, action = window->leaveAction()] {
                leaveActionRan = true;
                if (action)
                    action();
            });
            if (c.storedMeanwhile)
                exec(c.storedMeanwhile);
            boxes().clear();
            if (c.way == Way::Esc)
                // The key as the keyboard sends it, to the box that holds the focus.
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            else
                closeAsDesktop(w);
            EXPECT_EQ(boxTexts(), QStringList()) << "nothing was typed";
            EXPECT_EQ(w->isVisible(), !c.leaves);
            if (w->isVisible())
                child<QPushButton>(w, c.window == std::string("frmSKD") ? "Command4" : "Command2")->click();
        });
        EXPECT_TRUE(leaveActionRan);
        if (list) {
            EXPECT_EQ(list->count(), before + 1);
        }
    }
}

// Esc never throws away what the clerk typed. A window without a close box
// (新增会员, 私教课时购买's 新增) stays open with every entry, as only "离开"
// leaves it: each once closed on Esc, nothing stored and nothing asked. One
// with a close box (付款单, 散客售票) asks first, Esc or its close box alike,
// while entries typed are not stored: No keeps the window and the entries,
// Yes leaves it; once they are stored, or with nothing typed, it leaves
// without a word.
TEST_F(KeysTest, EscNeverThrowsAwayWhatTheClerkTyped) {
    const QString question = QStringLiteral("输入的内容尚未保存，您是否确定要离开");
    // The key as the keyboard sends it: to the box that holds the focus.
    const auto pressEsc = [](QWidget* window) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window, Qt::Key_Escape);
    };
    open(QStringLiteral("frmCusEnpAdd1"), [&](QWidget* w) {
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        ASSERT_TRUE(showActive(w));
        typeAsKeyboard(child<QLineEdit>(w, "Text13"), QStringLiteral("A09"));
        clickInText(child<QLineEdit>(w, "Text1"), 0);
        typeAsKeyboard(child<QLineEdit>(w, "Text1"), QStringLiteral("赵六"));
        boxes().clear();
        pressEsc(w);
        EXPECT_TRUE(w->isVisible()) << "新增会员 closed on Esc";
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(textOf(w, "Text13"), QStringLiteral("A09"));
        EXPECT_EQ(textOf(w, "Text1"), QStringLiteral("赵六"));
        // "离开" is the clerk's own choice: it leaves without a question.
        child<QPushButton>(w, "Command2")->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(boxTexts(), QStringList());
    });
    EXPECT_EQ(count("SELECT count(*) FROM cus WHERE CustomerNumber = 'A09'"), 0);

    open(QStringLiteral("frmSJGM"), [&](QWidget* ledger) {
        bool seen = false;
        whenOpen([&](QWidget* w) {
            seen = true;
            EXPECT_EQ(w->objectName(), QStringLiteral("frmSJGMAdd"));
            EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
            ASSERT_TRUE(showActive(w));
            clickInText(child<QLineEdit>(w, "Text8"), 0);
            typeAsKeyboard(child<QLineEdit>(w, "Text8"), QStringLiteral("十节课"));
            boxes().clear();
            pressEsc(w);
            EXPECT_TRUE(w->isVisible()) << "私教课时购买's 新增 closed on Esc";
            EXPECT_EQ(textOf(w, "Text8"), QStringLiteral("十节课"));
            EXPECT_EQ(boxTexts(), QStringList());
            qobject_cast<QDialog*>(w)->reject();
        });
        chooseAction(toolbarButton(ledger, "Toolbar13", Button::Add));
        EXPECT_TRUE(seen);
    });

    const auto askedOnce = [&] {
        return boxTexts() == QStringList{question} && boxes()[0].title == QStringLiteral("提示");
    };
    open(QStringLiteral("frmFKD"), [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        auto* party = child<QComboBox>(w, "Combo4");
        party->setFocus(Qt::MouseFocusReason);
        typeAsKeyboard(party, QStringLiteral("供货商甲"));
        boxes().clear();
        answer(QMessageBox::No);
        pressEsc(w);
        EXPECT_TRUE(askedOnce());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(party->currentText(), QStringLiteral("供货商甲"));
        boxes().clear();
        answer(QMessageBox::No);
        closeAsDesktop(w);
        EXPECT_TRUE(askedOnce()) << "the close box";
        EXPECT_TRUE(w->isVisible());
        boxes().clear();
        answer(QMessageBox::Yes);
        pressEsc(w);
        EXPECT_TRUE(askedOnce());
        EXPECT_FALSE(w->isVisible());
    });

    open(QStringLiteral("frmSKSP"), [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        auto* ticket = child<QLineEdit>(w, "Text1");
        EXPECT_TRUE(ticket->hasFocus()) << "散客售票 opens on its ticket number";
        typeAsKeyboard(ticket, QStringLiteral("1001"));
        clickInText(child<QLineEdit>(w, "Text2"), 0);
        typeAsKeyboard(child<QLineEdit>(w, "Text2"), QStringLiteral("30"));
        clickInText(child<QLineEdit>(w, "Text4"), 0);
        typeAsKeyboard(child<QLineEdit>(w, "Text4"), QStringLiteral("50"));
        boxes().clear();
        answer(QMessageBox::No);
        pressEsc(w);
        EXPECT_TRUE(askedOnce());
        ASSERT_TRUE(w->isVisible());
        clickWithMouse(w, "Command1"); // 销售: stored
        EXPECT_EQ(count("SELECT count(*) FROM sksp"), 1);
        boxes().clear();
        pressEsc(w);
        EXPECT_EQ(boxTexts(), QStringList()) << "the sale is stored";
        EXPECT_FALSE(w->isVisible());
    });
}

// The pick-list editors ask, as every window does, before the way out
// throws away a name typed that none of their entries has: 地区维护 once
// closed on Esc with a new province typed, asking nothing. A name the list
// has, typed or picked, names the entry to change or remove, and one the
// editor stored is kept: neither is asked about. 岗位, without a close box,
// asks as the desktop closes it.
TEST_F(KeysTest, APickListEditorAsksBeforeLeavingANewEntryTyped) {
    exec("INSERT INTO province (provincename) VALUES ('吉林'), ('辽宁')");
    exec("INSERT INTO gw (mc) VALUES ('教练')");
    const auto askedOnce = [&] {
        return boxTexts() == QStringList{QStringLiteral("输入的内容尚未保存，您是否确定要离开")};
    };
    const auto typeInto = [](QComboBox* box, const QString& typed) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeAsKeyboard(box, typed);
    };
    open(QStringLiteral("frmZone"), [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        auto* province = child<QComboBox>(w, "Combo1");
        typeInto(province, QStringLiteral("江苏"));
        boxes().clear();
        answer(QMessageBox::No);
        QTest::keyClick(province, Qt::Key_Escape);
        EXPECT_TRUE(askedOnce());
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(province->currentText(), QStringLiteral("江苏"));
        answerInput(QStringLiteral("江苏"));
        press(w, "Command1"); // 添加
        EXPECT_EQ(count("SELECT count(*) FROM province WHERE provincename = '江苏'"), 1);
        typeInto(province, QStringLiteral("辽宁"));
        boxes().clear();
        QTest::keyClick(province, Qt::Key_Escape);
        EXPECT_EQ(boxTexts(), QStringList()) << "辽宁 is an entry of the list";
        EXPECT_FALSE(w->isVisible());
    });
    open(QStringLiteral("frmGW"), [&](QWidget* w) {
        ASSERT_TRUE(showActive(w));
        auto* position = child<QComboBox>(w, "Combo1");
        typeInto(position, QStringLiteral("前台"));
        boxes().clear();
        answer(QMessageBox::No);
        closeAsDesktop(w);
        EXPECT_TRUE(askedOnce());
        ASSERT_TRUE(w->isVisible());
        boxes().clear();
        answer(QMessageBox::Yes);
        closeAsDesktop(w);
        EXPECT_TRUE(askedOnce());
        EXPECT_FALSE(w->isVisible());
    });
}

// An amount typed after a click into a box showing the zero it holds until
// something is typed replaces the zero: the payment voucher's 本次付款金额
// once a party without payables is typed, the recharge's 充值金额 as it
// opens. Each once showed "0100".
TEST_F(KeysTest, AnAmountTypedAfterAClickReplacesTheZeroTheBoxShows) {
    const struct {
        const char* window;
        const char* typedFirst; // the box typed into first, if any
        const char* text;
        const char* amount;
        const char* shown;
    } cases[] = {
        {"frmFKD", "Combo4", "ACME", "Text5", "0"},
        {"frmCZ", nullptr, nullptr, "Text6", "0.00"},
    };
    const auto click = [](QWidget* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    };
    for (const auto& c : cases)
        open(QString::fromUtf8(c.window), [&](QWidget* w) {
            if (c.typedFirst) {
                QLineEdit* first = child<QComboBox>(w, c.typedFirst)->lineEdit();
                click(first);
                typeAsKeyboard(first, QString::fromUtf8(c.text));
            }
            auto* amount = child<QLineEdit>(w, c.amount);
            EXPECT_EQ(amount->text(), QString::fromUtf8(c.shown)) << c.window;
            click(amount);
            typeAsKeyboard(amount, QStringLiteral("100"));
            EXPECT_EQ(amount->text(), QStringLiteral("100")) << c.window;
        });
}

// A value the window put in a box, untouched by the operator, is replaced by
// what is typed after a click, as the zero is: the product line's 数量 "1"
// and 折扣率 "1" once became "12" and "0.91", the ticket run's 连续张数 "2"
// "25".
TEST_F(KeysTest, AValueTheWindowPutInIsReplacedByWhatIsTypedAfterAClick) {
    const auto clickAndType = [](QWidget* window, const char* name, const char* typed) {
        auto* box = child<QLineEdit>(window, name);
        QApplication::processEvents(); // painted: a right-aligned text placed where a click finds it
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        typeAsKeyboard(box, QString::fromUtf8(typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(typed)) << name;
    };
    ui::CheckoutWindow checkout;
    checkout.setCard(QStringLiteral("A01"));
    ui::ProductLineDialog line(checkout, &main());
    ASSERT_TRUE(showActive(&line));
    ASSERT_EQ(textOf(&line, "Text2"), QStringLiteral("1"));
    clickAndType(&line, "Text2", "2");
    ASSERT_EQ(textOf(&line, "Text7"), QStringLiteral("1"));
    clickAndType(&line, "Text7", "0.9");
    line.hide();
    open(QStringLiteral("frmSKSP"), [&](QWidget* w) {
        openTab(w, "SSTab1", 1);
        ASSERT_EQ(textOf(w, "Text12"), QStringLiteral("2"));
        clickAndType(w, "Text12", "5");
    });
}

// A default is a default in every window: a figure a window gives a new
// entry or a search, and one it puts back after an entry it refused, is
// replaced by the next key or by what is typed after a click. 兑换商品设置's
// 库存数量 "1" once stored 110 for "10", 会员积分 查询's 小于 "10000" became
// "10000100"; a figure put back kept the cursor after it, so the next key
// made "25" of the ticket run's "2", "05" of the recharge's "0", "12" of the
// receipt-time month "1" put back after "13", and "13" of the goods' stock
// put back after a refused save. A rate a record stored keeps the click's
// cursor: a click after "0.9" of a stored 0.95, Backspace and "8" make 0.85.
TEST_F(KeysTest, ADefaultOrAFigurePutBackIsReplacedByWhatIsTypedAStoredOneIsNot) {
    exec("INSERT INTO hy (HName, Price, zq, zkl, SFXS) VALUES ('银卡', 300, 12, '0.95', '包时')");
    const Id category = std::stoll(scalar("SELECT hyID FROM hy WHERE HName = '银卡'"));
    ui::CategoryListWindow categories(&main());
    ui::GoodsWindow goods(&main());
    struct Step {
        const char* box; // a box clicked into, or a button pressed ("Command…")
        int at = -1;     // the character the click falls before; -1: after the end
        const char* typed = "";
        const char* shown = "";
    };
    const struct {
        const char* window;
        std::function<QDialog*()> open;
        std::vector<Step> steps;
        const char* stored = nullptr; // a statement reading what 确定 stored
        const char* expected = nullptr;
    } cases[] = {
        {"兑换商品设置 新增",
         [&] { return new ui::GoodsDialog(&goods, std::nullopt); },
         {{"Text1", -1, "G1", "G1"}, {"Text2", -1, "水杯", "水杯"}, {"Text3", -1, "10", "10"}, {"Command1"}},
         "SELECT SL FROM dhsp WHERE BH = 'G1'",
         "10.0"},
        {"兑换商品设置 新增, a count refused",
         [&] { return new ui::GoodsDialog(&goods, std::nullopt); },
         {{"Text1", -1, "G2", "G2"},
          {"Text2", -1, "毛巾", "毛巾"},
          {"Text3", -1, "x", "x"},
          {"Command1"}, // "库存数量应为数字": 1 put back
          {"Text3", -1, "3", "3"},
          {"Command1"}},
         "SELECT SL FROM dhsp WHERE BH = 'G2'",
         "3.0"},
        {"会员积分 查询", [&] { return new ui::PointsSearchWindow(&main()); }, {{"Text2", -1, "100", "100"}}},
        {"会员充值", [&] { return new ui::RechargeWindow(&main()); }, {{"Text6", -1, "a5", "5"}}},
        {"散客售票 多张销售",
         [&] {
             auto* sale = new ui::TicketSaleWindow(&main());
             sale->show();
             openTab(sale, "SSTab1", 1);
             return sale;
         },
         {{"Text12", -1, "x5", "5"}}},
        {"按收款时间归类统计",
         [&] { return new ui::ReceiptTimeView([] { return ui::IncomeFilters{}; }, &main()); },
         {{"Text1", -1, "132", "2"}}},
        {"会员类别 修改",
         [&] { return new ui::CategoryDialog(&categories, category); },
         {{"Text5", 3, "\b8", "0.85"}, {"Command1"}},
         "SELECT zkl FROM hy WHERE HName = '银卡'",
         "0.85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> window(c.open());
        ASSERT_TRUE(showActive(window.get()));
        for (const Step& step : c.steps) {
            if (QByteArray(step.box).startsWith("Command")) {
                clickWithMouse(window.get(), step.box);
                // The desktop makes the window active again as its message box closes.
                if (window->isVisible()) {
                    ASSERT_TRUE(showActive(window.get()));
                }
                continue;
            }
            auto* box = child<QLineEdit>(window.get(), step.box);
            QApplication::processEvents(); // painted: a right-aligned text placed where a click finds it
            clickInText(box, step.at);
            ASSERT_TRUE(box->hasFocus()) << step.box;
            typeAsKeyboard(box, QString::fromUtf8(step.typed));
            EXPECT_EQ(box->text(), QString::fromUtf8(step.shown)) << step.box;
        }
        if (c.stored) {
            EXPECT_EQ(scalar(c.stored), c.expected);
        }
        window->hide();
    }
}

// A click into a text a window shows puts the cursor where it falls, so what
// is typed goes in there, in a record's name, address, remark, fee or rate
// alike: the first click once selected the whole text, and "8" typed after
// "望京路" in "望京路1号" stored "8". A rate stored as "1" is the record's, not
// the "1" a new category starts from. Tab still selects the whole, as the
// desktop does, and what is typed then replaces it.
TEST_F(KeysTest, AClickIntoAStoredTextPutsTheCursorWhereItFalls) {
    exec("INSERT INTO province (ProvinceID, provincename) VALUES (1, '北京')");
    exec("INSERT INTO city (cityname, ProvinceID) VALUES ('北京', 1)");
    exec("UPDATE rshop SET provincename = '北京', cityname = '北京', Address = '望京路1号', Phone = "
         "'5550000', "
         "Descri = '周一闭馆' WHERE RShopName = '总店'");
    const Id outlet = std::stoll(scalar("SELECT RShopID FROM rshop WHERE RShopName = '总店'"));
    exec("INSERT INTO hy (HName, Price, zq, zkl, SFXS) VALUES ('银卡', 300, 12, '1', '包时')");
    const Id category = std::stoll(scalar("SELECT hyID FROM hy WHERE HName = '银卡'"));
    const Id member = std::stoll(scalar("SELECT cusID FROM cus WHERE CustomerNumber = 'A01'"));
    ui::CategoryListWindow categories(&main());
    struct Typed {
        const char* box;
        int at; // the character the click falls before; -1: Tab from the box before
        const char* typed;
        const char* shown;
    };
    const struct {
        const char* window;
        std::function<QDialog*()> open;
        std::vector<Typed> typed;
        const char* stored; // a statement reading what 确定 stored, if it is pressed
        const char* expected;
    } cases[] = {
        {"服务网络 修改",
         [&] { return new ui::OutletDialog(&main(), outlet); },
         {{"Text1", 1, "分", "总分店"},
          {"Text2", 3, "8", "望京路81号"},
          {"Text3", -1, "5551234", "5551234"},
          {"Text6", 2, "不", "周一不闭馆"}},
         "SELECT RShopName || '|' || Address || '|' || Phone || '|' || Descri FROM rshop WHERE RShopID = "
         "(SELECT max(RShopID) FROM rshop WHERE RShopName = '总分店')",
         "总分店|望京路81号|5551234|周一不闭馆"},
        {"会员类别 修改",
         [&] { return new ui::CategoryDialog(&categories, category); },
         {{"Text2", 1, "5", "3500"}, {"Text5", 0, "0.", "0.1"}},
         "SELECT Price || '|' || zkl FROM hy WHERE HName = '银卡'",
         "3500.0|0.1"},
        {"会员 修改",
         [&] {
             auto* edit = new ui::MemberEditWindow(&main(), member);
             edit->show();
             openTab(edit, "SSTab1", 0); // it opens on the charges not settled
             return edit;
         },
         {{"Text1", 1, "小", "王小五"}},
         nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> window(c.open());
        ASSERT_TRUE(showActive(window.get()));
        for (const Typed& t : c.typed) {
            auto* box = child<QLineEdit>(window.get(), t.box);
            if (t.at < 0)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                clickInText(box, t.at);
            ASSERT_TRUE(box->hasFocus()) << t.box;
            typeAsKeyboard(box, QString::fromUtf8(t.typed));
            EXPECT_EQ(box->text(), QString::fromUtf8(t.shown)) << t.box;
        }
        if (c.stored) {
            boxes().clear();
            press(window.get(), "Command1");
            EXPECT_EQ(boxTexts(), QStringList());
            EXPECT_EQ(scalar(c.stored), c.expected);
        }
        window->hide();
    }
}

// The login has no close box: its "离开" ends the program, and so does the
// close the desktop sends; Esc, in either box, leaves it open.
TEST_F(KeysTest, TheLoginIsLeftByItsLeaveButtonNeverByEsc) {
    const struct {
        const char* way;
        std::function<void(LoginWindow&)> leave;
        bool ends;
    } ways[] = {
        {"离开", [](LoginWindow& login) { child<QPushButton>(&login, "Command2")->click(); }, true},
        {"the desktop's close", [](LoginWindow& login) { closeAsDesktop(&login); }, true},
        {"Esc in the name",
         [](LoginWindow& login) {
             child<QLineEdit>(&login, "Text1")->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(login.windowHandle(), Qt::Key_Escape);
         },
         false},
        {"Esc in the password",
         [](LoginWindow& login) {
             child<QLineEdit>(&login, "Text2")->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(login.windowHandle(), Qt::Key_Escape);
         },
         false},
    };
    for (const auto& w : ways) {
        LoginWindow login;
        int ended = 0;
        login.onEnd = [&ended] { ++ended; };
        login.show();
        w.leave(login);
        EXPECT_EQ(ended, w.ends ? 1 : 0) << w.way;
        EXPECT_EQ(login.isVisible(), !w.ends) << w.way;
    }
}

TEST_F(KeysTest, PickersThatStayOpenForAnotherPickAreLeftByTheirLeaveButton) {
    // The window, the button that opens the picker, and the picker.
    const std::vector<std::tuple<const char*, const char*, const char*>> pickers = {
        {"frmCWGZY", "Command2", "frmCWGXZ"}, // the free lockers of 储物柜租用
        {"frmRKDAdd", "Command3", "frmDDCZ"}, // the orders a receipt is made from
        {"frmCKDAdd", "Command3", "frnTHCZ"}, // the returns an issue is made from
    };
    for (const auto& [window, button, picker] : pickers)
        open(QString::fromUtf8(window), [&](QWidget* w) {
            bool seen = false;
            whenOpen([&](QWidget* p) {
                seen = true;
                EXPECT_EQ(p->objectName(), QString::fromUtf8(picker));
                auto* leave = child<QPushButton>(p, "Command1");
                ASSERT_NE(leave, nullptr);
                EXPECT_EQ(leave->text(), QStringLiteral("离开"));
                leave->click();
                EXPECT_FALSE(p->isVisible()) << picker;
                if (p->isVisible())
                    qobject_cast<QDialog*>(p)->reject();
            });
            press(w, button);
            EXPECT_TRUE(seen) << picker;
        });
}

TEST_F(KeysTest, TheStatusBarShowsOneTotalAtATime) {
    main().nodeClick(QStringLiteral("会员投诉信息")); // its total in panel 6
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：0"));
    main().nodeClick(QStringLiteral("手牌设置")); // its total in panel 5
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QStringLiteral("总数：0"));
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QString());
    main().nodeClick(QStringLiteral("会员投诉信息"));
    EXPECT_EQ(main().statusText(ui::StatusPanel::WideCount), QString());
}

// The text of each text box and combo box of a window, by name.
std::map<QString, QString> textsOf(QWidget* window) {
    std::map<QString, QString> texts;
    for (auto* box : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(box->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            texts[box->objectName()] = box->text();
    for (auto* box : window->findChildren<QComboBox*>())
        texts[box->objectName()] = box->currentText();
    return texts;
}

// Puts the focus in a box as a person does, with a click: at the start of a
// text box's or an editable combo box's text; on a fixed combo box, whose
// list the click opens, then Esc, which closes the list.
void clickInto(QWidget* window, const char* name) {
    QWidget* box = window->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(box, nullptr) << name;
    auto* combo = qobject_cast<QComboBox*>(box);
    if (combo && !combo->isEditable()) {
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        if (QWidget* list = QApplication::activePopupWidget())
            QTest::keyClick(list, Qt::Key_Escape);
    } else {
        QWidget* edit = combo ? combo->lineEdit() : box;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    }
    ASSERT_TRUE(box->hasFocus()) << name;
}

// Keys as the keyboard sends them to the box that has the focus.
void pressTabs(int tabs) {
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Leaving a box with the text it had when it was entered runs none of what
// its leave fills in the boxes after it: Tab through a purchase-order line's
// 修改 emptied its 产品名称 and 产品系列, and 确定 then said "产品名称不能为空";
// a product line's 单价 went from the code's selling price to the retail
// price, a service line's 收费金额 typed back to the item's fee, a locker
// rental's rent typed back to the category's, a class's student count typed
// back to the room's, the training catalogue's chosen name was emptied; a
// pick box left with a text an entry of its list has is no pick either (the
// outlet's city, the service item's name, the region editor's city). Each
// window is filled by a code typed, by its record or by picks and typing,
// its boxes are tabbed through from one clicked, as a person does, and 确定
// stores what they show. A box left changed still fills the boxes after it.
TEST_F(KeysTest, TabbingThroughBoxesLeftAsTheyWereChangesNothing) {
    exec("INSERT INTO cplx (cplxID, mc) VALUES (1, '饮料'), (2, '器材')");
    exec("INSERT INTO cpmc (mc, cplxID) VALUES ('矿泉水', 1), ('果汁', 1), ('哑铃', 2)");
    exec("INSERT INTO fac (FacID, mc) VALUES (1, '康师傅')");
    exec("INSERT INTO jxtype (mc, facID) VALUES ('500ml', 1)");
    exec("INSERT INTO ck (mc) VALUES ('一号库'), ('二号库')");
    exec("INSERT INTO dqkc (lxmc, MC, fac, jxtype, bh, sl, JSumFee, xsjg, LSJ, ck) "
         "VALUES ('饮料', '矿泉水', '康师傅', '500ml', 'P01', 10, 30, 5, 6, '一号库')");
    exec("INSERT INTO province (ProvinceID, provincename) VALUES (1, '广东'), (2, '河北')");
    exec("INSERT INTO city (cityname, ProvinceID) VALUES ('广州', 1), ('深圳', 1), ('石家庄', 2)");
    exec("UPDATE rshop SET provincename = '广东', cityname = '深圳', Address = '深南路1号', Phone = "
         "'5550000' WHERE RShopName = "
         "'总店'");
    const Id outlet = std::stoll(scalar("SELECT RShopID FROM rshop WHERE RShopName = '总店'"));
    exec("INSERT INTO lx (lxID, lx) VALUES (1, '私教'), (2, '团课')");
    exec("INSERT INTO mc (lxid, mc) VALUES (1, '单节课'), (2, '单车')");
    exec("INSERT INTO fwnr (lx, mc, price, dateon) VALUES ('私教', '单节课', 80, '2012-03-01 00:00:00')");
    const Id service = std::stoll(scalar("SELECT FWNRID FROM fwnr"));
    exec("INSERT INTO cgdd (BH, MC, CK, DateOn, Employee) VALUES ('CGD1', '远方商贸', '一号库', "
         "'2012-03-15 00:00:00', '张三')");
    exec("INSERT INTO ddnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, sjsl, sjdj, sjsumfee, color, bh) "
         "VALUES ('饮料', '矿泉水', '康师傅', '500ml', 3, 2.5, 7.5, 0, 0, 0, '无', 'CGD1')");
    const std::string orderLine = "SELECT lx || '|' || mc || '|' || pp || '|' || xl || '|' || jhsl FROM ddnr";
    ui::PurchaseOrderWindow order(&main(), std::stoll(scalar("SELECT cgddID FROM cgdd")),
                                  ui::PurchaseOrderWindow::Modify);
    exec("INSERT INTO zkd (BH, ckc, CKr, dateon, Employee) VALUES ('ZKD1', '一号库', '二号库', "
         "'2012-03-15 00:00:00', '张三')");
    exec("INSERT INTO zkdnr (lxmc, mc, fac, JXType, sl, jhj, jsumfee, bh, color) "
         "VALUES ('饮料', '矿泉水', '康师傅', '500ml', 2, 3, 6, 'ZKD1', '无')");
    ui::stock::LinesWindow transfer(&main(), ui::stock::transferForm(),
                                    std::stoll(scalar("SELECT zkdID FROM zkd")));
    exec("INSERT INTO cwjg (mc, ys, yj, Price) VALUES ('月租', 1, 20, 100)");
    exec("INSERT INTO js (BH, mc, sl) VALUES ('J1', '一号厅', '30')");
    ui::CheckoutWindow checkout;
    checkout.setCard(QStringLiteral("A01"));

    const auto typeInto = [](QWidget* window, const char* name, const char* text) {
        clickInto(window, name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeAsKeyboard(QApplication::focusWidget(), QString::fromUtf8(text));
    };
    // 确定 says `said` (nothing: no box), and the statement reads `stored`.
    const auto ok = [this](const char* button, const char* said, std::string statement = {},
                           std::string stored = {}) {
        return [=, this](QWidget* w) {
            boxes().clear();
            press(w, button);
            EXPECT_EQ(boxTexts(), said ? QStringList{QString::fromUtf8(said)} : QStringList());
            if (!statement.empty()) {
                EXPECT_EQ(scalar(statement), stored);
            }
        };
    };
    const struct {
        const char* window;
        std::function<QDialog*()> open;
        std::function<void(QWidget*)> before; // what a person does first, if anything
        const char* first;                    // the box clicked then
        const char* typed;                    // and what is typed into it, if anything
        int tabs;
        std::map<QString, QString> changed{}; // boxes the tabbing changes, and to what
        std::function<void(QWidget*)> saved = nullptr;
    } cases[] = {
        {"采购订单明细 修改",
         [&] { return new ui::OrderLineDialog(order, 1, true, &order); },
         nullptr,
         "Combo2",
         nullptr,
         5,
         {},
         [&](QWidget* w) {
             // The name still offered with the others of its type.
             EXPECT_EQ(child<QComboBox>(w, "Combo3")->count(), 2);
             ok("Command1", nullptr, orderLine, "饮料|矿泉水|康师傅|500ml|3.0")(w);
         }},
        // Another type: its names offered, the name emptied.
        {"采购订单明细 修改, another type",
         [&] { return new ui::OrderLineDialog(order, 1, true, &order); },
         nullptr,
         "Combo2",
         "器材",
         1,
         {{QStringLiteral("Combo3"), QString()}},
         ok("Command1", "产品名称不能为空")},
        {"转库单明细 修改",
         [&] {
             return new ui::stock::LineDialog(transfer, QStringLiteral("frmZKNRUpdate1"),
                                              std::stoll(scalar("SELECT zkdnrID FROM zkdnr")));
         },
         nullptr,
         "Combo2",
         nullptr,
         5,
         {},
         ok("Command1", nullptr,
            "SELECT lxmc || '|' || mc || '|' || fac || '|' || JXType || '|' || sl FROM zkdnr",
            "饮料|矿泉水|康师傅|500ml|2.0")},
        {"当前库存 查询",
         [&] { return new ui::stock::StockQueryWindow(&main()); },
         [&](QWidget* w) {
             pick(w, "Combo2", QStringLiteral("饮料"));
             pick(w, "Combo3", QStringLiteral("矿泉水"));
         },
         "Combo2",
         nullptr,
         3,
         {},
         [&](QWidget* w) {
             press(w, "Command1");
             EXPECT_EQ(mainList("lstDQKC")->count(), 1);
         }},
        {"消费产品",
         [&] { return new ui::ProductLineDialog(checkout, &main()); },
         nullptr,
         "Text4",
         "P01",
         5,
         {},
         ok("Command1", "商品已添加")},
        // An amount typed by hand stays as the price is passed through.
        {"消费产品, its amount typed",
         [&] { return new ui::ProductLineDialog(checkout, &main()); },
         [&](QWidget* w) {
             typeInto(w, "Text4", "P01");
             typeInto(w, "Text6", "4.5");
         },
         "Text1",
         nullptr,
         3,
         {},
         ok("Command1", "商品已添加")},
        {"消费服务",
         [&] { return new ui::ServiceLineDialog(checkout, &main()); },
         [&](QWidget* w) {
             clickInto(w, "Combo1");
             pick(w, "Combo1", QStringLiteral("私教"));
             pressTabs(1); // the type's names
             pick(w, "Combo2", QStringLiteral("单节课"));
             pressTabs(1); // its fee
             typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("90"));
         },
         "Combo1",
         nullptr,
         3,
         {},
         ok("Command4", "服务项目已添加")},
        {"储物柜租用", [&] { return new ui::LockerRentalWindow(&main()); },
         [&](QWidget* w) {
             pick(w, "Combo5", QStringLiteral("月租"));
             typeInto(w, "Text8", "80");
         },
         "Combo5", nullptr, 2},
        {"排课", [&] { return new ui::ScheduleDialog(&main(), QStringLiteral("星期一")); },
         [&](QWidget* w) {
             clickInto(w, "Combo2");
             pick(w, "Combo2", QStringLiteral("一号厅"));
             pressTabs(1); // the room's capacity
             typeAsKeyboard(QApplication::focusWidget(), QStringLiteral("12"));
         },
         "Combo2", nullptr, 1},
        {"训练项目", [&] { return new ui::TrainingCatalogueWindow(&main()); },
         [&](QWidget* w) {
             clickInto(w, "Combo1");
             pick(w, "Combo1", QStringLiteral("私教"));
             clickInto(w, "Combo2"); // the type's names
             pick(w, "Combo2", QStringLiteral("单节课"));
         },
         "Combo1", nullptr, 1},
        // The province's list is read as the operator enters the box, which
        // holds the focus as the window opens: entered from the name.
        {"服务网络 修改",
         [&] { return new ui::OutletDialog(&main(), outlet); },
         [&](QWidget* w) { clickInto(w, "Text1"); },
         "Combo1",
         nullptr,
         2,
         {},
         ok("Command1", nullptr, "SELECT provincename || cityname FROM rshop WHERE RShopName = '总店'",
            "广东深圳")},
        {"服务项目 修改", [&] { return new ui::ServiceItemDialog(&main(), service); }, nullptr, "Combo1",
         nullptr, 2},
        {"地区维护", [&] { return new ui::PickListEditor(ui::PickListEditor::Regions, &main()); },
         [&](QWidget* w) {
             pick(w, "Combo1", QStringLiteral("广东"));
             typeInto(w, "Combo2", "广州");
         },
         "Combo1", "河北", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> window(c.open());
        ASSERT_TRUE(showActive(window.get()));
        if (c.before)
            c.before(window.get());
        if (c.typed)
            typeInto(window.get(), c.first, c.typed);
        else
            clickInto(window.get(), c.first);
        std::map<QString, QString> expected = textsOf(window.get());
        for (const auto& [box, text] : c.changed)
            expected[box] = text;
        pressTabs(c.tabs);
        EXPECT_EQ(textsOf(window.get()), expected);
        if (c.saved)
            c.saved(window.get());
        window->hide();
    }
}

} // namespace
} // namespace tavik::test
