#include "db/server/Dialect.h"

#include "core/Text.h"

#include <cctype>

namespace tavik::db {

ServerText serverStatement(std::string_view sql) {
    ServerText out;
    out.text.reserve(sql.size() + 8);
    int next = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') { // a literal or a quoted name, whole
            const std::size_t end = sql.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
            std::string_view quoted = sql.substr(i, stop - i);
            out.text += c == '"' ? toLowerAscii(quoted) : std::string(quoted);
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end;
        } else if (c == '?') {
            std::size_t j = i + 1;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])))
                ++j;
            int number = j > i + 1 ? std::stoi(std::string(sql.substr(i + 1, j - i - 1))) : ++next;
            if (j > i + 1 && number > next)
                next = number;
            if (number > out.parameters)
                out.parameters = number;
            out.text += "$" + std::to_string(number);
            i = j - 1;
        } else {
            out.text += c;
        }
    }
    std::size_t start = 0;
    while (start < out.text.size() && std::isspace(static_cast<unsigned char>(out.text[start])))
        ++start;
    const std::string head = toLowerAscii(out.text.substr(start, 6));
    out.readOnly = head.starts_with("select") || head.starts_with("with");
    return out;
}

} // namespace tavik::db
