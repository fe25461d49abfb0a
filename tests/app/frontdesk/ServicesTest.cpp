// The training catalogue editor and the priced service items.

#include "FrontDeskFixture.h"

#include <QFile>

namespace tavik::test {

using ui::Button;

using TrainingCatalogueTest = FrontDeskUiTest;

// Each name belongs to the type picked when it was added, so one word can stand under two types.
// Refilled lists hold no choice, which is why types are picked again between steps.
TEST_F(TrainingCatalogueTest, TypesAndNamesAreKeptByTheEntryPicked) {
    ui::TrainingCatalogueWindow window;
    auto* types = child<QComboBox>(&window, "Combo1");
    auto* names = child<QComboBox>(&window, "Combo2");
    for (const char* type : {"有氧", "力量"}) {
        answerInput(QString::fromUtf8(type));
        press(&window, "Command1");
    }
    answerInput(QString()); // cancelled: nothing is added
    press(&window, "Command1");
    // Three presses gave two types, and none is chosen after an add, which is why the next press
    // of Command3 is refused.
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->currentIndex(), -1);

    press(&window, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择训练类型")});
    pick(&window, "Combo1", QStringLiteral("力量"));
    // 跑步 goes under 力量 first so that the same name stands under both types when one of them is
    // deleted below.
    answerInput(QStringLiteral("跑步"));
    press(&window, "Command3");
    pick(&window, "Combo1", QStringLiteral("有氧"));
    EXPECT_EQ(names->count(), 0); // listed once the type list is left
    // Leaving the type box is what fills the names; 有氧 has none yet, so the 跑步 of 力量 must not
    // show.
    tabFrom(types, names);
    EXPECT_EQ(names->count(), 0);
    for (const char* name : {"跑步", "单车"}) {
        answerInput(QString::fromUtf8(name));
        press(&window, "Command3");
    }
    EXPECT_EQ(names->count(), 2);

    boxes().clear();
    press(&window, "Command5");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该类型包含具体内容，无法删除")});
    EXPECT_EQ(types->currentIndex(), -1); // the refilled lists hold no choice
    EXPECT_EQ(names->count(), 0);
    boxes().clear();
    press(&window, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择训练类型")});

    pick(&window, "Combo1", QStringLiteral("有氧"));
    tabFrom(types, names);
    ASSERT_EQ(names->count(), 2);
    pick(&window, "Combo2", QStringLiteral("跑步"));
    press(&window, "Command6");
    // The join names each type that still holds 跑步: both did before the delete, so a delete by
    // name alone would leave nothing here.
    EXPECT_EQ(
        scalar("SELECT group_concat(lx.lx, ',') FROM mc JOIN lx ON lx.lxID = mc.lxid WHERE mc.mc = '跑步'"),
        "力量"); // the other type's 跑步 stays
    boxes().clear();
    // The deleted name leaves no name chosen, so there is nothing to rename until one is picked.
    press(&window, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择要修改的训练名称")});
    pick(&window, "Combo2", QStringLiteral("单车"));
    // The quote must reach the table as text and not end the SQL string.
    answerInput(QStringLiteral("动感'单车"));
    press(&window, "Command4");
    EXPECT_EQ(names->itemText(0), QStringLiteral("动感'单车"));
}

using ServiceItemTest = FrontDeskUiTest;

TEST_F(ServiceItemTest, AnItemIsPickedFromTheCatalogueListedChangedExportedAndDeleted) {
    exec("INSERT INTO lx (lxID, lx) VALUES (1, '有氧'), (2, '力量')");
    exec("INSERT INTO mc (lxid, mc) VALUES (1, '跑步'), (1, '单车'), (2, '杠铃')");
    main().nodeClick(QStringLiteral("训练项目信息"));
    auto* list = mainList("lstFWNR");
    // Set before the toolbar click, since the handler runs while that click is still inside the
    // window it opened; the boxes it raises are checked only after the window closes.
    whenOpen([this](QWidget* add) {
        EXPECT_EQ(add->objectName(), QStringLiteral("frmFWNRAdd"));
        auto* type = child<QComboBox>(add, "Combo1");
        auto* name = child<QComboBox>(add, "Combo2");
        press(add, "Command5");
        pick(add, "Combo1", QStringLiteral("有氧"));
        tabFrom(type, name);
        EXPECT_EQ(name->count(), 2);
        pick(add, "Combo2", QStringLiteral("跑步"));
        pick(add, "Combo1", QStringLiteral("力量"));
        EXPECT_EQ(name->currentText(), QStringLiteral("")); // another type drops the name
        // The names of 力量 are listed only after the type box is left again, so 杠铃 could not be
        // picked before this.
        tabFrom(type, name);
        pick(add, "Combo2", QStringLiteral("杠铃"));
        set(add, "Text1", QStringLiteral("12,5"));
        press(add, "Command5");
        set(add, "Text1", QStringLiteral("12.50"));
        set(add, "Text2", QStringLiteral("晚间"));
        press(add, "Command5");
        EXPECT_TRUE(child<QPushButton>(add, "Command5")->isEnabled()); // one item after another
        press(add, "Command6");
    });
    toolbar("Toolbar39", Button::Add);
    // Three presses of Command5 raised two boxes: one for the empty type, one for the comma in
    // 12,5. The third stored the item.
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("训练项目类型不能为空"), QStringLiteral("类型错误")}));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->row(0).texts,
              (QStringList{QStringLiteral("力量"), QStringLiteral("杠铃"), QStringLiteral("12.5"),
                           QStringLiteral("2012-3-15"), QStringLiteral("晚间")}));
    EXPECT_EQ(main().statusText(ui::StatusPanel::Count), QStringLiteral("总数：1"));

    list->selectRow(0);
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(modify->objectName(), QStringLiteral("frmFWNRUpdate"));
        EXPECT_EQ(text(modify, "Combo1"), QStringLiteral("力量"));
        EXPECT_EQ(text(modify, "Combo2"), QStringLiteral("杠铃"));
        set(modify, "Combo2", QStringLiteral("哑铃")); // typed by hand
        set(modify, "Text1", QStringLiteral("15"));
        press(modify, "Command5");
        press(modify, "Command6");
    });
    main().openModal(QStringLiteral("frmFWNRUpdate"));
    // 哑铃 is not in the catalogue, so a typed name is accepted; the fee is a real number, so 15
    // reads back as 15.0.
    EXPECT_EQ(scalar("SELECT mc || '|' || price FROM fwnr"), "哑铃|15.0");

    const QString path = tempPath(QStringLiteral("items.xlsx"));
    list->selectRow(0);
    saveAs(path);
    toolbar("Toolbar39", Button::Export);
    const std::string sheet = workbookText(path);
    for (const char* cell : {"收费标准", "哑铃", "编号"})
        EXPECT_NE(sheet.find(cell), std::string::npos) << cell;

    answer(QMessageBox::Yes);
    toolbar("Toolbar39", Button::Delete);
    EXPECT_EQ(list->count(), 0);
    toolbar("Toolbar39", Button::Print);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});
}

// A fee stored with more decimals than the fen (an older file) shows in the
// modify window as it is stored again.
TEST_F(ServiceItemTest, AStoredFeeShowsAsItIsStoredAgain) {
    // Inserted directly to get a third decimal into the table; 12.345 rounds up to 12.35.
    exec("INSERT INTO fwnr (lx, mc, price, dateon, descri) VALUES ('力量', '杠铃', 12.345, '2012-03-15 "
         "00:00:00', "
         "'')");
    main().nodeClick(QStringLiteral("训练项目信息"));
    mainList("lstFWNR")->selectRow(0);
    whenOpen([this](QWidget* modify) {
        EXPECT_EQ(text(modify, "Text1"), QStringLiteral("12.35"));
        // Nothing is edited before this, so the stored fee changes only by the rounding the box
        // already showed.
        press(modify, "Command5");
        press(modify, "Command6");
    });
    main().openModal(QStringLiteral("frmFWNRUpdate"));
    EXPECT_EQ(scalar("SELECT price FROM fwnr"), "12.35");
}

// A type or name added through 增加 is in the item's lists as soon as the
// catalogue is left, though the clerk never left the type box (once they
// showed only after leaving it and coming back); the type and name chosen
// stay chosen.
TEST_F(ServiceItemTest, WhatTheCatalogueAddsIsListedOnceItIsLeft) {
    exec("INSERT INTO lx (lxID, lx) VALUES (1, '有氧')");
    exec("INSERT INTO mc (lxid, mc) VALUES (1, '跑步')");
    main().nodeClick(QStringLiteral("训练项目信息"));
    const auto listed = [](const QComboBox* box) {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    };
    // The lambda listed is captured by reference, which holds because the handler runs before the
    // toolbar call below returns.
    whenOpen([&](QWidget* add) {
        auto* type = child<QComboBox>(add, "Combo1");
        auto* name = child<QComboBox>(add, "Combo2");
        pick(add, "Combo1", QStringLiteral("有氧"));
        tabFrom(type, name);
        pick(add, "Combo2", QStringLiteral("跑步"));
        // Focus goes back to the type box first, so no later leaving of it can refill the names;
        // the new entries have to come from the catalogue closing.
        type->setFocus(Qt::MouseFocusReason);
        // Set inside the outer handler so that it takes the catalogue, the next window to open,
        // and not the add window.
        whenOpen([this](QWidget* catalogue) {
            EXPECT_EQ(catalogue->objectName(), QStringLiteral("frmFWAdd"));
            answerInput(QStringLiteral("瑜伽"));
            press(catalogue, "Command1");
            // Adding 瑜伽 leaves no type chosen, so 有氧 is picked before the name is added.
            pick(catalogue, "Combo1", QStringLiteral("有氧"));
            answerInput(QStringLiteral("游泳"));
            press(catalogue, "Command3");
            // Closing by reject still keeps both additions, as each was stored by its own button.
            qobject_cast<QDialog*>(catalogue)->reject();
        });
        press(add, "Command1");
        EXPECT_EQ(add->focusWidget(), type) << "the focus never left the type box";
        EXPECT_EQ(listed(type), (QStringList{QStringLiteral("有氧"), QStringLiteral("瑜伽")}));
        EXPECT_EQ(type->currentText(), QStringLiteral("有氧"));
        EXPECT_EQ(listed(name), (QStringList{QStringLiteral("跑步"), QStringLiteral("游泳")}));
        EXPECT_EQ(name->currentText(), QStringLiteral("跑步"));
        // Stored without picking again, which shows the kept choice is real and not just text on
        // display.
        press(add, "Command5");
        press(add, "Command6");
    });
    toolbar("Toolbar39", Button::Add);
    EXPECT_EQ(scalar("SELECT lx || '/' || mc FROM fwnr"), "有氧/跑步");
}

} // namespace tavik::test
