#pragma once

// The member search and the frame "基本资料" that the front-desk windows
// (entry, visit history, locker rental and return) and the course windows
// (bookings, fitness tests, personal-training appointments) share: the
// operator finds a member by card number or name and the frame shows that
// member.

#include "facade/eTavecDBCall.h"

#include <QString>

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace tavik::ui {

class Dialog;

class MemberPanel {
public:
    struct Options {
        // The search button's caption ("确定" or "查询").
        QString searchCaption = QStringLiteral("查询");
        // Boxes per row of the frame.
        int columns = 3;
        // The extra boxes of the entry and booking windows: sex, hand tag
        // and birth date.
        bool entryBoxes = false;
        // The boxes "剩余次数" and "欠费金额".
        bool visitBoxes = true;
        // A lookup by card number shows the visits left ("剩余次数").
        bool visitsFromNumber = false;
        // The card box takes typing; every edit runs `onLookedUp`.
        bool cardTyped = false;
        // A lookup that finds nobody says "没有找到该会员" (else the frame
        // just stays empty).
        bool sayWhenNotFound = true;
        // An empty search text looks nobody up and keeps the member shown
        // (`onLookedUp` runs for the card shown); else it is refused.
        bool emptySearchKeepsMember = false;
    };
    MemberPanel(Dialog* owner, const Options& options);

    // "请选择", the search kind, the search text and the search button.
    QHBoxLayout* searchRow() const { return searchRow_; }
    QGroupBox* frame() const { return frame_; }
    QPushButton* searchButton() const { return search_; }

    // Runs the lookup the search kind names ("会员卡号" or "会员名称"; any
    // other kind, or an empty text where the options say so, looks nothing up). The boxes are emptied first,
    // so a member that is not found leaves none behind; several found show the last one. A failed lookup
    // shows its failure and leaves the member on screen. `onLookedUp` runs after every lookup.
    void lookUp();
    std::function<void()> onLookedUp;

    QLineEdit* card() const { return card_; }
    QString cardNumber() const;
    QString memberName() const;
    QString category() const;
    QLineEdit* handTag() const { return handTag_; }
    // Empties the card and name boxes and the search text (after a rental).
    void clearCardAndName();

private:
    void clear();
    // Looks up the card number typed in the card box.
    void lookUpTypedCard();
    // Shows the last member found (empty boxes when none, but for the card
    // number typed in the card box), then runs `onLookedUp`.
    void show(const Records<CusRecord>& found, bool byNumber, const QString& typedCard = {});

    Dialog* owner_;
    Options options_;
    QHBoxLayout* searchRow_;
    QGroupBox* frame_;
    QPushButton* search_;
    QComboBox* kind_;
    QLineEdit* searchText_;
    QLineEdit *card_, *name_, *licence_;
    QLineEdit *visitsLeft_ = nullptr, *owed_ = nullptr;
    QLineEdit* handTag_ = nullptr;
    QComboBox *consultant_, *category_, *outlet_, *status_;
    QComboBox* sex_ = nullptr;
    QDateEdit *joined_, *ends_;
    QDateEdit* born_ = nullptr;
};

} // namespace tavik::ui
