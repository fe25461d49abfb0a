/*
 * Compares names through equalsIgnoreCase, so letter case makes no difference.
 */
#include "records/Records.h"

#include "core/Text.h"

namespace tavik {

bool namesEqual(std::string_view a, std::string_view b) {
    return equalsIgnoreCase(a, b);
}

} // namespace tavik
