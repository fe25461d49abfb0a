#pragma once

// The tools' reading of a whole file (the schema, the seed rows).

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tavik::tools {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tavik::tools
