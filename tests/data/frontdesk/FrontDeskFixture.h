#pragma once

#include "db/Command.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <string>
#include <vector>

namespace tavik::test {

// A fresh database with helpers for the members front-desk rows refer to.
class FrontDeskTest : public TestDatabase {
protected:
    void addMember(const std::string& number, const std::string& name, const std::string& phone = "",
                   const std::string& outlet = "", const std::string& category = "",
                   const std::string& sex = "", const std::string& contact = "") {
        const auto connectionOpened = connect();
        db::Connection& connection = *connectionOpened;
        db::Command command(connection,
                            "INSERT INTO cus (CustomerNumber, CustomerName, Phone, SSFB, CType, Sex, LXR) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        command.bind({number, name, phone, outlet, category, sex, contact}).execute();
    }

    static Id idOf(const std::string& text) { return std::stoll(text); }

    // The values of one property of every record, in order.
    template <class R>
    static std::vector<std::string> column(const Records<R>& records, RecordText R::*property) {
        std::vector<std::string> values;
        for (const auto& record : records.value())
            values.push_back(record.*property);
        return values;
    }
};

// Texts an operator may type that must reach the database as plain text.
inline const std::vector<std::string>& awkwardTexts() {
    static const std::vector<std::string> texts = {"O'Brien", "50%_off", "a -- b", "x'; DROP TABLE ts; --"};
    return texts;
}

} // namespace tavik::test
