#include "cli/loan_command.h"

#include "calculators/buf_loan.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

namespace quorvant::cli {

namespace {

constexpr std::string_view solvedNames[] = {"", "amount", "periods", "rate", "payment"};

// One loan as typed: the record's inputs.
struct LoanInputs {
    double amount = 0;
    long periods = 0;
    double rate = 0;
    double payment = 0;
    int paymentPeriod = 5;
    int compounding = 6;
    int timing = 0;
    int method = 0;
};

void fillRecord(TbufLoan& buffer, const LoanInputs& in) {
    auto& r = buffer.Record;
    r.PV = in.amount;
    r.NumPmts = static_cast<std::int16_t>(in.periods);
    r.Rate = static_cast<float>(in.rate);
    r.Pmt = in.payment;
    r.PYR.index = in.paymentPeriod;
    r.CmpPYR.index = in.compounding;
    r.PmtMthd.index = in.timing;
    r.AmortMthd.index = in.method;
}

std::string resultJson(TbufLoan& buffer) {
    const auto& r = buffer.Record;
    JsonObject o;
    o.number("amount", r.PV)
        .integer("periods", r.NumPmts)
        .number("rate", r.Rate)
        .number("payment", r.Pmt)
        .number("total_interest", r.Interest)
        .string("solved_for", solvedNames[buffer.Unknown()])
        .string("payment_period", r.PYR.text())
        .string("compounding", r.CmpPYR.text())
        .string("timing", r.PmtMthd.text())
        .string("method", r.AmortMthd.text());
    return o.str();
}

std::string oneLine(std::string message) {
    for (auto& c : message)
        if (c == '\r' || c == '\n')
            c = ' ';
    return message;
}

const std::array<std::string, 8> batchColumns{"amount",         "periods",     "rate",   "payment",
                                              "payment_period", "compounding", "timing", "method"};

// A value from the input as an error message shows it: at most 200 characters.
std::string echo(std::string_view text) {
    constexpr std::size_t shown = 200;
    return text.size() <= shown ? std::string(text) : std::string(text.substr(0, shown)) + "...";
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

// The list index of a caption column; a column mostly repeats its value, so
// the last text and its index are kept.
struct CaptionColumn {
    std::string text;
    int index = -1;
};

// Reads one batch case into `in`; raises UsageError for a value that cannot be used.
void parseCase(const std::vector<std::string_view>& fields, const std::array<int, 8>& at,
               std::array<CaptionColumn, 4>& captions, LoanInputs& in) {
    auto field = [&](int column) -> std::string_view {
        const int i = at[static_cast<std::size_t>(column)];
        return i >= 0 && i < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(i)]
                                                             : std::string_view();
    };
    auto number = [&](int column) {
        const std::string_view t = field(column);
        if (t.empty())
            return 0.0;
        auto v = batchNumber(t);
        if (!v || *v < 0)
            throw UsageError(batchColumns[static_cast<std::size_t>(column)] + ": '" + echo(t) +
                             "' is not a non-negative number");
        return *v;
    };
    auto caption = [&](int column, CaptionList list, int fallback) {
        const std::string_view t = field(column);
        if (t.empty())
            return fallback;
        CaptionColumn& memo = captions[static_cast<std::size_t>(column - 4)];
        if (memo.index >= 0 && t == memo.text)
            return memo.index;
        const int index = findCaption(list, t);
        if (index < 0)
            return parseCaption(batchColumns[static_cast<std::size_t>(column)], echo(t), list);
        memo.text.assign(t);
        memo.index = index;
        return index;
    };
    in.amount = number(0);
    const double periods = number(1);
    if (periods != static_cast<long>(periods) || periods > TequLoan::MaxTerm)
        throw UsageError("periods: '" + echo(field(1)) + "' is not a whole number up to 32767");
    in.periods = static_cast<long>(periods);
    in.rate = number(2);
    in.payment = number(3);
    in.paymentPeriod = caption(4, PaymentPeriodCaptions, 5);
    in.compounding = caption(5, CompoundingCaptions, 6);
    in.timing = caption(6, PaymentMethodCaptions, 0);
    in.method = caption(7, AmortizingMethodCaptions, 0);
}

void appendRowError(std::string& out, std::string_view message) {
    out.append(10, ',');
    std::string flat(message);
    appendCsvField(out, oneLine(flat));
    out += '\n';
}

// Streams one result line per case. One buffer serves every case, each as a
// new loan, and the output goes through one block written as it fills.
int runBatch(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "quorvant-cli loan: cannot open '" << path << "'\n";
        return exitUsage;
    }
    CsvReader reader(file);
    std::vector<std::string_view> fields;
    switch (reader.next(fields)) {
    case CsvReader::Status::Record:
        break;
    case CsvReader::Status::End:
        err << "quorvant-cli loan: '" << path << "' is empty\n";
        return exitUsage;
    default:
        err << "quorvant-cli loan: the header of '" << path << "' is not a CSV header line\n";
        return exitUsage;
    }
    const std::size_t columns = fields.size();
    std::array<int, 8> at;
    at.fill(-1);
    for (std::size_t i = 0; i < columns; ++i) {
        bool known = false;
        for (std::size_t c = 0; c < batchColumns.size(); ++c)
            if (fields[i] == batchColumns[c]) {
                at[c] = static_cast<int>(i);
                known = true;
            }
        if (!known) {
            err << "quorvant-cli loan: unknown column '" << echo(fields[i]) << "' in '" << path
                << "'\n";
            return exitUsage;
        }
    }
    std::string block = "amount,periods,rate,payment,total_interest,solved_for,payment_period,"
                        "compounding,timing,method,error\n";
    constexpr std::size_t blockSize = 1 << 16;
    // how far past its limit a record that is too long is followed to its end
    constexpr std::size_t skipBound = 16 << 20;
    block.reserve(blockSize + 1024);
    TbufLoan buffer;
    LoanInputs inputs;
    std::array<CaptionColumn, 4> captions;
    // the list captions as output fields, made once: the item lists never change
    const auto& r = buffer.Record;
    const std::array<const TChoice*, 4> choices{&r.PYR, &r.CmpPYR, &r.PmtMthd, &r.AmortMthd};
    std::array<std::vector<std::string>, 4> choiceFields;
    // a result line is made in `line`, long enough for the longest one, and
    // goes to the block in one piece
    std::size_t room = 5 * (jsonNumberRoom + 1) + 16;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        std::size_t longest = 0;
        for (const auto& item : choices[i]->items) {
            choiceFields[i].push_back(',' + csvField(item));
            longest = std::max(longest, choiceFields[i].back().size());
        }
        room += longest;
    }
    std::string line(room, '\0');
    for (;;) {
        const CsvReader::Status status = reader.next(fields);
        if (status == CsvReader::Status::End)
            break;
        if (status == CsvReader::Status::TooLong) {
            appendRowError(block, "line " + std::to_string(reader.recordLine()) +
                                      ": the record is longer than " +
                                      std::to_string(reader.maxRecordBytes()) + " bytes");
            if (!reader.skipRecord(skipBound)) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                err << "quorvant-cli loan: line " << reader.recordLine() << " of '" << path
                    << "' does not end within " << skipBound / (1024 * 1024)
                    << " MB; the rest of the file is not read\n";
                return exitCalcError;
            }
        } else if (status == CsvReader::Status::OpenQuote) {
            appendRowError(block, "line " + std::to_string(reader.quoteLine()) +
                                      ": a quote opened here is never closed");
        } else if (fields.size() == 1 && fields[0].empty()) {
            continue;
        } else if (fields.size() > columns) {
            appendRowError(block, "line " + std::to_string(reader.recordLine()) + ": " +
                                      std::to_string(fields.size()) +
                                      " fields where the header has " + std::to_string(columns));
        } else {
            try {
                parseCase(fields, at, captions, inputs);
                buffer.ForgetUnknown();
                fillRecord(buffer, inputs);
                buffer.Calculate();
                char* put = line.data();
                put = writeJsonNumber(put, r.PV);
                *put++ = ',';
                put = std::to_chars(put, put + 8, r.NumPmts).ptr;
                *put++ = ',';
                put = writeJsonNumber(put, r.Rate);
                *put++ = ',';
                put = writeJsonNumber(put, r.Pmt);
                *put++ = ',';
                put = writeJsonNumber(put, r.Interest);
                *put++ = ',';
                const std::string_view solved = solvedNames[buffer.Unknown()];
                put = std::copy(solved.begin(), solved.end(), put);
                for (std::size_t i = 0; i < choices.size(); ++i) {
                    const std::string& item =
                        choiceFields[i][static_cast<std::size_t>(choices[i]->index)];
                    put = std::copy(item.begin(), item.end(), put);
                }
                *put++ = ',';
                *put++ = '\n';
                block.append(line.data(), put);
            } catch (const std::exception& e) {
                appendRowError(block, e.what());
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

} // namespace

int runLoan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "periods", "rate", "payment", "payment-period", "compounding",
                      "timing", "method", "batch", "pdf"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli loan --amount X --periods N --rate R --payment P\n"
                   "         [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--method Normal] [--json] [--pdf FILE]\n"
                   "       quorvant-cli loan --batch FILE.csv\n"
                   "Leave the unknown at 0. Values of the lists are their captions.\n";
            return exitOk;
        }
        if (auto batch = opts.text("batch"))
            return runBatch(*batch, out, err);

        LoanInputs in;
        in.amount = amountOption(opts, "amount");
        in.periods = opts.integer("periods", 0, TequLoan::MaxTerm);
        in.rate = rateOption(opts, "rate");
        in.payment = amountOption(opts, "payment");
        in.paymentPeriod = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        in.compounding = opts.caption("compounding", CompoundingCaptions, 6);
        in.timing = opts.caption("timing", PaymentMethodCaptions, 0);
        in.method = opts.caption("method", AmortizingMethodCaptions, 0);

        TbufLoan buffer;
        buffer.SetTitle(TbufLoan::KindCaption);
        fillRecord(buffer, in);
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (!writeReportPdf("loan", opts, buffer, err))
            return exitCalcError;
        if (json)
            out << resultJson(buffer) << "\n";
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("loan", e, json, out, err);
    }
}

} // namespace quorvant::cli
