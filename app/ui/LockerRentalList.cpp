/*
 * Defines the columns of the locker rental list and fills it row by row from a library query. The
 * headings and the record fields are two parallel lists matched by position, so a column added,
 * moved or removed in one must change in the other too.
 */
#include "ui/LockerRentalList.h"

#include "ui/Library.h"

namespace tavik::ui {

QList<ListColumn> lockerRentalColumns() {
    return columnsOf({QStringLiteral("柜号"), QStringLiteral("会员编号"), QStringLiteral("会员名称"),
                      QStringLiteral("联系电话"), QStringLiteral("租用类型"), QStringLiteral("租用日期"),
                      QStringLiteral("到期日期"), QStringLiteral("押金"), QStringLiteral("租金"),
                      QStringLiteral("合计金额"), QStringLiteral("经办人"), QStringLiteral("备注 ")});
}

void fillLockerRentals(ReportList& list, std::optional<Id> endingWithin) {
    // In the columns' order.
    static const std::initializer_list<RecordText CWGZY::*> shown = {
        &CWGZY::GH,      &CWGZY::BH, &CWGZY::MC, &CWGZY::Phone, &CWGZY::LB,       &CWGZY::DateOn,
        &CWGZY::DateOff, &CWGZY::YJ, &CWGZY::ZJ, &CWGZY::Price, &CWGZY::Employee, &CWGZY::Descri};
    list.fillRecordRows([&](const eTavecDBCall::RowSink& row) {
        // Zero days is still a limit; only an absent value asks for every rental.
        return endingWithin ? newFacade()->ShowCWZYTXRows(*endingWithin, shown, row)
                            : newFacade()->ShowCWZYMXRows(shown, row);
    });
}

} // namespace tavik::ui
