#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace tavik {

// The text of one record property. Record classes have up to 91 properties
// and readers return one record per row, so a property is kept to the size of
// one pointer: nothing for the empty text, else one block holding the length
// and the characters. It reads like a std::string for the program's needs and
// converts to one where a string is wanted.
class RecordText {
public:
    RecordText() noexcept = default;
    RecordText(std::string_view text) { assign(text); }
    RecordText(const std::string& text) { assign(text); }
    RecordText(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    RecordText(const RecordText& other) { assign(other.view()); }
    RecordText(RecordText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    ~RecordText() { release(); }

    RecordText& operator=(const RecordText& other) {
        if (this != &other)
            replace(other.view());
        return *this;
    }
    RecordText& operator=(RecordText&& other) noexcept {
        if (this != &other) {
            release();
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    RecordText& operator=(std::string_view text) {
        replace(text);
        return *this;
    }
    RecordText& operator=(const std::string& text) { return *this = std::string_view(text); }
    RecordText& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }

    std::string_view view() const noexcept {
        if (!block_)
            return {};
        std::uint32_t length;
        std::memcpy(&length, block_, sizeof length);
        return {block_ + sizeof length, length};
    }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    const char* c_str() const noexcept { return block_ ? block_ + sizeof(std::uint32_t) : ""; }
    const char* data() const noexcept { return c_str(); }
    std::size_t size() const noexcept { return view().size(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return block_ == nullptr; }
    auto begin() const noexcept { return view().begin(); }
    auto end() const noexcept { return view().end(); }
    char front() const { return view().front(); }
    char back() const { return view().back(); }
    std::size_t find(std::string_view what, std::size_t from = 0) const noexcept {
        return view().find(what, from);
    }
    std::string substr(std::size_t from, std::size_t count = std::string_view::npos) const {
        return std::string(view().substr(from, count));
    }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    void clear() noexcept { release(); }

    friend bool operator==(const RecordText& a, const RecordText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const RecordText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend auto operator<=>(const RecordText& a, const RecordText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend auto operator<=>(const RecordText& a, std::string_view b) noexcept { return a.view() <=> b; }

    friend std::string operator+(const RecordText& a, std::string_view b) {
        std::string out(a.view());
        return out.append(b);
    }
    friend std::string operator+(std::string_view a, const RecordText& b) {
        std::string out(a);
        return out.append(b.view());
    }
    friend std::string operator+(const RecordText& a, const RecordText& b) { return a + b.view(); }
    friend std::string operator+(const RecordText& a, const char* b) { return a + std::string_view(b); }
    friend std::string operator+(const char* a, const RecordText& b) { return std::string_view(a) + b; }
    friend std::string operator+(const RecordText& a, const std::string& b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const std::string& a, const RecordText& b) {
        return std::string_view(a) + b;
    }
    friend std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.view(); }

private:
    void assign(std::string_view text) {
        if (text.empty())
            return;
        const auto length = static_cast<std::uint32_t>(text.size());
        block_ = new char[sizeof length + text.size() + 1];
        std::memcpy(block_, &length, sizeof length);
        std::memcpy(block_ + sizeof length, text.data(), text.size());
        block_[sizeof length + text.size()] = '\0';
    }
    void replace(std::string_view text) {
        char* old = block_;
        block_ = nullptr;
        assign(text);
        delete[] old;
    }
    void release() noexcept {
        if (block_) // most are moved from, in a list as it is read
            delete[] block_;
        block_ = nullptr;
    }

    char* block_ = nullptr;
};

} // namespace tavik
