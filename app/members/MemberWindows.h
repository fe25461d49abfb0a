#pragma once

// The member, card and points windows. Each registers itself with the main
// window under its name; the tests create them directly.

#include "members/MemberCommon.h"
#include "ui/Buttons.h"
#include "ui/FitnessOwner.h"
#include "ui/MemberPicker.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavik::ui {

class ReportList;
class TextCombo;

// ---- members

// Enrols a member: the member row, the card account and the joining fee.
class MemberAddWindow : public Dialog {
public:
    explicit MemberAddWindow(QWidget* parent = nullptr);

private:
    void store();
    members::MemberFields fields_;
    QPushButton* ok_ = nullptr;
};

// Sets the password of a card just enrolled.
class SetCardPasswordWindow : public Dialog {
public:
    SetCardPasswordWindow(QWidget* parent, const QString& card);

private:
    void save();
    QString card_;
    QLineEdit *password_, *again_;
    QPushButton* ok_ = nullptr;
};

// The picker of the activity sign-up ("frmCuEnpSerach2"): hands the chosen
// member's card number to the sign-up's card-number box "Text1".
std::unique_ptr<MemberPicker> signUpPicker(QWidget* signUp);

// Shows and edits one member, with fitness records and charges.
class MemberEditWindow : public Dialog, public FitnessOwner {
public:
    MemberEditWindow(QWidget* parent, Id member);
    void showMeasurements(const QString& card) override;
    void showPlans(const QString& card) override;
    // What the fitness dialogs read: measurements go under the card of the
    // fitness tab, plans under the card of the record tab.
    QString measurementCard() const override { return fitCard_->text(); }
    QString planCard() const override { return fields_.card->text(); }
    std::optional<Id> selectedMeasurement() const override;
    std::optional<Id> selectedPlan() const override;
    void showOpenCharges(const QString& card);
    void showSettledCharges(const QString& card);

private:
    void load();
    void save();
    void fitnessButton(bool measurements, Button button);
    Id id_;
    QTabWidget* tabs_;
    members::MemberFields fields_;
    QLineEdit *visitsLeft_, *fitCard_, *fitName_;
    QComboBox *fitCategory_, *fitSex_;
    ReportList *measurements_, *plans_, *settled_, *open_;
    QLabel *settledTotal_, *openTotal_;
    QPushButton* ok_ = nullptr;
};

// Finds members by one criterion into the main window's member list.
class MemberSearchWindow : public Dialog {
public:
    explicit MemberSearchWindow(QWidget* parent = nullptr);

private:
    void confirm();
    QRadioButton* options_[5];
    QWidget* frames_[5];
    QComboBox* boxes_[5];
};

// ---- member categories

class CategoryListWindow : public Dialog {
public:
    explicit CategoryListWindow(QWidget* parent = nullptr);
    void showCategories();
    ReportList* list() const { return list_; }

private:
    void remove();
    ReportList* list_;
};

// Adds a category (no ID) or modifies the one with the ID.
class CategoryDialog : public Dialog {
public:
    CategoryDialog(CategoryListWindow* owner, std::optional<Id> id);

private:
    void save();
    // The rate lies in 0-1; otherwise the box is refused.
    bool discountInRange();
    CategoryListWindow* owner_;
    std::optional<Id> id_;
    QLineEdit *name_, *fee_, *period_, *discount_, *remark_;
    QComboBox* form_;
};

// ---- card recharge and passwords

class RechargeWindow : public Dialog {
public:
    explicit RechargeWindow(QWidget* parent = nullptr);
    // The card-account lookup: balance, points and the stored-password marker.
    void showAccount(const QString& card);
    QString card() const;
    // "407958" while the card has no password, empty once it has one.
    QString passwordMarker() const;
    bool hasAccount() const { return hasAccount_; }

private:
    void showMember(const QString& card);
    void recharge();
    void changePassword();
    QLineEdit *number_, *card_, *category_, *name_, *phone_, *balance_, *points_, *amount_, *time_, *remark_;
    QComboBox* handler_;
    QLabel* marker_;
    QPushButton* ok_ = nullptr;
    bool hasAccount_ = false;
};

class ChangeCardPasswordWindow : public Dialog {
public:
    explicit ChangeCardPasswordWindow(RechargeWindow* recharge);

private:
    void save();
    RechargeWindow* recharge_;
    QLineEdit *old_, *password_, *again_;
    QPushButton* ok_ = nullptr;
};

class RechargeRecordsWindow : public Dialog {
public:
    explicit RechargeRecordsWindow(QWidget* parent = nullptr);

private:
    // From the library's row reader: ID, card, name, amount, date, handler, remark.
    void fill(const std::function<bool(const eTavecDBCall::RowSink&)>& read);
    ReportList* list_;
    QLineEdit* filter_;
    QLabel *count_, *total_;
};

class RechargeReprintWindow : public Dialog {
public:
    explicit RechargeReprintWindow(QWidget* parent = nullptr);

private:
    void lookUp(const QString& card);
    void choose(const QString& time);
    TextCombo* times_;
    QLineEdit *card_, *category_, *name_, *contact_, *phone_, *balance_, *points_, *amount_, *time_, *remark_;
    QComboBox* handler_;
    QLabel* marker_;
};

// ---- lost card

class LostCardWindow : public Dialog {
public:
    explicit LostCardWindow(QWidget* parent = nullptr);
    // What the picker hands back.
    void take(const QString& card, const QString& name);

private:
    void replace();
    QLineEdit *old_, *new_, *remark_;
    QLabel* name_;
    QDateEdit* date_;
    QComboBox* handler_;
    QPushButton* ok_ = nullptr;
};

// ---- points

class PointsSearchWindow : public Dialog {
public:
    explicit PointsSearchWindow(QWidget* parent = nullptr);

private:
    void search();
    QLineEdit *card_, *low_, *high_;
    QCheckBox* range_;
};

class PointsViewWindow : public Dialog {
public:
    PointsViewWindow(QWidget* parent, const QString& card);
    void showPoints(const QString& card);
    QString card() const;
    QString reward() const;

private:
    QLineEdit *card_, *name_, *points_, *total_, *reward_, *category_;
};

class PointsAwardWindow : public Dialog {
public:
    explicit PointsAwardWindow(PointsViewWindow* view);

private:
    void award();
    PointsViewWindow* view_;
    QLineEdit* points_;
};

class RateWindow : public Dialog {
public:
    explicit RateWindow(QWidget* parent = nullptr);

private:
    void save();
    QLineEdit* rate_;
};

// ---- exchange goods and points exchange

class GoodsWindow : public Dialog {
public:
    explicit GoodsWindow(QWidget* parent = nullptr);
    void showGoods();
    ReportList* list() const { return list_; }

private:
    void remove();
    void modify();
    ReportList* list_;
};

class GoodsDialog : public Dialog {
public:
    GoodsDialog(GoodsWindow* owner, std::optional<Id> id);

private:
    void save();
    GoodsWindow* owner_;
    std::optional<Id> id_;
    QLineEdit *code_, *name_, *stock_, *points_, *remark_;
};

class PointsExchangeWindow : public Dialog {
public:
    // Takes the card number from the calling window's card box "Combo4".
    explicit PointsExchangeWindow(QWidget* parent = nullptr);
    void showExchanges(const QString& card);
    // The card's consumption points as the database holds them now.
    void reloadPoints();
    QString card() const;
    double currentPoints() const;
    // Prints one receipt on the default printer or, where none is installed,
    // as a new PDF file in the print folder: nothing when printed, else why
    // not (the folder and the reason; empty when the printer refused).
    std::optional<QString> printReceipt();

private:
    // The receipt on the printer's page or the PDF file's: false when it would not take it.
    bool paintReceipt(QPagedPaintDevice& pages);
    void showMember(const QString& card);
    void undo();
    QLineEdit *card_, *category_, *points_, *plate_, *name_, *vehicle_, *contact_, *phone_;
    ReportList* list_;
    QLabel *usedTotal_, *leftTotal_;
};

class ExchangeDialog : public Dialog {
public:
    explicit ExchangeDialog(PointsExchangeWindow* owner);

private:
    void pick();
    void recount();
    void record();
    PointsExchangeWindow* owner_;
    ReportList* goods_;
    QLineEdit *code_, *name_, *quantity_, *used_, *left_;
    QDateEdit* date_;
    double perPiece_ = 0;
};

} // namespace tavik::ui
