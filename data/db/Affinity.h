#pragma once

#include "core/Text.h"

#include <string>
#include <string_view>

namespace tavik::db {

// What a column or a CAST declared as `declaredType` holds, by SQLite's
// rules of affinity: the club's schema and statements are written in the
// file's words, and the server reads their types by the same rules.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

inline Affinity affinityOf(std::string_view declaredType) {
    const std::string type = toLowerAscii(declaredType);
    const auto has = [&type](std::string_view part) { return type.find(part) != std::string::npos; };
    if (has("int"))
        return Affinity::Integer;
    if (has("char") || has("clob") || has("text"))
        return Affinity::Text;
    if (type.empty() || has("blob"))
        return Affinity::Blob;
    if (has("real") || has("floa") || has("doub"))
        return Affinity::Real;
    return Affinity::Numeric;
}

} // namespace tavik::db
