#pragma once

// A lost card replaced: the log row, then the member, its card account and its
// charge lines move from the old card number to the new one, all or nothing.

#include <string>

namespace tavik::ui::members {

struct CardReplacement {
    std::string oldCard;    // 原卡号
    std::string newCard;    // 现卡号, another number than the old one
    std::string memberName; // 客户名称, as the lookup showed it
    std::string date;       // 换卡时间
    std::string handler;    // 经办人
    std::string remark;     // 备注
};

enum class ReplacementOutcome {
    Replaced,
    CardTaken, // a member or a card account holds the new number
    NoMember,  // no member holds the old number (any more)
};

// Replaces in one unit of work; the new number is checked inside it. A
// refusal writes nothing, and so does a failure (thrown).
ReplacementOutcome replaceCard(const CardReplacement& replacement);

} // namespace tavik::ui::members
