#include "cli/batch_runner.h"

#include <cmath>

#include "cli/cli.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/options.h"

#include <charconv>
#include <fstream>
#include <ostream>

namespace quorvant::cli {

namespace {

// A value from the input as an error message shows it: at most 200 characters.
std::string echo(std::string_view text) {
    constexpr std::size_t shown = 200;
    return text.size() <= shown ? std::string(text) : std::string(text.substr(0, shown)) + "...";
}

std::string oneLine(std::string message) {
    for (auto& c : message)
        if (c == '\r' || c == '\n')
            c = ' ';
    return message;
}

// A plain decimal (digits, at most one point between digits) of at most 15
// digits is its digits divided by a power of ten of at most 10^15: both are
// exact doubles, so the one rounded division gives the value the general
// reader gives. Anything else goes to the general reader.
std::optional<double> batchNumber(std::string_view t) {
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false, plain = !t.empty() && t.size() <= 16;
    for (std::size_t i = 0; plain && i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point && i > 0 && i + 1 < t.size()) {
            point = true;
        } else {
            plain = false;
        }
    }
    if (plain && count <= 15)
        return static_cast<double>(digits) / powers[decimals];
    return parseNumber(std::string(t));
}

void appendRowError(std::string& out, std::size_t columns, std::string_view message) {
    out.append(columns, ',');
    appendCsvField(out, oneLine(std::string(message)));
    out += '\n';
}

} // namespace

std::optional<std::string_view> BatchRow::given(std::size_t k) const {
    const int i = (*at_)[k];
    if (i < 0 || i >= static_cast<int>(fields_->size()))
        return std::nullopt;
    const std::string_view t = (*fields_)[static_cast<std::size_t>(i)];
    if (t.empty())
        return std::nullopt;
    return t;
}

double BatchRow::number(std::size_t k) const {
    const auto t = given(k);
    if (!t)
        return 0.0;
    const auto v = batchNumber(*t);
    if (!v || *v < 0)
        throw UsageError((*names_)[k] + ": '" + echo(*t) + "' is not a non-negative number");
    return *v;
}

long BatchRow::count(std::size_t k) const {
    const auto t = given(k);
    if (!t)
        return 0;
    const long largest = (*inputs_)[k].countMax;
    const auto v = batchNumber(*t);
    if (!v || *v < 0)
        throw UsageError((*names_)[k] + ": '" + echo(*t) + "' is not a non-negative number");
    // the bound first: a number beyond every long has no whole value to compare
    if (*v > static_cast<double>(largest) || *v != std::floor(*v))
        throw UsageError((*names_)[k] + ": '" + echo(*t) + "' is not a whole number up to " +
                         std::to_string(largest));
    return static_cast<long>(*v);
}

int BatchRow::listIndex(std::size_t k) const {
    const BatchInput& input = (*inputs_)[k];
    const auto t = given(k);
    if (!t)
        return input.listDefault;
    Memo& memo = memo_[k];
    if (memo.index >= 0 && *t == memo.text)
        return memo.index;
    const int index = findCaption(input.list, *t);
    if (index < 0)
        return parseCaption((*names_)[k], echo(*t), input.list);
    memo.text.assign(*t);
    memo.index = index;
    return index;
}

void BatchLine::separate() {
    if (columns_++ > 0)
        line_ += ',';
}

void BatchLine::number(double value) {
    separate();
    char text[jsonNumberRoom];
    line_.append(text, writeJsonNumber(text, value));
}

void BatchLine::number(float value) {
    separate();
    char text[jsonNumberRoom];
    line_.append(text, writeJsonNumber(text, value));
}

void BatchLine::integer(long long value) {
    separate();
    char text[24];
    line_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void BatchLine::text(std::string_view value) {
    separate();
    appendCsvField(line_, value);
}

BatchRunner::BatchRunner(std::string command, std::vector<BatchInput> inputs,
                         std::vector<std::string> resultColumns)
    : command_(std::move(command)), inputs_(std::move(inputs)), results_(std::move(resultColumns)) {
    for (const BatchInput& input : inputs_) {
        std::string name = input.option;
        for (char& c : name)
            if (c == '-')
                c = '_';
        names_.push_back(name);
    }
}

int BatchRunner::run(const std::string& path, std::ostream& out, std::ostream& err,
                     const Calculate& calculate) {
    const std::string who = "quorvant-cli " + command_ + ": ";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << who << "cannot open '" << path << "'\n";
        return exitUsage;
    }
    CsvReader reader(file);
    std::vector<std::string_view> fields;
    switch (reader.next(fields)) {
    case CsvReader::Status::Record:
        break;
    case CsvReader::Status::End:
        err << who << "'" << path << "' is empty\n";
        return exitUsage;
    default:
        err << who << "the header of '" << path << "' is not a CSV header line\n";
        return exitUsage;
    }
    const std::size_t columns = fields.size();
    std::vector<int> at(inputs_.size(), -1);
    for (std::size_t i = 0; i < columns; ++i) {
        bool known = false;
        for (std::size_t k = 0; k < inputs_.size(); ++k)
            if (fields[i] == names_[k] || fields[i] == inputs_[k].option) {
                at[k] = static_cast<int>(i);
                known = true;
            }
        if (!known) {
            err << who << "unknown column '" << echo(fields[i]) << "' in '" << path << "'\n";
            return exitUsage;
        }
    }
    std::string block;
    for (const std::string& name : results_)
        block += name + ',';
    block += "error\n";
    constexpr std::size_t blockSize = 1 << 16;
    // how far past its limit a record that is too long is followed to its end
    constexpr std::size_t skipBound = 16 << 20;
    block.reserve(blockSize + 1024);
    BatchRow row;
    row.inputs_ = &inputs_;
    row.names_ = &names_;
    row.at_ = &at;
    row.fields_ = &fields;
    row.memo_.resize(inputs_.size());
    BatchLine line;
    for (;;) {
        const CsvReader::Status status = reader.next(fields);
        if (status == CsvReader::Status::End)
            break;
        if (status == CsvReader::Status::TooLong) {
            appendRowError(block, results_.size(),
                           "line " + std::to_string(reader.recordLine()) +
                               ": the record is longer than " +
                               std::to_string(reader.maxRecordBytes()) + " bytes");
            if (!reader.skipRecord(skipBound)) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                err << who << "line " << reader.recordLine() << " of '" << path
                    << "' does not end within " << skipBound / (1024 * 1024)
                    << " MB; the rest of the file is not read\n";
                return exitCalcError;
            }
        } else if (status == CsvReader::Status::OpenQuote) {
            appendRowError(block, results_.size(),
                           "line " + std::to_string(reader.quoteLine()) +
                               ": a quote opened here is never closed");
        } else if (fields.size() == 1 && fields[0].empty()) {
            continue;
        } else if (fields.size() > columns) {
            appendRowError(block, results_.size(),
                           "line " + std::to_string(reader.recordLine()) + ": " +
                               std::to_string(fields.size()) + " fields where the header has " +
                               std::to_string(columns));
        } else {
            try {
                line.line_.clear();
                line.columns_ = 0;
                calculate(row, line);
                block += line.line_;
                block += ",\n";
            } catch (const std::exception& e) {
                appendRowError(block, results_.size(), e.what());
            }
        }
        if (block.size() >= blockSize) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return exitOk;
}

} // namespace quorvant::cli
