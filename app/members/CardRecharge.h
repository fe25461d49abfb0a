#pragma once

// A card recharge: the recharge log row and the card's raised balance,
// written together or not at all.

#include "core/Money.h"

#include <string>

namespace tavik::ui::members {

struct CardRecharge {
    std::string card;       // 会员卡号
    std::string memberName; // 会员名称, as the lookup showed it
    std::string time;       // 充值时间, as typed (a date)
    std::string handler;    // 经办人
    std::string remark;     // 备注
    Money amount;           // 充值金额, more than 0
};

enum class RechargeOutcome { Recharged, NoAccount };

// Recharges in one unit of work: the log row, then the card account's balance
// raised by the amount (relative to what is stored when it runs). A card
// without an account is NoAccount and writes nothing. A failure throws;
// nothing is written then.
RechargeOutcome rechargeCard(const CardRecharge& recharge);

} // namespace tavik::ui::members
