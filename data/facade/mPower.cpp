#include "facade/mPower.h"

#include "facade/eTavecDBCall.h"

namespace tavik {

void mPower::SetInitialPassword(std::string password) {
    eTavecDBCall::SetInitialOperatorPassword(std::move(password));
}

bool mPower::TestPower(std::int64_t PowerId) const {
    return powerList_.find("," + std::to_string(PowerId) + ",") != std::string::npos;
}

void mPower::GetPowerS(const std::string& UserN) {
    eTavecDBCall dbc;
    // Without a database this throws and the list stays as it was.
    powerList_ = dbc.OperatorPowers(UserN);
}

// A database failure is not a wrong password: it reaches the window, which
// says why the password was not checked.
bool mPower::TestPwd(const std::string& UserN, const std::string& Pwd) {
    eTavecDBCall dbc;
    return dbc.VerifyOperatorPassword(UserN, Pwd);
}

std::int64_t mPower::LoginWait(const std::string& UserN) {
    try {
        eTavecDBCall dbc;
        return dbc.LoginWait(UserN);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace tavik
