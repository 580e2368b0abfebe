#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quorvant::dbase {

// The records of a table in memory: whole records of one length, numbered
// from 0, in blocks of about 2 MB. A growing table never moves the records it
// holds (no copy of the whole table to make room for one more), and the
// blocks after the first are large pages where the system offers them, so
// that a big table costs few page faults to fill.
class RecordStore {
public:
    RecordStore() = default;
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Empties the store for records of this length.
    void reset(std::size_t recordLength);
    void clear() { reset(0); }

    std::size_t count() const { return count_; }
    char* at(std::size_t record) {
        return blocks_[record / perBlock_].data + record % perBlock_ * length_;
    }
    const char* at(std::size_t record) const {
        return blocks_[record / perBlock_].data + record % perBlock_ * length_;
    }

    // Adds records copied from `bytes` (count whole records).
    void append(const char* bytes, std::size_t count);
    // Adds `count` records whose bytes are yet to be filled.
    void extend(std::size_t count);
    // A hint that the store will soon hold `count` records: an empty store
    // expecting many takes its first block in large pages too.
    void expect(std::size_t count);
    // Keeps the first `count` records.
    void truncate(std::size_t count);
    // The bytes of records [from, to) in contiguous pieces, in order:
    // calls piece(data, size) for each.
    template <class Piece> void forPieces(std::size_t from, std::size_t to, Piece piece) {
        while (from < to) {
            const std::size_t end = std::min(to, (from / perBlock_ + 1) * perBlock_);
            piece(at(from), (end - from) * length_);
            from = end;
        }
    }
    // The bytes of records [from, to) as one text.
    std::string copy(std::size_t from, std::size_t to) const;

private:
    struct Block {
        char* data = nullptr;
        std::size_t mapped = 0;
    };
    void addBlock(bool large);

    std::size_t length_ = 0;
    std::size_t perBlock_ = 1;
    std::size_t count_ = 0;
    std::vector<Block> blocks_;
};

} // namespace quorvant::dbase
