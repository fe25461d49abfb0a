#pragma once

// Storage for lists of a million rows, filled row by row.
//
// Memory a process takes for the first time costs a page fault per 4 KB
// page, and on a virtual machine a fault costs more than reading a row:
// a million members' texts grown in one buffer (copied at each doubling)
// took longer than the SQL that read them. Here storage comes in blocks
// never moved once written, growing from 16 KB to 2 MB: a short list holds
// one small block, and each block of 2 MB is a mapping of its own on a
// huge-page boundary, offered to the system as one huge page (a hint:
// without huge pages it is ordinary memory).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace tavik::ui {

// A text kept with its length before it, 7 bits a byte, low bits first: how
// the lists keep their texts in blocks, each beside the one before it.
namespace counted {

// The bytes a text of `length` bytes takes, its length included.
inline std::size_t bytes(std::size_t length) {
    std::size_t bytes = 1 + length;
    while (length >>= 7)
        ++bytes;
    return bytes;
}
inline std::size_t bytes(std::string_view text) {
    return bytes(text.size());
}

// Writes a text's length at `at`; where its bytes go.
inline char* putLength(char* at, std::size_t length) {
    do {
        auto byte = static_cast<char>(length & 0x7f);
        length >>= 7;
        if (length)
            byte = static_cast<char>(byte | 0x80);
        *at++ = byte;
    } while (length);
    return at;
}

// Writes the text at `at`; where it ends.
inline char* put(char* at, std::string_view text) {
    at = putLength(at, text.size());
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The text at `at`, which then points past it.
inline std::string_view next(const char*& at) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    const std::string_view text(at, length);
    at += length;
    return text;
}

} // namespace counted

class HugeBlocks {
public:
    static constexpr std::size_t BlockBytes = std::size_t{2} << 20;
    static constexpr std::size_t FirstBlockBytes = std::size_t{16} << 10;

    // Room for `bytes` bytes at a multiple of `align` (a power of two; 8,
    // the default, holds any object of up to 8 bytes), valid until clear().
    void* take(std::size_t bytes, std::size_t align = 8) {
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (blocks_.empty() || at + bytes > size_) {
            // A small list takes small blocks; from 2 MB on, whole huge pages.
            std::size_t size = blocks_.empty() ? FirstBlockBytes : std::min(2 * size_, BlockBytes);
            size = std::max(size, bytes);
            if (size >= BlockBytes)
                size = (size + BlockBytes - 1) & ~(BlockBytes - 1);
            blocks_.push_back(allocate(size));
            size_ = size;
            held_ += size;
            at = 0;
        }
        used_ = at + bytes;
        return blocks_.back().get() + at;
    }
    // A copy of the text with its length before it (counted::next reads
    // it), beside the text before it, valid until clear().
    const char* copyCounted(std::string_view text) {
        auto* at = static_cast<char*>(take(counted::bytes(text), 1));
        counted::put(at, text);
        return at;
    }
    void clear() {
        blocks_.clear();
        used_ = size_ = held_ = 0;
    }
    // The bytes of its blocks (what it holds, whether written or not).
    std::size_t bytesHeld() const { return held_; }

private:
    // A block under 2 MB comes from the heap; one of 2 MB or more is a
    // mapping of its own.
    struct Release {
        std::size_t size = 0;
        void operator()(char* block) const {
            if (size >= BlockBytes)
                ::munmap(block, size);
            else
                std::free(block);
        }
    };
    using Block = std::unique_ptr<char, Release>;

    static Block allocate(std::size_t size) {
        if (size < BlockBytes) {
            auto* block = static_cast<char*>(std::malloc(size));
            if (!block)
                throw std::bad_alloc();
            return Block(block, Release{size});
        }
        // Mapped on a 2 MB boundary, trimmed to its size: it is exactly the
        // huge pages it spans. A heap block of that alignment keeps the
        // heap's header in the page before it, which (where every page may
        // be a huge one) takes a huge page of its own; and clear() hands a
        // mapping back to the system at once.
        void* mapped =
            ::mmap(nullptr, size + BlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const auto aligned = (start + BlockBytes - 1) & ~(BlockBytes - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        ::munmap(reinterpret_cast<void*>(aligned + size), start + BlockBytes - aligned);
        auto* block = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(block, size, MADV_HUGEPAGE);
#endif
        return Block(block, Release{size});
    }

    std::vector<Block> blocks_;
    std::size_t used_ = 0;
    std::size_t size_ = 0;
    std::size_t held_ = 0;
};

// An array that only grows at its end, in blocks of HugeBlocks: its items
// never move, and growing it copies nothing. Its blocks grow as HugeBlocks'
// do, so a short array holds a small block (a one-item array 16 KB) and a
// long one whole 2 MB blocks.
template <class T> class HugeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(std::has_single_bit(sizeof(T)) && sizeof(T) <= HugeBlocks::FirstBlockBytes);

public:
    void push_back(const T& item) {
        const auto [chunk, at] = place(size_);
        if (chunk == chunks_.size())
            chunks_.push_back(static_cast<T*>(blocks_.take(itemsIn(chunk) * sizeof(T))));
        new (chunks_[chunk] + at) T(item);
        ++size_;
    }
    const T& operator[](std::size_t i) const {
        const auto [chunk, at] = place(i);
        return chunks_[chunk][at];
    }
    std::size_t size() const { return size_; }
    void clear() {
        chunks_.clear();
        blocks_.clear();
        size_ = 0;
    }
    // The bytes of its blocks.
    std::size_t bytesHeld() const { return blocks_.bytesHeld(); }

private:
    static constexpr std::size_t FirstItems = HugeBlocks::FirstBlockBytes / sizeof(T);
    static constexpr std::size_t BlockItems = HugeBlocks::BlockBytes / sizeof(T);
    // The blocks that double before the first whole one, and the items they hold.
    static constexpr std::size_t Doubling = std::bit_width(BlockItems / FirstItems) - 1;
    static constexpr std::size_t InDoubling = FirstItems * ((std::size_t{1} << Doubling) - 1);

    static constexpr std::size_t itemsIn(std::size_t chunk) {
        return chunk < Doubling ? FirstItems << chunk : BlockItems;
    }
    // The block of item i and its place there.
    static constexpr std::pair<std::size_t, std::size_t> place(std::size_t i) {
        if (i < InDoubling) {
            const std::size_t chunk = static_cast<std::size_t>(std::bit_width(i / FirstItems + 1)) - 1;
            return {chunk, i - FirstItems * ((std::size_t{1} << chunk) - 1)};
        }
        i -= InDoubling;
        return {Doubling + i / BlockItems, i % BlockItems};
    }

    HugeBlocks blocks_;
    std::vector<T*> chunks_;
    std::size_t size_ = 0;
};

} // namespace tavik::ui
