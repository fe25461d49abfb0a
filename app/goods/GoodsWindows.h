#pragma once

// The purchasing, retail and catalogue windows: purchase orders and returns
// with their lines, retail returns, suppliers, outlets, warehouses and the
// two-level pick-list editors. The windows the navigation opens register
// themselves with the main window; the tests create them directly.

#include "goods/DocumentWindow.h"

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik::ui {

// ---------------------------------------------------------------- purchase orders

// What a purchase-order line dialog needs of the window it serves.
class OrderLineOwner {
public:
    virtual ~OrderLineOwner() = default;
    virtual QString orderNumber() const = 0;
    // Refills the line list and its total for an order number.
    virtual void showOrderLines(const QString& number) = 0;
    // The header to store with the next line, while the order has none stored.
    virtual std::optional<goods::DocumentHeader> unstoredHeader() const { return std::nullopt; }
    virtual void headerStored() {}
    // A line was added.
    virtual void lineStored() {}
};

// The line toolbar of a purchase order's entry and modify windows: "新增",
// "查看" (nothing), "修改" (the selected line), "导出", "删除". The entry
// window checks its header first.
void orderLineToolbar(DocumentWindow& window, OrderLineOwner& owner, bool storedOrder, Button button);

// "新增采购订单": a new order's header and its lines.
class PurchaseOrderEntry : public DocumentEntry, public OrderLineOwner {
public:
    explicit PurchaseOrderEntry(QWidget* parent = nullptr);

    QString orderNumber() const override;
    void showOrderLines(const QString& number) override;
    std::optional<goods::DocumentHeader> unstoredHeader() const override { return headerToStore(); }
    void headerStored() override { markHeaderStored(); }
    void lineStored() override;

private:
    void lineToolbar(Button button) override;
    void openLine(std::optional<Id> line);
};

// "新增" / "修改": one line of a purchase order, added or changed. A change
// keeps to the line it loaded however often it is saved.
class OrderLineDialog : public Dialog {
public:
    // `line`: the line to change (none: a new line); `storedOrder`: it serves
    // the modify window of a stored order rather than the entry window.
    OrderLineDialog(OrderLineOwner& owner, std::optional<Id> line, bool storedOrder,
                    QWidget* parent = nullptr);

private:
    void load();
    // The types (or brands) offered; the names of the type (or the series of
    // the brand) offered, the name (or series) box emptied or kept.
    enum Shown { EmptyShown, KeepShown };
    void offerParents(bool types);
    void offerChildren(bool ofType, Shown shown = EmptyShown);
    void codeChanged();
    void checkPlanned(QLineEdit* box);
    void save();
    bool numbersAccepted();

    OrderLineOwner& owner_;
    std::optional<Id> line_;
    QLineEdit *code_, *stock_, *average_, *plannedQuantity_, *plannedPrice_, *plannedAmount_,
        *actualQuantity_, *actualPrice_, *actualAmount_, *remark_;
    TextCombo *type_, *name_, *brand_, *series_;
    QComboBox* colour_;
    QLabel *typeId_, *brandId_;
};

// "查看", "修改" and "审核" of one stored purchase order.
class PurchaseOrderWindow : public DocumentWindow, public OrderLineOwner {
public:
    enum Mode { View, Modify, Audit };
    PurchaseOrderWindow(QWidget* parent, Id order, Mode mode);

    QString orderNumber() const override;
    void showOrderLines(const QString& number) override { showLines(number); }

private:
    void save();
    void lineToolbar(Button button) override;

    Id order_;
    Mode mode_;
};

// ---------------------------------------------------------------- purchase returns

// What the stock picker and the quantity dialog need of the return window
// they serve.
class ReturnLineOwner {
public:
    virtual ~ReturnLineOwner() = default;
    virtual QString returnNumber() const = 0;
    // The warehouse whose stock the lines come from.
    virtual QString returnWarehouse() const = 0;
    virtual void showReturnLines(const QString& number) = 0;
    virtual std::optional<goods::DocumentHeader> unstoredHeader() const { return std::nullopt; }
    virtual void headerStored() {}
    // Whether it is the entry window of a new return.
    virtual bool isEntry() const = 0;
};

// "新增": a new purchase return, its lines picked from current stock.
class PurchaseReturnEntry : public DocumentEntry, public ReturnLineOwner {
public:
    explicit PurchaseReturnEntry(QWidget* parent = nullptr);

    QString returnNumber() const override;
    QString returnWarehouse() const override;
    void showReturnLines(const QString& number) override { showLines(number); }
    std::optional<goods::DocumentHeader> unstoredHeader() const override { return headerToStore(); }
    void headerStored() override { markHeaderStored(); }
    bool isEntry() const override { return true; }

private:
    void markHeaderStored() override;
    void lineToolbar(Button button) override;
};

// "修改" (lines added and deleted) and "审核" of one stored purchase return.
class PurchaseReturnWindow : public DocumentWindow, public ReturnLineOwner {
public:
    enum Mode { Modify, Audit };
    PurchaseReturnWindow(QWidget* parent, Id purchaseReturn, Mode mode);

    QString returnNumber() const override;
    QString returnWarehouse() const override;
    void showReturnLines(const QString& number) override { showLines(number); }
    bool isEntry() const override { return false; }

private:
    void lineToolbar(Button button) override;
};

// The line toolbar of a purchase return's entry and modify windows:
// "新增" (from stock), "导出", "删除", each after the header checks.
void returnLineToolbar(DocumentWindow& window, ReturnLineOwner& owner, Button button);

// "当前库存": the summed stock of the return's warehouse; a double-click on a
// product opens the quantity dialog.
class ReturnStockPicker : public Dialog {
public:
    ReturnStockPicker(ReturnLineOwner& owner, QWidget* parent = nullptr);

private:
    ReturnLineOwner& owner_;
    ReportList* stock_;
};

// "请选择": the quantity and unit price of one return line.
class ReturnQuantityDialog : public Dialog {
public:
    // `product`: type, name, brand, series and the stock, as the picker shows them.
    ReturnQuantityDialog(ReturnLineOwner& owner, const QStringList& product, QWidget* parent = nullptr);

private:
    void quantityChanged();
    void priceChanged();
    void recompute();
    void save();

    ReturnLineOwner& owner_;
    QComboBox *type_, *name_, *brand_, *series_;
    QLineEdit *stock_, *quantity_, *price_, *amount_;
    QPushButton* ok_ = nullptr;
};

// ---------------------------------------------------------------- searches

// "查询": finds purchase orders, purchase returns or retail returns into the
// main window's list of their kind.
class DocumentSearch : public Dialog {
public:
    enum Kind { PurchaseOrders, PurchaseReturns, RetailReturns };
    DocumentSearch(Kind kind, QWidget* parent = nullptr);
    void search();

private:
    Kind kind_;
    QLineEdit* number_;
    QComboBox *party_, *handler_;
    QCheckBox* useDates_;
    QDateEdit *from_, *to_;
};

// ---------------------------------------------------------------- retail returns

// "新增": a retail return of the goods of a customer's retail order.
class RetailReturnEntry : public Dialog {
public:
    explicit RetailReturnEntry(QWidget* parent = nullptr);
    void showRetailLines(const QString& number);

private:
    void lookUp();
    void save();

    TextCombo* customer_;
    QLineEdit *number_, *invoice_, *phone_, *address_, *reason_;
    QComboBox *payment_, *warehouse_, *handler_;
    QDateEdit *date_, *returnDate_;
    LinesFrame lines_;
};

// "审核" and "查看" of one retail return.
class RetailReturnWindow : public Dialog {
public:
    RetailReturnWindow(QWidget* parent, Id retailReturn, bool audit);
    void showRetailLines(const QString& number);

private:
    void auditOrder();

    Id return_;
    QString orderNumber_; // the stored return's, whatever its box shows
    QLineEdit* status_;
    LinesFrame lines_;
};

// ---------------------------------------------------------------- master data

// "添加" / "修改" of a supplier.
class SupplierDialog : public Dialog {
public:
    SupplierDialog(QWidget* parent, std::optional<Id> supplier = std::nullopt);

private:
    void save();
    std::optional<Id> supplier_;
    QLineEdit *name_, *address_, *phone_, *email_, *contact_, *remark_;
};

// "添加" / "修改" of an outlet, with its province and city.
class OutletDialog : public Dialog {
public:
    OutletDialog(QWidget* parent, std::optional<Id> outlet = std::nullopt);

private:
    void offerProvinces();
    void provincePicked();
    void save();
    std::optional<Id> outlet_;
    TextCombo *province_, *city_;
    QLineEdit *name_, *address_, *phone_, *email_, *head_, *remark_;
    QLabel* provinceId_;
};

// "新增" / "修改" of a warehouse.
class WarehouseDialog : public Dialog {
public:
    WarehouseDialog(QWidget* parent, std::optional<Id> warehouse = std::nullopt);

private:
    void save();
    std::optional<Id> warehouse_;
    QComboBox* outlet_;
    QLineEdit *name_, *remark_;
};

// "产品设置", "型号设置" and "地区维护": types and their product names, brands
// and their models, provinces and their cities.
class PickListEditor : public Dialog {
public:
    enum Kind { Products, Models, Regions };
    PickListEditor(Kind kind, QWidget* parent = nullptr);

private:
    // The upper level (types, brands, provinces) or the lower one.
    enum Level { Upper, Lower };
    // A row's three buttons, in their order.
    enum Action { Add, Rename, Remove };
    void refill(Level level, Id parent = 0);
    // Button 0 "添加", 1 "修改", 2 "删除" of a level's row.
    void act(Level level, Action action);
    // The entry the level's box names, or none (refused with a plain box).
    std::optional<Id> named(Level level);
    QComboBox* box(Level level) const { return level == Upper ? upper_ : lower_; }

    Kind kind_;
    QComboBox *upper_, *lower_;
    // The upper entry whose lower entries the lower box offers.
    std::optional<Id> lowerParent_;
};

} // namespace tavik::ui
