// Complaints: recording, searching, exporting, editing and deleting.

#include "FrontDeskFixture.h"

namespace tavik::test {

using ui::Button;

using ComplaintTest = FrontDeskUiTest;

// Takes one complaint through its whole life, each stage working on the rows the one before left
// behind: recorded through the add window, then searched, exported, edited, viewed and deleted.
// Every window's handler must be handed to whenOpen before the click or call that opens the
// window, because the call returns only after the handler has closed it.
TEST_F(ComplaintTest, AComplaintIsRecordedFoundExportedEditedAndDeleted) {
    main().nodeClick(QStringLiteral("会员投诉信息"));
    auto* list = mainList("lstTS");
    whenOpen([this](QWidget* add) {
        EXPECT_EQ(add->objectName(), QStringLiteral("frmTSAdd"));
        EXPECT_EQ(child<QDateEdit>(add, "DTPicker1")->date(), QDate(2012, 3, 15));
        // The first four presses are each stopped by one check, in this order: no card, the
        // unknown card Z9, no content, no Combo3. Only the fifth press saves. The messages pile up
        // and are compared together once the window has closed.
        press(add, "Command1");
        set(add, "Text18", QStringLiteral("Z9"));
        press(add, "Command1");
        set(add, "Text18", QStringLiteral("A01"));
        // Entering a card number that exists fills these boxes from the fixture's row for A01.
        EXPECT_EQ(text(add, "Text11"), QStringLiteral("王五"));
        EXPECT_EQ(text(add, "Text17"), QStringLiteral("金卡"));
        EXPECT_EQ(text(add, "Text13"), QStringLiteral("王妻"));
        EXPECT_EQ(text(add, "Text14"), QStringLiteral("5550001"));
        EXPECT_EQ(text(add, "Combo1"), QStringLiteral("总店"));
        press(add, "Command1");
        set(add, "Text3", QStringLiteral("教练'迟到' --"));
        press(add, "Command1");
        set(add, "Combo3", QStringLiteral("张三"));
        set(add, "Combo2", QStringLiteral("李四"));
        press(add, "Command1");
        EXPECT_FALSE(child<QPushButton>(add, "Command1")->isEnabled());
        press(add, "Command2");
    });
    toolbar("Toolbar10", Button::Add);
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("会员卡号不能为空"), QStringLiteral("会员卡号不存在，请确认。"),
                           QStringLiteral("投诉内容不能为空"), QStringLiteral("经办人不能为空")}));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->row(0).texts,
              (QStringList{QStringLiteral("A01"), QStringLiteral("金卡"), QStringLiteral("总店"),
                           QStringLiteral("王五"), QStringLiteral("王妻"), QStringLiteral("5550001"),
                           QStringLiteral("李四")}));
    // The quote and the dashes must come back as typed; spliced into the SQL they would end the
    // string and comment out the rest. TSSJ has midnight, not the clock's 10:00, since the picker
    // supplies a date alone.
    EXPECT_EQ(scalar("SELECT TSNR || '|' || Employee || '|' || TSSJ FROM ts"),
              "教练'迟到' --|张三|2012-03-15 00:00:00");

    // Written straight to the table, so the list shows the second complaint only after the
    // refresh. The new name gives the searches below a real % to find.
    exec("INSERT INTO ts (CustomerNumber, TSNR, Employee, TSYG) VALUES ('B02', '水太冷', '李四', '张三')");
    exec("UPDATE cus SET CustomerName = '赵六(50%)' WHERE CustomerNumber = 'B02'");
    main().refresh(ui::Refresh::ShowCustomerTs);
    ASSERT_EQ(list->count(), 2);
    whenOpen([list](QWidget* search) {
        EXPECT_EQ(search->objectName(), QStringLiteral("frmTSse"));
        set(search, "Text1", QStringLiteral("王"));
        press(search, "Command1");
        EXPECT_EQ(list->count(), 1);
        set(search, "Text1", QStringLiteral("%"));
        press(search, "Command1");
        ASSERT_EQ(list->count(), 1); // a typed % is a plain character
        EXPECT_EQ(list->text(0, 3), QStringLiteral("赵六(50%)"));
        set(search, "Text1", QStringLiteral("六_"));
        // As a wildcard the underscore would stand for the bracket after 六 in 赵六(50%) and the
        // search would find one row.
        press(search, "Command1");
        EXPECT_EQ(list->count(), 0); // and so is a typed _
        set(search, "Text1", QStringLiteral(""));
        set(search, "Text3", QStringLiteral("B02"));
        press(search, "Command1");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->text(0, 3), QStringLiteral("赵六(50%)"));
        press(search, "Command2");
    });
    toolbar("Toolbar10", Button::Search);

    // Undoes the search, which had left only B02's row, so that the export holds both members: 赵六
    // from one row, 王妻 from the other.
    main().refresh(ui::Refresh::ShowCustomerTs);
    const QString path = tempPath(QStringLiteral("complaints.xlsx"));
    saveAs(path);
    toolbar("Toolbar10", Button::Export);
    const std::string sheet = workbookText(path);
    for (const char* cell : {"投诉员工姓名", "赵六", "王妻"})
        EXPECT_NE(sheet.find(cell), std::string::npos) << cell;
    EXPECT_EQ(sheet.find("水太冷"), std::string::npos); // the content is no column of the list

    list->selectRow(0);
    whenOpen([this](QWidget* edit) {
        EXPECT_EQ(edit->objectName(), QStringLiteral("frmTSUpdate"));
        EXPECT_EQ(text(edit, "Text3"), QStringLiteral("教练'迟到' --"));
        EXPECT_EQ(text(edit, "Text11"), QStringLiteral("王五"));
        auto* handler = child<QComboBox>(edit, "Combo3");
        tabFrom(child<QLineEdit>(edit, "Text5"), handler);
        EXPECT_EQ(handler->currentText(), QStringLiteral("张三"));
        set(edit, "Text4", QStringLiteral("已道歉"));
        set(edit, "Text18", QStringLiteral("B02")); // the card stays the complaint's
        press(edit, "Command1");
        EXPECT_FALSE(child<QPushButton>(edit, "Command1")->isEnabled());
        press(edit, "Command2");
    });
    toolbar("Toolbar10", Button::Modify);
    // B02 was typed into the card box before saving, yet the row still has A01; only the new CLJG
    // text was taken over.
    EXPECT_EQ(scalar("SELECT CustomerNumber || '|' || CLJG FROM ts WHERE TSNR LIKE '教练%'"), "A01|已道歉");

    list->selectRow(0);
    whenOpen([this](QWidget* view) {
        EXPECT_EQ(view->objectName(), QStringLiteral("frmTSShow"));
        EXPECT_EQ(text(view, "Text4"), QStringLiteral("已道歉"));
        EXPECT_FALSE(child<QPushButton>(view, "Command3")->isEnabled());
        press(view, "Command2");
    });
    main().openModal(QStringLiteral("frmTSShow"));

    list->selectRow(0);
    answer(QMessageBox::No);
    toolbar("Toolbar10", Button::Delete);
    EXPECT_EQ(list->count(), 2);
    // The row is not selected again after the No, so the selection has to outlast a declined
    // delete.
    answer(QMessageBox::Yes);
    toolbar("Toolbar10", Button::Delete);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ts"), 1);
}

} // namespace tavik::test
