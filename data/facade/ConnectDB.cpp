#include "facade/ConnectDB.h"

#include "core/MessageHook.h"
#include "db/DatabaseLocation.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "db/UnitOfWork.h"

namespace tavik {

std::string connectionFailureMessage(int number, const std::string& description) {
    return "连接远程数据库出错\r错误代号： " + std::to_string(number) + "\r错误类型： " + description;
}

void ConnectDBObject::ConnectDB() {
    connection_.reset();
    if (auto shared = db::UnitOfWork::current()) {
        connection_ = std::move(shared);
        errConnect_ = false;
        return;
    }
    try {
        connection_ = db::threadConnection(db::databasePath());
        errConnect_ = false;
    } catch (const db::DbError& error) {
        errConnect_ = true;
        showLibraryMessage(connectionFailureMessage(error.number(), error.description()));
    } catch (const std::exception& error) {
        errConnect_ = true;
        showLibraryMessage(connectionFailureMessage(-1, error.what()));
    }
}

} // namespace tavik
