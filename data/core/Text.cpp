#include "core/Text.h"

#include "db/DbError.h"

namespace tavik {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string_view trimTrailingBlanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

namespace {
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string escapeLike(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw db::DbError("查找", db::LibraryError::BadArgument,
                          "查找内容含有看不见的空字符，请清空后重新输入");
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

namespace {
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// The bytes of the UTF-8 character a lead byte starts.
std::size_t sequenceLength(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}
} // namespace

std::string headOf(std::string_view text, std::size_t characters) {
    // Bytes that start no character (a text in no encoding) count for none,
    // so the quote is bounded in bytes too: as many as the characters could
    // take at four bytes each, which a valid text never reaches.
    const std::size_t bytes = characters * 4;
    std::size_t started = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!continuationByte(text[at]) && started++ == characters)
            return std::string(text.substr(0, at)) + "…";
        if (at == bytes) {
            // Not inside a character that starts in the three bytes before.
            std::size_t end = at;
            if (continuationByte(text[at]))
                for (std::size_t back = 1; back <= 3 && back <= at; ++back)
                    if (!continuationByte(text[at - back])) {
                        if (sequenceLength(text[at - back]) > back)
                            end = at - back;
                        break;
                    }
            return std::string(text.substr(0, end)) + "…";
        }
    }
    return std::string(text);
}

std::string containsPattern(std::string_view text) {
    return "%" + escapeLike(text) + "%";
}

std::string startsWithPattern(std::string_view text) {
    return escapeLike(text) + "%";
}

} // namespace tavik
