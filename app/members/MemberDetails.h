#pragma once

// A member's row as the enrolment writes it and a change rewrites it: every
// value by name, as the record window's boxes give them.

#include <string>

namespace tavik::ui::members {

struct MemberDetails {
    std::string card;           // 会员卡号, without blanks around it
    std::string name;           // 会员名称
    std::string licence;        // 身份证号
    std::string companyCode;    // 企业代码
    std::string address;        // 联系地址
    std::string phone;          // 联系电话, as the member lists show it
    std::string homePhone;      // 住宅电话
    std::string unitPhone;      // 单位电话
    std::string joined;         // 入会时间 (a date)
    std::string ends;           // 结束时间 (a date)
    std::string born;           // 出生日期 (a date)
    std::string category;       // 会员类型
    std::string status;         // 会员状态
    std::string outlet;         // 所属分部
    std::string fee;            // 应收会费(元), a number
    std::string payment;        // 缴费方式
    std::string unit;           // 单位/社区
    std::string post;           // 职务
    std::string contact;        // 联系方式
    std::string hobby;          // 兴趣爱好
    std::string service;        // 希望服务
    std::string email;          // 电子邮件
    std::string qq;             // QQ号码
    std::string listConsultant; // 会籍顾问, as the member lists show it
    std::string recordPhone;    // 联系电话, as the record window shows it
    std::string remark;         // 备注
    std::string sex;            // 性别
    std::string consultant;     // 会籍顾问, as the record window shows it
    std::string source;         // 来源渠道
    std::string months;         // 有效时间(月)
    std::string visits;         // 使用次数
    std::string visitsLeft;     // the visits not used yet
};

// Calls `write` with the values in the order the library's member writers
// (AddCus, and ModCus after the ID) take them; returns what it returns.
template <class Write> decltype(auto) withMemberValues(const MemberDetails& m, Write&& write) {
    return write(m.card, m.name, m.licence, m.companyCode, m.address, m.phone, m.homePhone, m.unitPhone,
                 m.joined, m.ends, m.born, m.category, m.status, m.outlet, m.fee, m.payment, m.unit, m.post,
                 m.contact, m.hobby, m.service, m.email, m.qq, m.listConsultant, m.recordPhone, m.remark,
                 m.sex, m.consultant, m.source, m.months, m.visits, m.visitsLeft);
}

} // namespace tavik::ui::members
