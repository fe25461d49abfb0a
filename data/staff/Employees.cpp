#include "core/Text.h"
#include "facade/FacadeFrame.h"

namespace tavik {

// Staff, coaches and operators share table employee. The readers feed pick
// lists all over the program, so none of them reads the operator's password
// hash or permission list: they select named columns only.

namespace {

// The columns every staff reader may hand out (never Password or Powers).
constexpr std::string_view staffColumns = "EmployeeID, EmployeeName, address, License, Card, Phone, Sex, "
                                          "PyTime, Age, Degreen, EType, Descri, Posi, "
                                          "Status, BZ, PMiaoShu";

const std::initializer_list<Fill<Employee>>& staffFills() {
    static const std::initializer_list<Fill<Employee>> fills = {
        {"EmployeeID", &Employee::ID},   {"EmployeeName", &Employee::EmployeeName},
        {"address", &Employee::Address}, {"License", &Employee::License},
        {"Card", &Employee::Card},       {"Phone", &Employee::Phone},
        {"Sex", &Employee::Sex},         {"PyTime", &Employee::PyTime},
        {"Age", &Employee::Age},         {"Degreen", &Employee::Degreen},
        {"EType", &Employee::EType},     {"Descri", &Employee::Descri},
        {"Posi", &Employee::Posi},       {"Status", &Employee::Status},
        {"BZ", &Employee::BZ},           {"PMiaoShu", &Employee::PMiaoShu},
    };
    return fills;
}

std::string staffSelect(std::string_view rest) {
    return "SELECT " + std::string(staffColumns) + " FROM employee " + std::string(rest);
}

// The values both staff inserts write, in the order of insertColumns.
constexpr std::string_view insertColumns =
    "EmployeeName, address, License, Card, Phone, Sex, Age, PyTime, Degreen, Descri, EType, Posi";

db::Params insertValues(Text name, Text address, Text license, Text card, Text phone, Text sex, Text age,
                        Text pyTime, Text degreen, Text descri, Text eType, Text posi) {
    return {name,    address, license, card, phone, sex, age, dateValue(pyTime, "聘用时间"),
            degreen, descri,  eType,   posi};
}

// The staff and coach updates differ only in the column of their twelfth value:
// a staff member's position (EType) or a coach's work group (BZ).
std::string updateStatement(std::string_view roleColumn) {
    return "UPDATE employee SET EmployeeName = ?, address = ?, License = ?, Card = ?, Phone = ?, Age = ?, "
           "Sex = ?, "
           "PyTime = ?, Degreen = ?, Descri = ?, " +
           std::string(roleColumn) + " = ?, Status = ?, Posi = ? WHERE EmployeeID = ?";
}

db::Params updateValues(Text id, Text name, Text address, Text license, Text card, Text phone, Text age,
                        Text sex, Text pyTime, Text degreen, Text descri, Text role, Text status, Text posi) {
    return {name,    address,
            license, card,
            phone,   age,
            sex,     dateValue(pyTime, "聘用时间"),
            degreen, descri,
            role,    status,
            posi,    integerValue(id, "员工编号")};
}

} // namespace

Rows eTavecDBCall::AddEmployee(Text sEmployeeName, Text sAddress, Text sLicense, Text sCard, Text sPhone,
                               Text sSex, Text sAge, Text sPyTime, Text sDegreen, Text sDescri, Text sEType,
                               Text sPosi) {
    return write("INSERT INTO employee (" + std::string(insertColumns) +
                     ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 insertValues(sEmployeeName, sAddress, sLicense, sCard, sPhone, sSex, sAge, sPyTime, sDegreen,
                              sDescri, sEType, sPosi),
                 "添加员工");
}

Rows eTavecDBCall::ModifyEmployee(Text sEmployeeID, Text sEmployeeName, Text sAddress, Text sLicense,
                                  Text sCard, Text sPhone, Text sAge, Text sSex, Text sPyTime, Text sDegreen,
                                  Text sDescri, Text sEType, Text sStatus, Text sPosi) {
    return write(updateStatement("EType"),
                 updateValues(sEmployeeID, sEmployeeName, sAddress, sLicense, sCard, sPhone, sAge, sSex,
                              sPyTime, sDegreen, sDescri, sEType, sStatus, sPosi),
                 "修改员工");
}

Rows eTavecDBCall::DeleteEmployee(Id sEmployeeID) {
    return write("DELETE FROM employee WHERE EmployeeID = ?", {sEmployeeID}, "删除员工");
}

constexpr std::string_view StaffList = "FROM employee ORDER BY EmployeeID";

Records<EmployeeRecord> eTavecDBCall::ShowEmployee() {
    return select<Employee>("SELECT " + std::string(staffColumns) + " " + std::string(StaffList), {},
                            staffFills(), "查询员工");
}

bool eTavecDBCall::ShowEmployeeRows(Shown<EmployeeRecord> shown, const RowSink& row) {
    return selectShown<Employee>(StaffList, {}, staffFills(), shown, row, "查询员工");
}

bool eTavecDBCall::StaffNameRows(const RowSink& row) {
    return eachRow("SELECT EmployeeID, EmployeeName " + std::string(StaffList), {}, row, "查询员工");
}

// Names that contain the text; '%' and '_' typed by the operator are plain characters.
Records<EmployeeRecord> eTavecDBCall::ShowEmployeeByName(Text sEmployeeName) {
    return select<Employee>(staffSelect("WHERE EmployeeName LIKE ? ESCAPE '\\' ORDER BY EmployeeID"),
                            {containsPattern(sEmployeeName)}, staffFills(), "查询员工");
}

Records<EmployeeRecord> eTavecDBCall::ShowEmployeeByID(Id sEmployeeID) {
    return select<Employee>(staffSelect("WHERE EmployeeID = ?"), {sEmployeeID}, staffFills(), "查询员工");
}

// An operator is a row with a login name; a blank name logs nobody in.
bool eTavecDBCall::EmployeeIsOperator(Id sEmployeeID) {
    if (!connectOK_)
        return false;
    auto command = db::Command::cached(
        connection(), "SELECT 1 FROM employee WHERE EmployeeID = ? AND trim(IFNULL(UserN, '')) <> ''",
        "查询操作员");
    command.bind({sEmployeeID});
    return !command.open().eof();
}

// A coach is a row with a work group: BZ not NULL, even when it is empty text.
constexpr std::string_view CoachList = "FROM employee WHERE BZ IS NOT NULL ORDER BY EmployeeID";

Records<EmployeeRecord> eTavecDBCall::ShowWXG() {
    return select<Employee>("SELECT " + std::string(staffColumns) + " " + std::string(CoachList), {},
                            staffFills(), "查询教练");
}

bool eTavecDBCall::ShowWXGRows(Shown<EmployeeRecord> shown, const RowSink& row) {
    return selectShown<Employee>(CoachList, {}, staffFills(), shown, row, "查询教练");
}

Rows eTavecDBCall::AddWXG(Text sEmployeeName, Text sAddress, Text sLicense, Text sCard, Text sPhone,
                          Text sSex, Text sAge, Text sPyTime, Text sDegreen, Text sDescri, Text sEType,
                          Text sPosi, Text sBZ) {
    db::Params values = insertValues(sEmployeeName, sAddress, sLicense, sCard, sPhone, sSex, sAge, sPyTime,
                                     sDegreen, sDescri, sEType, sPosi);
    values.emplace_back(sBZ);
    return write("INSERT INTO employee (" + std::string(insertColumns) +
                     ", BZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 values, "添加教练");
}

Rows eTavecDBCall::ModifyEmployee1(Text sEmployeeID, Text sEmployeeName, Text sAddress, Text sLicense,
                                   Text sCard, Text sPhone, Text sAge, Text sSex, Text sPyTime, Text sDegreen,
                                   Text sDescri, Text sBZ, Text sStatus, Text sPosi) {
    return write(updateStatement("BZ"),
                 updateValues(sEmployeeID, sEmployeeName, sAddress, sLicense, sCard, sPhone, sAge, sSex,
                              sPyTime, sDegreen, sDescri, sBZ, sStatus, sPosi),
                 "修改教练");
}

// Positions: a flat list of names; a name may stand in several rows, and a
// delete by name removes them all (names compare without regard to case).
Rows eTavecDBCall::DeleteGW(Text sMC) {
    return write("DELETE FROM gw WHERE mc = ?", {sMC}, "删除岗位");
}

Rows eTavecDBCall::AddGW(Text sMC) {
    return write("INSERT INTO gw (mc) VALUES (?)", {sMC}, "添加岗位");
}

Records<GWRecord> eTavecDBCall::ShowGW() {
    return select<GW>("SELECT mc FROM gw ORDER BY gwID", {}, {{"mc", &GW::MC}}, "查询岗位");
}

} // namespace tavik
