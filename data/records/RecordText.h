#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tavik {

class TextArena;

// The text of one record property. Record classes have up to 91 properties
// and readers return one record per row, so a property is kept to the size of
// one pointer: nothing for the empty text, else one block holding the length
// and the characters. A block is its own allocation, or a place in a chunk
// that a list's texts share (TextArena): the characters stay where they are
// for as long as the text lives, however often it is moved. It reads like a
// std::string for the program's needs and converts to one where a string is
// wanted.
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
        const char* block = start();
        std::uint32_t length;
        std::memcpy(&length, block, sizeof length);
        return {block + sizeof length, length};
    }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    const char* c_str() const noexcept { return block_ ? start() + sizeof(std::uint32_t) : ""; }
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
    friend class TextArena;
    // A block in an arena's chunk is marked by the pointer's low bit (blocks
    // are aligned to 8), with the chunk's address in the 8 bytes before it.
    static constexpr std::uintptr_t InArena = 1;
    bool inArena() const noexcept { return (reinterpret_cast<std::uintptr_t>(block_) & InArena) != 0; }
    const char* start() const noexcept {
        return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(block_) & ~InArena);
    }

    void assign(std::string_view text) {
        if (text.empty())
            return;
        const auto length = static_cast<std::uint32_t>(text.size());
        block_ = new char[sizeof length + text.size() + 1];
        std::memcpy(block_, &length, sizeof length);
        std::memcpy(block_ + sizeof length, text.data(), text.size());
        block_[sizeof length + text.size()] = '\0';
    }
    // `text` may be this text's own: the old block goes only once the new one is made.
    void replace(std::string_view text) {
        RecordText fresh(text);
        std::swap(block_, fresh.block_);
    }
    void release() noexcept {
        if (block_) { // most are moved from, in a list as it is read
            if (inArena())
                releaseInArena();
            else
                delete[] block_;
        }
        block_ = nullptr;
    }
    void releaseInArena() noexcept;

    char* block_ = nullptr;
};

// Where the texts of one list are made: a few chunks, growing to 64 KB,
// instead of an allocation for each value. A chunk is freed when the arena and every text
// placed in it are gone; a text kept from a list holds its chunk only.
class TextArena {
public:
    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    RecordText text(std::string_view text);

private:
    friend class RecordText;
    struct Chunk {
        // While the arena fills the chunk it holds a bias larger than any
        // count of texts, so a text made is not counted one by one (an atomic
        // add each) and a text let go early cannot free the chunk; the arena
        // trades the bias for the texts it made when it moves on (close()).
        std::atomic<std::size_t> holders;
        std::size_t size;
    };
    static constexpr std::size_t Bias = std::size_t{1} << 48;
    // Lets `holders` of the chunk go, freeing it when none is left.
    static void release(Chunk* chunk, std::size_t holders = 1) noexcept;
    void close() noexcept;

    Chunk* chunk_ = nullptr;
    std::size_t made_ = 0; // the texts made in chunk_
    char* free_ = nullptr; // where the next block goes in chunk_
    char* end_ = nullptr;
};

inline void RecordText::releaseInArena() noexcept {
    TextArena::Chunk* chunk;
    std::memcpy(&chunk, start() - sizeof chunk, sizeof chunk);
    TextArena::release(chunk);
}

} // namespace tavik
