#include "records/RecordText.h"

#include <algorithm>
#include <new>

namespace tavik {

namespace {
// A list of one row takes a small chunk; each further chunk is four times
// the one before, up to the largest.
constexpr std::size_t FirstChunkSize = 1024;
constexpr std::size_t ChunkSize = 64 * 1024;
constexpr std::size_t BlockAlignment = 8;

std::size_t roundedUp(std::size_t size) {
    return (size + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
}
} // namespace

TextArena::~TextArena() {
    close();
}

// The arena lets its chunk go: the bias it held becomes the texts it made.
void TextArena::close() noexcept {
    if (!chunk_)
        return;
    release(chunk_, Bias - made_);
    chunk_ = nullptr;
    made_ = 0;
}

void TextArena::release(Chunk* chunk, std::size_t holders) noexcept {
    if (chunk->holders.fetch_sub(holders, std::memory_order_acq_rel) == holders) {
        chunk->~Chunk();
        ::operator delete(static_cast<void*>(chunk));
    }
}

RecordText TextArena::text(std::string_view text) {
    RecordText out;
    if (text.empty())
        return out;
    const auto length = static_cast<std::uint32_t>(text.size());
    // The chunk's address, the length, the characters and a closing NUL.
    const std::size_t block = roundedUp(sizeof(Chunk*) + sizeof length + text.size() + 1);
    if (!chunk_ || static_cast<std::size_t>(end_ - free_) < block) {
        const std::size_t planned = chunk_ ? std::min(ChunkSize, chunk_->size * 4) : FirstChunkSize;
        const std::size_t size = std::max(planned, roundedUp(sizeof(Chunk)) + block);
        void* memory = ::operator new(size);
        auto* fresh = new (memory) Chunk{{Bias}, size};
        close();
        chunk_ = fresh;
        free_ = static_cast<char*>(memory) + roundedUp(sizeof(Chunk));
        end_ = static_cast<char*>(memory) + size;
    }
    char* at = free_;
    free_ += block;
    ++made_;
    Chunk* chunk = chunk_;
    std::memcpy(at, &chunk, sizeof chunk);
    char* start = at + sizeof chunk;
    std::memcpy(start, &length, sizeof length);
    std::memcpy(start + sizeof length, text.data(), text.size());
    start[sizeof length + text.size()] = '\0';
    out.block_ = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(start) | RecordText::InArena);
    return out;
}

} // namespace tavik
