/*
 * Drives the supplier, outlet, warehouse and pick-list windows through their widgets and checks
 * the outcome with SQL. What to do in a modal window is registered first, with whenOpen, type or
 * answer, and the toolbar call or press that opens the window comes after it. Message texts are
 * compared right after the step that raised them, stored rows through scalar and count, and list
 * contents through rowsOf and items. Row indexes, IDs and counts build on rows present when a test
 * starts, such as one supplier and two warehouses.
 */
#include "GoodsFixture.h"

#include <QInputDialog>

namespace tavik::test {
namespace {

using ui::Button;

class MasterDataTest : public GoodsTest {
protected:
    // Answers the next input box with `text` (an empty text cancels it).
    void type(const QString& text) {
        // This only registers the reply, so type() has to come before the press that opens the
        // box. The text is captured by value because the lambda runs after type() has returned.
        whenOpen([text](QWidget* w) {
            auto* input = qobject_cast<QInputDialog*>(w);
            // A fatal assertion leaves only this lambda: a window of another class fails the test
            // without a null dereference, and the test body goes on.
            ASSERT_NE(input, nullptr);
            if (text.isEmpty()) {
                input->reject();
                return;
            }
            input->setTextValue(text);
            input->accept();
        });
    }
    // Phone and contact are parameters so that a test can start from values the window refuses;
    // name and address are the same for every caller.
    void fillSupplier(QWidget* dialog, const char* phone, const char* contact) {
        set(dialog, "Text1", QStringLiteral("近邻公司"));
        set(dialog, "Text2", QStringLiteral("南街2号"));
        set(dialog, "Text3", QString::fromUtf8(phone));
        set(dialog, "Text5", QString::fromUtf8(contact));
    }
};

TEST_F(MasterDataTest, SuppliersAreCheckedAddedChangedAndDeleted) {
    main().refresh(ui::Refresh::DealerShow);
    // Row index 1 and DealerID 2 below both rest on exactly one supplier being there, so the test
    // stops here otherwise.
    ASSERT_EQ(mainList("lstDealer")->count(), 1);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDealerAdd"));
        // The phone has a hyphen and the contact is empty, yet the first press reports only the
        // phone: the checks run in that order and stop at the first failure.
        fillSupplier(w, "555-1234", "");
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("电话应为数字")});
        set(w, "Text3", QStringLiteral("5554321"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("联系人不能为空")});
        set(w, "Text5", QStringLiteral("O'Neil --"));
        press(w, "Command1");
    });
    toolbar("Toolbar9(3)", "lstDealer", Button::Add);
    // The quote and the -- would break or cut short a statement that had the contact pasted in
    // unescaped. As || with a NULL gives NULL, the trailing bar also shows that Email holds an
    // empty text and not NULL.
    EXPECT_EQ(scalar("SELECT DealerName || '|' || Phone || '|' || Contract || '|' || Email FROM Dealer WHERE "
                     "DealerID = 2"),
              "近邻公司|5554321|O'Neil --|");
    EXPECT_EQ(mainList("lstDealer")->count(), 2);

    mainList("lstDealer")->selectRow(1);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmDealerModify"));
        EXPECT_EQ(text(w, "Text5"), QStringLiteral("O'Neil --"));
        set(w, "Text6", QStringLiteral("新备注"));
        press(w, "Command1");
    });
    toolbar("Toolbar9(3)", "lstDealer", Button::Modify);
    EXPECT_EQ(scalar("SELECT Descri FROM Dealer WHERE DealerID = 2"), "新备注");

    mainList("lstDealer")->selectRow(1);
    // No comes first, so the unchanged count of 2 shows that the question really guards the
    // delete. The row stays selected, and the second Delete needs no new selectRow.
    answer(QMessageBox::No);
    toolbar("Toolbar9(3)", "lstDealer", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM Dealer"), 2);
    answer(QMessageBox::Yes);
    toolbar("Toolbar9(3)", "lstDealer", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM Dealer"), 1);

    // The rows go behind the window's back, so the list has to be refreshed before it is empty.
    // Delete and View then each have their own message for having no row.
    exec("DELETE FROM Dealer");
    main().refresh(ui::Refresh::DealerShow);
    toolbar("Toolbar9(3)", "lstDealer", Button::Delete);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("无信息记录")});
    toolbar("Toolbar9(3)", "lstDealer", Button::View);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("内容为空")});
}

TEST_F(MasterDataTest, OutletsTakeTheirCityFromThePickedProvince) {
    exec("INSERT INTO province (ProvinceID, provincename) VALUES (1, '浙江'), (2, '江苏')");
    exec("INSERT INTO city (cityname, ProvinceID) VALUES ('杭州', 1), ('宁波', 1), ('南京', 2)");
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmRShopAdd"));
        // The provinces come sorted by name and not by ID: 浙江 has ID 1 but stands second. The
        // cities below are sorted the same way.
        EXPECT_EQ(items(w, "Combo1"), (QStringList{QStringLiteral("江苏"), QStringLiteral("浙江")}));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("省份不能为空")});
        pick(w, "Combo1", QStringLiteral("浙江"));
        EXPECT_EQ(items(w, "Combo2"), (QStringList{QStringLiteral("宁波"), QStringLiteral("杭州")}));
        pick(w, "Combo2", QStringLiteral("杭州"));
        // 杭州 belongs to province 1. If it stayed in the box after this pick, the outlet could be
        // saved with a city of another province.
        pick(w, "Combo1", QStringLiteral("江苏"));
        EXPECT_EQ(text(w, "Combo2"), QStringLiteral("")) << "another province empties the city";
        EXPECT_EQ(items(w, "Combo2"), QStringList{QStringLiteral("南京")});
        pick(w, "Combo2", QStringLiteral("南京"));
        set(w, "Text1", QStringLiteral("新街口店"));
        set(w, "Text2", QStringLiteral("中山路1号"));
        set(w, "Text3", QStringLiteral("025 1234"));
        // The blank in "025 1234" makes it no number; the same digits without it pass at the next
        // press.
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("类型错误")});
        set(w, "Text3", QStringLiteral("0251234"));
        press(w, "Command1");
    });
    toolbar("Toolbar7(0)", "lstRShop", Button::Add);
    EXPECT_EQ(
        scalar("SELECT RShopName || '|' || provincename || '|' || cityname FROM rshop WHERE RShopID = 2"),
        "新街口店|江苏|南京");

    mainList("lstRShop")->selectRow(1);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmRShopModify"));
        // Since changing the province empties the city, a window that filled Combo2 before Combo1
        // would open without 南京.
        EXPECT_EQ(text(w, "Combo1"), QStringLiteral("江苏"));
        EXPECT_EQ(text(w, "Combo2"), QStringLiteral("南京"));
        set(w, "Text5", QStringLiteral("周店长"));
        press(w, "Command1");
    });
    // View opens the modify form too, and its Command1 saves: the contact typed there is expected
    // in the table.
    toolbar("Toolbar7(0)", "lstRShop", Button::View);
    EXPECT_EQ(
        scalar("SELECT Contract || '|' || provincename || '|' || cityname FROM rshop WHERE RShopID = 2"),
        "周店长|江苏|南京");
}

TEST_F(MasterDataTest, WarehousesNeedAnOutletAndAName) {
    main().refresh(ui::Refresh::ShowCK);
    ASSERT_EQ(mainList("lstCK")->count(), 2);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCKAdd"));
        EXPECT_EQ(items(w, "Combo1"), QStringList{QStringLiteral("总店")});
        // Outlet and name are both empty here, and the outlet is reported first; the name is asked
        // for only once the outlet is filled in.
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("网点名称不能为空")});
        set(w, "Combo1", QStringLiteral("总店"));
        press(w, "Command1");
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("仓库名称不能为空")});
        set(w, "Text2", QStringLiteral("三号库"));
        press(w, "Command1");
    });
    toolbar("Toolbar26", "lstCK", Button::Add);
    // rowsOf takes the number of columns to read, joins them with | and joins the rows with ; so
    // the new warehouse shows up as the third row.
    EXPECT_EQ(rowsOf(mainList("lstCK"), 2), QStringLiteral("总店|一号库;总店|二号库;总店|三号库"));

    mainList("lstCK")->selectRow(2);
    whenOpen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("frmCKUpdate"));
        EXPECT_EQ(text(w, "Text2"), QStringLiteral("三号库"));
        set(w, "Text6", QStringLiteral("冷藏"));
        press(w, "Command1");
    });
    toolbar("Toolbar26", "lstCK", Button::Modify);
    EXPECT_EQ(scalar("SELECT Descri FROM ck WHERE mc = '三号库'"), "冷藏");

    // Delete acts on the selected row, so the row is selected again after the save instead of
    // trusting that the selection outlived it.
    mainList("lstCK")->selectRow(2);
    answer(QMessageBox::Yes);
    toolbar("Toolbar26", "lstCK", Button::Delete);
    EXPECT_EQ(count("SELECT count(*) FROM ck"), 2);
}

TEST_F(MasterDataTest, CatalogueButtonsActOnTheEntryTheirBoxNamesAtTheClick) {
    ui::PickListEditor editor(ui::PickListEditor::Products);
    EXPECT_EQ(editor.objectName(), QStringLiteral("frmCPSZ"));
    EXPECT_EQ(items(&editor, "Combo1"), (QStringList{QStringLiteral("器材"), QStringLiteral("饮料")}));

    // An empty or cancelled answer writes nothing.
    type({});
    press(&editor, "Command1");
    EXPECT_EQ(count("SELECT count(*) FROM cplx"), 2);
    type(QStringLiteral("服装"));
    press(&editor, "Command1");
    // The box is refilled in sorted order, so the new type lands between the two old ones and not
    // at the end.
    EXPECT_EQ(items(&editor, "Combo1"),
              (QStringList{QStringLiteral("器材"), QStringLiteral("服装"), QStringLiteral("饮料")}));

    // No type is picked, so the press must stop at the message before it asks for a name; that is
    // why no type() comes before it.
    press(&editor, "Command3");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请输入产品类型")});
    pick(&editor, "Combo1", QStringLiteral("饮料"));
    EXPECT_EQ(items(&editor, "Combo2"), (QStringList{QStringLiteral("果汁"), QStringLiteral("矿泉水")}));
    type(QStringLiteral("可乐"));
    press(&editor, "Command3");
    EXPECT_EQ(scalar("SELECT cplxID FROM cpmc WHERE mc = '可乐'"), "1");

    // A name typed that no entry of the box has is refused.
    set(&editor, "Combo2", QStringLiteral("汽水"));
    // Unlike pick, set only types the text, so the window has to look it up among the entries when
    // the button is pressed.
    press(&editor, "Command4");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("列表中没有“汽水”，请从列表中选择产品名称")});
    pick(&editor, "Combo2", QStringLiteral("果汁"));
    type(QStringLiteral("橙汁"));
    press(&editor, "Command4");
    // The inner SELECT sorts first because group_concat takes the rows as they arrive; the result
    // then doesn't depend on the order of the inserts.
    EXPECT_EQ(scalar("SELECT group_concat(mc) FROM (SELECT mc FROM cpmc WHERE cplxID = 1 ORDER BY mc)"),
              "可乐,橙汁,矿泉水");

    // A type typed over the one picked: the type it names is renamed, not the one picked before.
    set(&editor, "Combo1", QStringLiteral("器材"));
    type(QStringLiteral("健身器材"));
    // Combo1 held 饮料 (ID 1) before 器材 (ID 2) was typed. Working from the remembered pick would
    // rename ID 1, so both rows are checked.
    press(&editor, "Command2");
    EXPECT_EQ(scalar("SELECT mc FROM cplx WHERE cplxID = 2"), "健身器材");
    EXPECT_EQ(scalar("SELECT mc FROM cplx WHERE cplxID = 1"), "饮料");

    pick(&editor, "Combo1", QStringLiteral("服装"));
    press(&editor, "Command5");
    EXPECT_EQ(count("SELECT count(*) FROM cplx WHERE mc = '服装'"), 0);
    EXPECT_EQ(text(&editor, "Combo1"), QStringLiteral(""));
    press(&editor, "Command5");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请选择产品类型")});
    // The icon is read from the same box as the text above, so boxTexts has to leave the boxes in
    // place.
    EXPECT_EQ(boxes().front().icon, QMessageBox::NoIcon);
}

TEST_F(MasterDataTest, ACityIsRenamedUnderTheProvinceItWasPickedIn) {
    exec("INSERT INTO province (ProvinceID, provincename) VALUES (1, '吉林'), (2, '辽宁')");
    exec("INSERT INTO city (CityID, cityname, ProvinceID) VALUES (1, '朝阳', 1), (2, '朝阳', 2)");
    ui::PickListEditor editor(ui::PickListEditor::Regions);
    EXPECT_EQ(editor.objectName(), QStringLiteral("frmZone"));
    pick(&editor, "Combo1", QStringLiteral("辽宁"));
    pick(&editor, "Combo2", QStringLiteral("朝阳"));
    type(QStringLiteral("朝阳市"));
    press(&editor, "Command4");
    // Both cities are called 朝阳, so an update by name alone would change two rows. In CityID order
    // only the second, the one in 辽宁, may differ.
    EXPECT_EQ(scalar("SELECT group_concat(cityname) FROM (SELECT cityname FROM city ORDER BY CityID)"),
              "朝阳,朝阳市");
    // The city message shows that the rename left the city box without a usable name, so the next
    // action needs a new pick.
    press(&editor, "Command6");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("请输入城市名称")});
}

} // namespace
} // namespace tavik::test
