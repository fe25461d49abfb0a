// The read-only rental lists: rentals ending soon, and every rental.

#include "frontdesk/FrontDeskWindows.h"
#include "main/Registry.h"
#include "ui/FocusHooks.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/LockerRentalList.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavik::ui {

namespace {
// More lead days than a reminder could use.
constexpr double MostDays = 36500;
} // namespace

// Serves two windows with one class. The kind sets the title, the object name and whether there is
// a box for the lead days; both kinds share the columns and fill().
LockerRentalListWindow::LockerRentalListWindow(QWidget* parent, Kind kind)
    : Dialog(parent, kind == Kind::EndingSoon ? QStringLiteral("到期提醒") : QStringLiteral("储物柜租用明细"),
             NoCloseBox),
      kind_(kind) {
    setObjectName(kind == Kind::EndingSoon ? QStringLiteral("frmCWGTX") : QStringLiteral("frmCWGZYMX"));
    auto* layout = new QVBoxLayout(this);
    if (kind == Kind::EndingSoon) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("提前时间"), this));
        // The first fill() at the end of the constructor already reads this 7.
        days_ = markDefault(makeAmount(this, QStringLiteral("Text1"), QStringLiteral("7")));
        row->addWidget(days_);
        row->addStretch();
        layout->addLayout(row);
    }
    list_ = new ReportList(this, QStringLiteral("lstCW"));
    list_->setColumns(lockerRentalColumns());
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(leaveButton(this, QStringLiteral("Command3")));
    layout->addLayout(buttons);
    setLeastSizeTwips(11000, 5000);

    // A new lead time that is a whole number of days lists again.
    if (days_)
        onChange(days_, [this](const QString&) { guarded(this, [this] { fill(); }); });
    // The first listing has to be asked for, as the handler above acts only on a change.
    guarded(this, [this] { fill(); });
}

void LockerRentalListWindow::fill() {
    // Stays empty for the list of all rentals, and so tells fillLockerRentals() that there is no
    // limit in days.
    std::optional<Id> days;
    if (kind_ == Kind::EndingSoon) {
        const auto typed = numberOf(days_->text());
        // With 2.5, 36501 or unreadable text the method returns and the rows shown before stay. A
        // value such as -3 passes, since the limit is on the size without its sign. Checking the
        // range first also keeps the cast below within what Id can hold.
        if (!typed || *typed != std::floor(*typed) || std::fabs(*typed) > MostDays)
            return;
        days = static_cast<Id>(*typed);
    }
    fillLockerRentals(*list_, days);
}

namespace {
void registerRentalLists() {
    // Registered by hand, because the constructor wants a kind besides the parent.
    registerWindow(QStringLiteral("frmCWGTX"), [](QWidget* parent) {
        LockerRentalListWindow window(parent, LockerRentalListWindow::Kind::EndingSoon);
        window.exec();
    });
    registerWindow(QStringLiteral("frmCWGZYMX"), [](QWidget* parent) {
        LockerRentalListWindow window(parent, LockerRentalListWindow::Kind::All);
        window.exec();
    });
}
} // namespace
TAVIK_REGISTER(registerRentalLists);

} // namespace tavik::ui
