#include "cli/csv.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvant::cli {

namespace {

// The top bit of each byte of `word` that equals `c`, and no other bit: a
// byte is zero after the exclusive or exactly when adding 0x7F to its low
// seven bits leaves the top bit clear and the byte itself has none.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t t = word ^ (ones * c);
    return ~(((t & low7) + low7) | t | low7);
}

} // namespace

CsvReader::CsvReader(std::istream& in, std::size_t maxRecordBytes, std::size_t blockBytes)
    : in_(in), maxRecord_(maxRecordBytes), block_(std::max<std::size_t>(blockBytes, 4)) {}

bool CsvReader::fill() {
    in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
    if (!started_) {
        started_ = true;
        if (end_ >= 3 && block_[0] == '\xEF' && block_[1] == '\xBB' && block_[2] == '\xBF')
            pos_ = 3;
    }
    return pos_ < end_;
}

CsvReader::Status CsvReader::next(std::vector<std::string>& fields) {
    std::size_t count = 0;
    auto field = [&]() -> std::string& {
        if (count == fields.size())
            fields.emplace_back();
        return fields[count];
    };
    if (pos_ >= end_ && !fill()) {
        fields.clear();
        return Status::End;
    }
    recordLine_ = line_;
    field().clear();
    bool quoted = false;
    std::size_t bytes = 0;
    for (;;) {
        if (pos_ >= end_ && !fill())
            break;
        const char c = block_[pos_];
        if (++bytes > maxRecord_) {
            // the rest of the record stays unread, this byte too (it may be
            // the record's end or a quote): skipRecord or stop
            inQuote_ = quoted;
            fields.clear();
            return Status::TooLong;
        }
        ++pos_;
        if (c == '\n')
            ++line_;
        if (quoted) {
            if (c == '"') {
                if (pos_ >= end_)
                    fill();
                if (pos_ < end_ && block_[pos_] == '"') {
                    ++pos_;
                    fields[count] += '"';
                } else {
                    quoted = false;
                }
            } else {
                fields[count] += c;
            }
        } else if (c == '"') {
            quoted = true;
            quoteLine_ = line_;
        } else if (c == '\n') {
            break;
        } else if (c == ',') {
            ++count;
            field().clear();
        } else if (c != '\r') {
            // the plain run of characters up to the next one that means something
            std::size_t stop = pos_;
            const std::size_t limit = std::min(end_, pos_ + (maxRecord_ - bytes));
            while (stop < limit) {
                const char d = block_[stop];
                if (d == ',' || d == '\n' || d == '\r' || d == '"')
                    break;
                ++stop;
            }
            fields[count] += c;
            fields[count].append(block_.data() + pos_, stop - pos_);
            bytes += stop - pos_;
            pos_ = stop;
        }
    }
    fields.resize(count + 1);
    if (quoted)
        return Status::OpenQuote;
    return Status::Record;
}

void CsvReader::refillKeepingRest() {
    const std::size_t rest = end_ - pos_;
    std::memmove(block_.data(), block_.data() + pos_, rest);
    in_.read(block_.data() + rest, static_cast<std::streamsize>(block_.size() - rest));
    end_ = rest + static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
}

CsvReader::Status CsvReader::next(std::vector<std::string_view>& fields) {
    if (pos_ >= end_ && !fill()) {
        fields.clear();
        return Status::End;
    }
    const void* lineEnd = std::memchr(block_.data() + pos_, '\n', end_ - pos_);
    if (lineEnd == nullptr && pos_ > 0 && in_) {
        refillKeepingRest();
        lineEnd = std::memchr(block_.data(), '\n', end_);
    }
    if (lineEnd != nullptr) {
        const char* begin = block_.data() + pos_;
        const auto length = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - begin);
        std::size_t stop = length;
        if (stop > 0 && begin[stop - 1] == '\r')
            --stop;
        if (length < maxRecord_) {
            // one pass: cut at the commas, give up at a quote or a carriage return
            fields.clear();
            const char* field = begin;
            const char* const last = begin + stop;
            bool plain = true;
            const char* at = begin;
            if constexpr (std::endian::native == std::endian::little) {
                // eight bytes at a time: the commas' places from a mask, the
                // first byte in the lowest place
                for (; last - at >= 8; at += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, at, sizeof word);
                    if ((bytesEqual(word, '"') | bytesEqual(word, '\r')) != 0) {
                        plain = false;
                        break;
                    }
                    for (std::uint64_t commas = bytesEqual(word, ','); commas != 0;
                         commas &= commas - 1) {
                        const char* comma = at + std::countr_zero(commas) / 8;
                        fields.emplace_back(field, static_cast<std::size_t>(comma - field));
                        field = comma + 1;
                    }
                }
            }
            for (; at != last && plain; ++at) {
                const char c = *at;
                if (c == ',') {
                    fields.emplace_back(field, static_cast<std::size_t>(at - field));
                    field = at + 1;
                } else if (c == '"' || c == '\r') {
                    plain = false;
                    break;
                }
            }
            if (plain) {
                fields.emplace_back(field, static_cast<std::size_t>(last - field));
                recordLine_ = line_++;
                pos_ += length + 1;
                return Status::Record;
            }
        }
    }
    const Status status = next(quotedFields_);
    fields.assign(quotedFields_.begin(), quotedFields_.end());
    return status;
}

bool CsvReader::skipRecord(std::size_t bound) {
    bool quoted = inQuote_;
    for (std::size_t skipped = 0; skipped < bound; ++skipped) {
        if (pos_ >= end_ && !fill())
            return true;
        const char c = block_[pos_++];
        if (c == '\n') {
            ++line_;
            if (!quoted)
                return true;
        } else if (c == '"') {
            quoted = !quoted; // a doubled quote toggles twice
        }
    }
    return false;
}

void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string csvField(std::string_view text) {
    std::string out;
    appendCsvField(out, text);
    return out;
}

} // namespace quorvant::cli
