#pragma once

// Storage for lists of a million rows, filled row by row.
//
// Memory a process takes for the first time costs a page fault per 4 KB
// page, and on a virtual machine a fault costs more than reading a row (some
// 20 µs on the benchmark machine, where a huge page of 2 MB costs about
// 150 µs, clearing it included): a million members' texts grown in one
// buffer (copied at each doubling) took longer than the SQL that read them.
// Here storage comes in blocks never moved once written: a short list holds
// one block of 16 KB, doubled on the heap up to 64 KB (memory the heap
// mostly has at hand); past that, blocks of 2 MB, each a mapping of its own
// on a huge-page boundary, offered to the system as one huge page (a hint:
// without huge pages it is ordinary memory, its pages taken as written). A
// list of more than 112 KB of texts thus holds whole huge pages, its last
// one partly empty, as the largest lists always did. A list filled again
// keeps its blocks (reset) and hands back those its new rows did not reach
// (releaseUnused): a window's list refreshed writes into pages it already
// has. A huge page is never split to hand part of it back: on a virtual
// machine that keeps its own copy of the page tables, every page of a split
// one costs a trap on its next use.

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
    // The largest block taken from the heap; the next is a 2 MB mapping.
    static constexpr std::size_t LastHeapBlockBytes = std::size_t{64} << 10;

    // Room for `bytes` bytes at a multiple of `align` (a power of two; 8,
    // the default, holds any object of up to 8 bytes), valid until clear()
    // or reset().
    void* take(std::size_t bytes, std::size_t align = 8) {
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (blocks_.empty() || at + bytes > size_) {
            nextBlock(bytes);
            at = 0;
        }
        used_ = at + bytes;
        return blocks_[current_].get() + at;
    }
    // A copy of the text with its length before it (counted::next reads
    // it), beside the text before it, valid until clear() or reset().
    const char* copyCounted(std::string_view text) {
        auto* at = static_cast<char*>(take(counted::bytes(text), 1));
        counted::put(at, text);
        return at;
    }
    // Empties the blocks for the next fill and keeps them: a list filled
    // again writes into the pages it wrote before, already the process's,
    // instead of new ones (each a fault, each huge page cleared by the
    // system). Every earlier take is void.
    void reset() {
        current_ = used_ = 0;
        size_ = blocks_.empty() ? 0 : blocks_.front().get_deleter().size;
    }
    // Hands back the blocks that the takes since reset() did not reach: a
    // list calls it once filled, so it holds the blocks its rows are in.
    void releaseUnused() {
        while (blocks_.size() > current_ + 1) {
            held_ -= blocks_.back().get_deleter().size;
            blocks_.pop_back();
        }
    }
    void clear() {
        blocks_.clear();
        current_ = used_ = size_ = held_ = 0;
    }
    // The bytes of its blocks (what it holds, whether written or not).
    std::size_t bytesHeld() const { return held_; }

private:
    // A block of up to 64 KB comes from the heap; a larger one is a mapping
    // of its own.
    struct Release {
        std::size_t size = 0;
        void operator()(char* block) const {
            if (size > LastHeapBlockBytes)
                ::munmap(block, size);
            else
                std::free(block);
        }
    };
    using Block = std::unique_ptr<char, Release>;

    static Block allocate(std::size_t size) {
        if (size <= LastHeapBlockBytes) {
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

    // Makes the block after the current one current: the next block kept by
    // reset() if it holds `bytes`, else a new one (the kept ones after it are
    // handed back), the first 16 KB, then each twice the one before on the
    // heap, then whole huge pages.
    void nextBlock(std::size_t bytes) {
        if (!blocks_.empty() && current_ + 1 < blocks_.size() &&
            blocks_[current_ + 1].get_deleter().size >= bytes) {
            size_ = blocks_[++current_].get_deleter().size;
            return;
        }
        if (!blocks_.empty())
            releaseUnused();
        std::size_t size = blocks_.empty()                   ? FirstBlockBytes
                           : 2 * size_ <= LastHeapBlockBytes ? 2 * size_
                                                             : BlockBytes;
        size = std::max(size, bytes);
        if (size > LastHeapBlockBytes)
            size = (size + BlockBytes - 1) & ~(BlockBytes - 1);
        blocks_.push_back(allocate(size));
        current_ = blocks_.size() - 1;
        size_ = size;
        held_ += size;
    }

    std::vector<Block> blocks_;
    std::size_t current_ = 0; // the block takes come from
    std::size_t used_ = 0;    // its bytes taken
    std::size_t size_ = 0;    // its size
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
    T& operator[](std::size_t i) {
        const auto [chunk, at] = place(i);
        return chunks_[chunk][at];
    }
    std::size_t size() const { return size_; }
    // As HugeBlocks' reset() and releaseUnused(): emptied for the next fill,
    // keeping its blocks, and handing back those the fill did not reach.
    void reset() {
        chunks_.clear();
        blocks_.reset();
        size_ = 0;
    }
    void releaseUnused() { blocks_.releaseUnused(); }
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
    // The heap's blocks, which double before the first whole one, and the items they hold.
    static constexpr std::size_t Doubling =
        std::bit_width(HugeBlocks::LastHeapBlockBytes / HugeBlocks::FirstBlockBytes);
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
