#pragma once

// The front desk's windows: check-in and visit history, walk-in tickets, hand
// tags and lockers, locker prices, rentals and returns, the training
// catalogue and service items, member activities with their sign-ups and
// report, and complaints. Each registers what the main window opens by name;
// the tests create them directly.

#include "facade/eTavecDBCall.h"
#include "frontdesk/FrontDeskSequences.h"
#include "ui/Dialog.h"
#include "ui/MemberPanel.h"
#include "ui/Texts.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace tavik::ui {

class FormGrid;
class ReportList;
class TextCombo;

// ---- entry and visits

// Check-in and check-out at the front desk ("frmJC").
class EntryWindow : public Dialog {
public:
    explicit EntryWindow(QWidget* parent = nullptr);
    // Rebuilds the members-present list and its head count.
    void showPresent();

private:
    void checkIn();
    void checkOut();
    void checkOutEverybody();
    MemberPanel panel_;
    ReportList* present_;
    QLabel* headCount_;
};

// One member's visits and payments ("frmJSJL").
class VisitHistoryWindow : public Dialog {
public:
    explicit VisitHistoryWindow(QWidget* parent = nullptr);
    void showVisits(const QString& card);
    void showPayments(const QString& card);

private:
    MemberPanel panel_;
    ReportList *visits_, *payments_;
    QLabel *visitCount_, *paymentCount_;
};

// Walk-in tickets, one or a run of them ("frmSKSP").
class TicketSaleWindow : public Dialog {
public:
    explicit TicketSaleWindow(QWidget* parent = nullptr);

private:
    void sellOne();
    void sellRun();
    void singleChange();
    void runDue();
    void runChange();
    QLineEdit *ticket_, *price_, *remark_, *received_, *change_;
    QLineEdit *firstTicket_, *count_, *unitPrice_, *runRemark_, *due_, *runReceived_, *runChange_;
};

// ---- hand tags and lockers

// Adds one number or a range of numbers of an outlet ("frmSPAdd", "frmCWAdd").
class NumberAddDialog : public Dialog {
public:
    NumberAddDialog(QWidget* parent, frontdesk::NumberKind kind);

private:
    void save();
    frontdesk::NumberKind kind_;
    QComboBox *outlet_, *status_;
    QLineEdit *single_, *from_, *to_;
    QRadioButton *one_, *range_;
    QPushButton* ok_ = nullptr;
};

// Changes the outlet, number and status of one ("frmSPMo", "frmCWMo").
class NumberModifyDialog : public Dialog {
public:
    NumberModifyDialog(QWidget* parent, frontdesk::NumberKind kind, Id id);

private:
    void save();
    frontdesk::NumberKind kind_;
    Id id_;
    QComboBox *outlet_, *status_;
    QLineEdit* number_;
    QPushButton* ok_ = nullptr;
};

// ---- locker prices

// The price items: the rental categories ("frmCwgJG").
class LockerPriceWindow : public Dialog {
public:
    explicit LockerPriceWindow(QWidget* parent = nullptr);
    void showPrices();
    ReportList* list() const { return list_; }

private:
    void modifySelected();
    void remove();
    ReportList* list_;
};

// Adds a price item (no ID, "frmCWJGAdd") or changes one ("frmCWGMo").
class LockerPriceDialog : public Dialog {
public:
    LockerPriceDialog(LockerPriceWindow* owner, std::optional<Id> id);

private:
    void save();
    LockerPriceWindow* owner_;
    std::optional<Id> id_;
    QLineEdit *name_, *price_, *months_, *deposit_, *remark_;
    QPushButton* ok_ = nullptr;
};

// ---- locker rental and return

class LockerRentalWindow : public Dialog {
public:
    explicit LockerRentalWindow(QWidget* parent = nullptr);
    // The picker's choice: the locker's number and its row.
    void takeLocker(const QString& number, Id lockerId);
    // Fills rent and deposit from the price item of that name.
    void showPrice(const QString& category);

private:
    void categoryChosen();
    void amountsChanged(QLineEdit* box);
    void commit();
    MemberPanel panel_;
    QLineEdit *locker_, *rent_, *deposit_, *total_, *remark_;
    TextCombo* category_;
    QComboBox* handler_;
    QDateEdit *start_, *end_;
    std::optional<Id> lockerId_;
};

// The free lockers to pick from ("frmCWGXZ").
class FreeLockerPicker : public Dialog {
public:
    explicit FreeLockerPicker(LockerRentalWindow* owner);
    void showFreeLockers();
    ReportList* list() const { return list_; }

private:
    ReportList* list_;
};

class LockerReturnWindow : public Dialog {
public:
    explicit LockerReturnWindow(QWidget* parent = nullptr);
    // Lists the rentals of a card.
    void showRentals(const QString& card);
    QString cardNumber() const { return panel_.cardNumber(); }
    ReportList* list() const { return list_; }

private:
    MemberPanel panel_;
    ReportList* list_;
};

// The refund of the rental clicked in the return window ("frmCWGTHShow").
class LockerRefundDialog : public Dialog {
public:
    LockerRefundDialog(LockerReturnWindow* owner, Id rentalId, const QString& lockerNumber);

private:
    void giveBack();
    LockerReturnWindow* owner_;
    Id rentalId_;
    QLineEdit *locker_, *category_, *deposit_, *rent_, *total_, *handler_, *remark_, *refund_;
    QDateEdit *start_, *end_;
    QPushButton* ok_;
};

// The rentals ending soon ("frmCWGTX") or every rental ("frmCWGZYMX").
class LockerRentalListWindow : public Dialog {
public:
    enum class Kind { EndingSoon, All };
    LockerRentalListWindow(QWidget* parent, Kind kind);
    ReportList* list() const { return list_; }

private:
    void fill();
    Kind kind_;
    QLineEdit* days_ = nullptr;
    ReportList* list_;
};

// ---- training catalogue and service items

// Training types and the names under each ("frmFWAdd").
class TrainingCatalogueWindow : public Dialog {
public:
    explicit TrainingCatalogueWindow(QWidget* parent = nullptr);
    void fillTypes();
    void fillNames(Id typeId);

private:
    void addType();
    void renameType();
    void removeType();
    void addName();
    void renameName();
    void removeName();
    void clearNames();
    QComboBox *types_, *names_;
    // The type picked, the type whose names are listed, the last of them
    // and the name picked.
    std::optional<Id> typeId_, namesOf_, lastNameId_, nameId_;
};

// Adds service items (no ID, "frmFWNRAdd") or changes one ("frmFWNRUpdate").
class ServiceItemDialog : public Dialog {
public:
    ServiceItemDialog(QWidget* parent, std::optional<Id> id);
    void fillTypes();
    void fillNames();

private:
    void typeChosen(int index);
    void showCatalogue();
    void save();
    std::optional<Id> id_;
    QComboBox *type_, *name_;
    QLineEdit* fee_;
    QDateEdit* date_;
    QPlainTextEdit* remark_;
    std::optional<Id> typeId_;
    QString chosenType_;
};

// ---- activities

// The boxes of an activity, shared by the add, modify and view windows.
struct ActivityBoxes {
    QLineEdit *number, *name, *fee, *remark;
    QPlainTextEdit* description;
    QDateEdit *start, *end, *planned;
    QComboBox *handler, *status;
    // Lays them out; `limits` caps the texts as the add window does, and
    // `handlerEditable` lets the handler be typed.
    void build(Dialog* owner, FormGrid& grid, bool limits, bool handlerEditable);
    void show(const HYHDRecord& activity);
    // Checks what the operator typed: false after saying what is wrong (the
    // box gets the focus).
    bool check(QWidget* window);
};

// Adds an activity (no ID, "frmHYHDAdd") or changes one ("frmHYHDUpdate").
class ActivityDialog : public Dialog {
public:
    ActivityDialog(QWidget* parent, std::optional<Id> id);

private:
    void save();
    std::optional<Id> id_;
    ActivityBoxes boxes_;
    QPushButton* ok_ = nullptr;
};

// An activity and its sign-ups ("frmHYHDShow").
class ActivityView : public Dialog {
public:
    ActivityView(QWidget* parent, Id id);
    // Lists the sign-ups of an activity number.
    void showSignUps(const QString& activityNumber);
    QString activityNumber() const;
    QString activityName() const;
    ReportList* list() const { return list_; }

private:
    void removeSelected();
    ActivityBoxes boxes_;
    ReportList* list_;
};

// Signs one member up for the viewed activity ("frmCJHD").
class SignUpDialog : public Dialog {
public:
    explicit SignUpDialog(ActivityView* view);
    // Shows the member with that card number.
    void showMember(const QString& card);

private:
    void save();
    ActivityView* view_;
    QLineEdit *card_, *name_, *phone_, *fee_, *remark_;
    QComboBox *category_, *handler_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QPushButton* ok_ = nullptr;
};

// The member-activity report over every activity, shown in a print preview
// ("drpHYHDAll") from which it is printed or saved as PDF.
void showActivityReport(QWidget* parent);
// Writes the report to a PDF file, as every file the program writes is
// written (ui/NewFiles.h); false when it cannot be written.
bool saveActivityReport(const QString& path);

// ---- complaints

// The boxes of a complaint, shared by the record, edit and view windows.
struct ComplaintBoxes {
    QLineEdit *card, *category, *name, *contact, *phone, *opinion, *approval, *remark;
    QComboBox *outlet, *accused, *handler;
    QPlainTextEdit *content, *result;
    QDateEdit *when, *received;
    bool memberFound = false;
    void build(Dialog* owner);
    // Shows the member of the card in the card box.
    void showMember();
    void show(const TSRecord& complaint);
};

// Records a complaint (no ID, "frmTSAdd"), edits one ("frmTSUpdate") or shows
// one ("frmTSShow").
class ComplaintDialog : public Dialog {
public:
    enum class Mode { Record, Edit, View };
    ComplaintDialog(QWidget* parent, Mode mode, std::optional<Id> id = std::nullopt);

private:
    void save();
    Mode mode_;
    std::optional<Id> id_;
    ComplaintBoxes boxes_;
    QPushButton* ok_ = nullptr;
};

// Finds complaints by card number and name into the main list ("frmTSse").
class ComplaintSearchWindow : public Dialog {
public:
    explicit ComplaintSearchWindow(QWidget* parent = nullptr);

private:
    void search();
    QLineEdit *card_, *name_;
};

} // namespace tavik::ui
