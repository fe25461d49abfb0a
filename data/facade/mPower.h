#pragma once

#include <cstdint>
#include <string>

namespace tavik {

// The operator's login check and permission list. The program keeps one for
// the whole run. Passwords are checked here against their stored hashes and
// never handed out.
class mPower {
public:
    // True when the loaded permission list grants the id.
    bool TestPower(std::int64_t PowerId) const;
    // Loads the permission list of the operator with this login name (empty
    // when no row has it, or its list is NULL). Throws db::DbError when the
    // database can't be read.
    void GetPowerS(const std::string& UserN);
    // True when an operator row has this login name and password. Trailing
    // blanks of either are ignored, and so is the case of the name.
    // After five wrong passwords in a row for a name (known or not, counted
    // in the database for every desk), the name must wait before its next
    // try -- a minute, doubling with each further wrong one, at most fifteen
    // -- and TestPwd refuses it unchecked meanwhile. A right password clears
    // the count. A wrong try costs the same for an unknown name. A try the
    // database cannot count (busy past the timeout, a full disk) is not
    // checked: DbError, whose description says why.
    bool TestPwd(const std::string& UserN, const std::string& Pwd);
    // The seconds this name must still wait (0: it may try now).
    std::int64_t LoginWait(const std::string& UserN);

    // The password an operator row with no stored password answers to (the
    // seeded administrator until it sets its own). The program passes its
    // setting here; with none set, such rows cannot log in.
    static void SetInitialPassword(std::string password);

private:
    std::string powerList_;
};

} // namespace tavik
