#pragma once

#include "core/foundation/loan_codes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvant::cli {

// One input a --batch file may give in a column named after its option
// ("payment-period" or "payment_period"); a missing column or an empty
// field takes the option's default.
struct BatchInput {
    enum class Kind { Number, Count, List, Text };
    const char* option = nullptr;
    Kind kind = Kind::Number;
    CaptionList list = {};
    int listDefault = 0;
    long countMax = 32767;
};

// The fields of one case, read as their inputs; a value that cannot be
// used raises UsageError naming its column.
class BatchRow {
public:
    // The text given for input `k`; nullopt when its column is missing or empty.
    std::optional<std::string_view> given(std::size_t k) const;
    std::string_view text(std::size_t k) const { return given(k).value_or(std::string_view()); }
    // A non-negative decimal; 0 when not given.
    double number(std::size_t k) const;
    // A whole number from 0 to the input's largest; 0 when not given.
    long count(std::size_t k) const;
    // The list index of a caption; the input's default when not given.
    int listIndex(std::size_t k) const;
    // The value of a code table input (its list is the table's).
    template <codes::Coded E> E code(std::size_t k) const {
        return codes::fromListIndex<E>(listIndex(k));
    }

private:
    friend class BatchRunner;
    struct Memo {
        std::string text;
        int index = -1;
    };
    const std::vector<BatchInput>* inputs_ = nullptr;
    const std::vector<std::string>* names_ = nullptr;
    const std::vector<int>* at_ = nullptr;
    const std::vector<std::string_view>* fields_ = nullptr;
    // a list column mostly repeats its value: the last text and its index
    mutable std::vector<Memo> memo_;
};

// One result line, built value by value.
class BatchLine {
public:
    void number(double value);
    void number(float value);
    void integer(long long value);
    void text(std::string_view value);

private:
    friend class BatchRunner;
    void separate();
    std::string line_;
    std::size_t columns_ = 0;
};

// Runs a CSV file of cases through a calculation: reads the header, calls
// `calculate` for each case and writes its result line, or for a case that
// fails, empty result columns and the error message. Output goes out in
// large blocks as it fills.
class BatchRunner {
public:
    using Calculate = std::function<void(const BatchRow&, BatchLine&)>;

    BatchRunner(std::string command, std::vector<BatchInput> inputs,
                std::vector<std::string> resultColumns);

    // The exit code: usage error when the file or its header cannot be
    // used, a calculation error when a record never ends, else success
    // (errors of single cases are in their lines).
    int run(const std::string& path, std::ostream& out, std::ostream& err,
            const Calculate& calculate);

private:
    std::string command_;
    std::vector<BatchInput> inputs_;
    std::vector<std::string> names_; // the column names of the inputs (option, '_' for '-')
    std::vector<std::string> results_;
};

} // namespace quorvant::cli
