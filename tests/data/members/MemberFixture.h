/*
 * Gives the member tests a way to build a member by column name, to see which properties of a
 * record were filled, and to compare thrown database errors as numbers. A test constructs
 * MemberValues with a card number and name, overrides columns through set, and then passes the lot
 * to the facade with add or modify.
 */
#pragma once

#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "support/TestDatabase.h"

#include <array>
#include <map>
#include <set>
#include <string>

namespace tavik::test {

// The 32 values AddCus and ModCus take, by column name, with plain defaults
// that the tests override.
struct MemberValues {
    // The constructor creates every key, and both set and operator[] go through at(), so a
    // misspelt column throws std::out_of_range instead of quietly adding an entry.
    std::map<std::string, std::string> values;

    MemberValues(std::string number, std::string name) {
        static const char* const columns[] = {
            "CustomerNumber", "CustomerName", "Licence",   "QYDM",  "address", "Phone", "Phone1", "Phone2",
            "RHSJ",           "JSSJ",         "Birthdate", "CType", "Status",  "SSFB",  "Price",  "FKFS",
            "DWMC",           "ZW",           "LXFS",      "XQAH",  "XWFW",    "EAMIL", "QQ",     "Employee",
            "Phone3",         "Descri",       "sex",       "HJGE",  "LYQD",    "YSSJ",  "cs",     "sycs"};
        for (const char* column : columns)
            values[column] = "";
        values["CustomerNumber"] = std::move(number);
        values["CustomerName"] = std::move(name);
        // The price cannot stay empty like the other columns, because an empty fee is refused as
        // BadNumber.
        values["Price"] = "0";
        values["Status"] = "使用";
    }
    // Returns the object itself so that overrides can be chained and followed directly by add or
    // modify.
    MemberValues& set(const std::string& column, std::string value) {
        values.at(column) = std::move(value);
        return *this;
    }
    const std::string& operator[](const char* column) const { return values.at(column); }

    Rows add(eTavecDBCall& dbc) const {
        const auto& v = *this;
        // The parameters are told apart by position only, so this order must follow AddCus
        // exactly. Two swapped strings would compile and land in the wrong columns.
        return dbc.AddCus(v["CustomerNumber"], v["CustomerName"], v["Licence"], v["QYDM"], v["address"],
                          v["Phone"], v["Phone1"], v["Phone2"], v["RHSJ"], v["JSSJ"], v["Birthdate"],
                          v["CType"], v["Status"], v["SSFB"], v["Price"], v["FKFS"], v["DWMC"], v["ZW"],
                          v["LXFS"], v["XQAH"], v["XWFW"], v["EAMIL"], v["QQ"], v["Employee"], v["Phone3"],
                          v["Descri"], v["sex"], v["HJGE"], v["LYQD"], v["YSSJ"], v["cs"], v["sycs"]);
    }
    Rows modify(eTavecDBCall& dbc, Id id) const {
        const auto& v = *this;
        // Same order as in add, after the id. Columns the test did not set are passed with their
        // defaults, so they overwrite what the member had.
        return dbc.ModCus(id, v["CustomerNumber"], v["CustomerName"], v["Licence"], v["QYDM"], v["address"],
                          v["Phone"], v["Phone1"], v["Phone2"], v["RHSJ"], v["JSSJ"], v["Birthdate"],
                          v["CType"], v["Status"], v["SSFB"], v["Price"], v["FKFS"], v["DWMC"], v["ZW"],
                          v["LXFS"], v["XQAH"], v["XWFW"], v["EAMIL"], v["QQ"], v["Employee"], v["Phone3"],
                          v["Descri"], v["sex"], v["HJGE"], v["LYQD"], v["YSSJ"], v["cs"], v["sycs"]);
    }
};

// The names of the properties of a record that are not empty.
template <class R> std::set<std::string> filledProperties(const R& record) {
    std::set<std::string> names;
    for (const auto& property : RecordTraits<R>::properties)
        if (property.member && !(record.*(property.member)).empty())
            names.insert(std::string(property.name));
    return names;
}

// Runs `action` and returns the number of the DbError it throws (0: none).
template <class F> int errorNumber(F&& action) {
    // Only DbError is turned into a number. Any other exception passes through and fails the test,
    // and the action's own result is dropped.
    try {
        action();
    } catch (const db::DbError& error) {
        return error.number();
    }
    return 0;
}

} // namespace tavik::test
