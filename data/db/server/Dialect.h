#pragma once

#include <string>
#include <string_view>

namespace tavik::db {

// A statement of the library as the server takes it.
struct ServerText {
    std::string text;
    int parameters = 0;         // the $n markers it holds
    bool readOnly = false;      // a query that changes nothing
    bool returnsNewKey = false; // an INSERT that returns the key of the row it adds
};

// The library's statement (the file's dialect, `?` and `?N` markers) in the
// server's: markers numbered $n, the few words the engines spell apart.
ServerText serverStatement(std::string_view sql);

} // namespace tavik::db
