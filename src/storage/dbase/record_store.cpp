#include "storage/dbase/record_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace quorvant::dbase {

namespace {

constexpr std::size_t blockBytes = std::size_t{2} << 20;

} // namespace

RecordStore::~RecordStore() {
    reset(0);
}

void RecordStore::reset(std::size_t recordLength) {
    for (const Block& block : blocks_)
        ::munmap(block.data, block.mapped);
    blocks_.clear();
    count_ = 0;
    length_ = recordLength;
    perBlock_ = recordLength == 0 ? 1 : std::max<std::size_t>(1, blockBytes / recordLength);
}

void RecordStore::addBlock(bool large) {
    // Anonymous memory costs nothing until it is written. A large block is
    // mapped with room to spare so that it can start on a 2 MB boundary, as
    // large pages need, and the spare is given back.
    const std::size_t size = perBlock_ * length_;
    const std::size_t mapped = large ? size + blockBytes : size;
    void* where =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (where == MAP_FAILED)
        throw std::bad_alloc();
    auto* data = static_cast<char*>(where);
    Block block{data, mapped};
    if (large) {
        const auto address = reinterpret_cast<std::uintptr_t>(data);
        const std::size_t head = (blockBytes - address % blockBytes) % blockBytes;
        if (head > 0)
            ::munmap(data, head);
        const std::size_t tail = mapped - head - size;
        if (tail > 0)
            ::munmap(data + head + size, tail);
        block = {data + head, size};
#ifdef MADV_HUGEPAGE
        ::madvise(block.data, size, MADV_HUGEPAGE); // a hint: refused, it changes nothing
#endif
    }
    try {
        blocks_.push_back(block);
    } catch (...) {
        ::munmap(block.data, block.mapped);
        throw;
    }
}

void RecordStore::extend(std::size_t count) {
    const std::size_t total = count_ + count;
    while (blocks_.size() * perBlock_ < total)
        // the first block of a small table stays in small pages, which it
        // fills only as far as it needs
        addBlock(!blocks_.empty() || total > perBlock_);
    count_ = total;
}

void RecordStore::expect(std::size_t count) {
    if (blocks_.empty() && length_ > 0 && count > perBlock_ / 4)
        addBlock(true);
}

void RecordStore::append(const char* bytes, std::size_t count) {
    const std::size_t from = count_;
    extend(count);
    forPieces(from, count_, [&bytes](char* data, std::size_t size) {
        std::memcpy(data, bytes, size);
        bytes += size;
    });
}

void RecordStore::truncate(std::size_t count) {
    if (count >= count_)
        return;
    count_ = count;
    const std::size_t needed = (count + perBlock_ - 1) / perBlock_;
    while (blocks_.size() > needed) {
        ::munmap(blocks_.back().data, blocks_.back().mapped);
        blocks_.pop_back();
    }
}

std::string RecordStore::copy(std::size_t from, std::size_t to) const {
    std::string out;
    out.reserve((to - from) * length_);
    for (std::size_t r = from; r < to;) {
        const std::size_t end = std::min(to, (r / perBlock_ + 1) * perBlock_);
        out.append(at(r), (end - r) * length_);
        r = end;
    }
    return out;
}

} // namespace quorvant::dbase
