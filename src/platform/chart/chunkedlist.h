#pragma once
// A list of plain items in chunks of 4096, addressed by positions that keep
// counting while whole chunks are dropped from the front. Appending never
// moves the items already held, so a series of ten million samples takes one
// more without copying any of them, and dropping old items frees their
// memory a chunk at a time without shifting the rest.
//
// Copies share their chunks; a chunk is copied before it is written while
// another list still holds it, so a copy never sees the other's appends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

template <class T>
class ChunkedList {
public:
    static constexpr std::size_t chunkBits = 12;
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;  // a multiple of the summaries' blocks

    // One past the last position.
    std::uint64_t end() const { return end_; }
    // The first position whose chunk is still held.
    std::uint64_t begin() const { return firstChunk_ << chunkBits; }
    // Positions the held chunks have room for.
    std::size_t capacity() const { return chunks_.size() * chunkSize; }

    T operator[](std::uint64_t pos) const { return chunks_[chunkOf(pos)][pos & (chunkSize - 1)]; }
    // The items from pos on that lie in one chunk, at most `count` of them.
    std::span<const T> piece(std::uint64_t pos, std::uint64_t count) const
    {
        const std::size_t at = pos & (chunkSize - 1);
        return {chunks_[chunkOf(pos)].get() + at, static_cast<std::size_t>(std::min<std::uint64_t>(count, chunkSize - at))};
    }
    // How many of `items` equal, bit for bit, the items held from pos on.
    std::size_t matching(std::uint64_t pos, std::span<const T> items) const
    {
        std::size_t same = 0;
        while (same < items.size() && pos + same < end_) {
            const auto held = piece(pos + same, std::min<std::uint64_t>(items.size() - same, end_ - pos - same));
            if (std::memcmp(held.data(), items.data() + same, held.size_bytes()) != 0) {
                std::size_t k = 0;
                while (std::memcmp(&held[k], &items[same + k], sizeof(T)) == 0) ++k;
                return same + k;
            }
            same += held.size();
        }
        return same;
    }

    void push_back(T item) { *slot() = item; }
    void append(std::span<const T> items)
    {
        while (!items.empty()) {
            const std::size_t n = std::min(items.size(), room());
            std::copy_n(items.data(), n, slot(n));
            items = items.subspan(n);
        }
    }
    void append(std::size_t n, T item)
    {
        while (n > 0) {
            const std::size_t k = std::min(n, room());
            std::fill_n(slot(k), k, item);
            n -= k;
        }
    }

    // Ends the list at pos (at most end()): later items are forgotten.
    void truncate(std::uint64_t pos)
    {
        end_ = std::max(std::min(end_, pos), begin());
        chunks_.resize(static_cast<std::size_t>(((end_ + chunkSize - 1) >> chunkBits) - firstChunk_));
    }
    // Drops the chunks that lie wholly before pos.
    void dropBefore(std::uint64_t pos)
    {
        const std::uint64_t chunk = std::min(pos, end_) >> chunkBits;
        if (chunk <= firstChunk_) return;
        chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(chunk - firstChunk_));
        firstChunk_ = chunk;
    }
    // Empties the list; the next item goes to position pos.
    void restartAt(std::uint64_t pos)
    {
        chunks_.clear();
        firstChunk_ = pos >> chunkBits;
        end_ = pos;
    }

private:
    std::size_t chunkOf(std::uint64_t pos) const { return static_cast<std::size_t>((pos >> chunkBits) - firstChunk_); }
    std::size_t room() const { return chunkSize - (end_ & (chunkSize - 1)); }
    // Room for n more items (at most room()), in a chunk no other list holds.
    T* slot(std::size_t n = 1)
    {
        const std::size_t at = end_ & (chunkSize - 1);
        const std::size_t chunk = chunkOf(end_);
        if (chunk == chunks_.size()) {
            chunks_.push_back(std::make_shared_for_overwrite<T[]>(chunkSize));
        } else if (chunks_[chunk].use_count() > 1) {
            auto own = std::make_shared_for_overwrite<T[]>(chunkSize);
            std::copy_n(chunks_[chunk].get(), at, own.get());
            chunks_[chunk] = std::move(own);
        }
        end_ += n;
        return chunks_[chunk].get() + at;
    }

    std::vector<std::shared_ptr<T[]>> chunks_;
    std::uint64_t firstChunk_ = 0;  // position of chunks_[0] >> chunkBits
    std::uint64_t end_ = 0;
};
