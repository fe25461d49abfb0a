#pragma once

// Products as the stock documents and the ledger name them, shared by the
// stock tests of the library and of the windows.

#include <string>

namespace tavik::test {

struct Product {
    std::string type, name, brand, model;
};

inline const Product treadmill{"健身器材", "跑步机", "舒华", "SH-5918"};
inline const Product dumbbell{"健身器材", "哑铃", "舒华", "10kg"};

} // namespace tavik::test
