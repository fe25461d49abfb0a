#pragma once

// Exchanging a card's points for goods, and its undo: the exchange row and the
// card's points change together or not at all.

#include "ui/Texts.h"

#include <optional>
#include <string>

namespace tavik::ui::members {

struct PointsExchange {
    std::string card; // 会员卡号
    std::string date; // 兑换日期
    std::string code; // 商品编号; empty when no goods were picked
    std::string name; // 商品名称
    double quantity = 0;
    double used = 0; // 使用积分: the goods' points per piece times the quantity
};

enum class ExchangeOutcome {
    Exchanged,
    NoAccount,   // the card has no account
    PointsShort, // the card's stored points are fewer than those used
    NoGoods,     // no goods were picked
};

// The card's consumption points as stored, or none without a card account.
std::optional<double> storedPoints(const std::string& card);

// Exchanges in one unit of work: the card's points are read and checked
// inside it, so an exchange or a checkout just before is always counted. It
// writes the exchange row (with the points left) and takes the points from
// the card. A refusal or a failure (thrown) writes nothing.
ExchangeOutcome exchangePoints(const PointsExchange& exchange);

enum class UndoOutcome {
    Undone,
    Gone,      // no exchange has the ID (any more)
    NoAccount, // the exchange's card has no account to take the points back
};

// Undoes one exchange in one unit of work: the row is read inside it, deleted,
// and the points it records as used go back onto the card it records, as the
// card stands now. A refusal or a failure (thrown) writes nothing.
UndoOutcome undoExchange(Id exchange);

} // namespace tavik::ui::members
