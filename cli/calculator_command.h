#pragma once

#include "calculators/date_picture.h"
#include "calculators/field_description.h"
#include "cli/batch_runner.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/dates.h"
#include "core/foundation/errors.h"
#include "core/foundation/text_forms.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvant::cli {

// The dates of the command line and of batch files: YYYY-MM-DD.
inline constexpr const char* isoPicture = "yyyy-mm-dd";

// One command over one calculator's description: its options, help, JSON,
// text and --batch all come from the fields, so that a calculator's command
// is its description and its buffer.
template <class B> class CalculatorCommand {
public:
    using R = typename B::Record_t;
    using Field = TFieldDef<R>;

    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
        const auto& d = B::Fields();
        const bool json = wantsJson(args);
        try {
            Options opts(args, valuedOptions(), {"json", "help"});
            if (opts.flag("help")) {
                out << help();
                return exitOk;
            }
            if (auto batch = opts.text("batch"))
                return runBatch(*batch, out, err);
            TSession session; // the command's: no settings, US conventions
            B buffer(&session);
            buffer.SetTitle(d.kindCaption);
            fromOptions(buffer, opts);
            try {
                buffer.Calculate();
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
            if (!writeReportPdf(d.command, opts, buffer, err))
                return exitCalcError;
            out << (json ? resultJson(buffer) + "\n" : buffer.ClipboardText());
            return exitOk;
        } catch (const UsageError& e) {
            return reportUsageError(d.command, e, json, out, err);
        }
    }

    // The usage text: each input's option with what it takes.
    static std::string help() {
        const auto& d = B::Fields();
        const std::string lead = std::string("usage: quorvant-cli ") + d.command;
        std::string text = lead;
        std::size_t column = text.size();
        auto add = [&](const std::string& part) {
            if (column + 1 + part.size() > 78) {
                text += "\n        ";
                column = 8;
            }
            text += " " + part;
            column += 1 + part.size();
        };
        for (const Field& f : d.fields) {
            if (!f.option)
                continue;
            const std::string name = std::string("--") + f.option;
            if (f.kind == FieldKind::List)
                add("[" + name + " " +
                    std::string(listCaptions<R>(f.value)[static_cast<std::size_t>(f.listDefault)]) +
                    "]");
            else if (f.kind == FieldKind::Date || f.kind == FieldKind::Days)
                add("[" + name + " " + valueName(f.kind) + "]");
            else
                add(name + " " + valueName(f.kind));
        }
        add("[--json]");
        add("[--pdf FILE]");
        text += "\n       quorvant-cli " + std::string(d.command) + " --batch FILE.csv\n";
        if (d.solvedRank > 0)
            text += "Leave the unknown at 0. ";
        if (hasTerm())
            text += "Give the term as --days N (from --start, today unless given) or as\n"
                    "--start DATE --end DATE; dates are YYYY-MM-DD. ";
        text += "Values of the lists are their captions.\n"
                "A batch file is CSV with a header line of option names (without the dashes,\n"
                "in any order; a missing column takes the option's default) and gives one\n"
                "result line per case.\n";
        return text;
    }

    // The result as one JSON object, its members in the order the
    // description gives them.
    static std::string resultJson(const B& buffer) { return resultObject(buffer).str(); }
    static JsonObject resultObject(const B& buffer) {
        JsonObject o;
        for (const Column& c : columns())
            if (c.field)
                jsonMember(o, buffer.Record, *c.field);
            else
                o.string("solved_for", solvedName(buffer));
        return o;
    }

    // The long options of the inputs.
    static std::set<std::string> inputOptions() {
        std::set<std::string> names;
        for (const Field& f : B::Fields().fields)
            if (f.option)
                names.insert(f.option);
        return names;
    }

    // An input's line of a help that lists the options one a line: the
    // option, what it takes and, in a column, its help.
    static std::string optionHelpLine(const Field& f) {
        std::string line = "  --";
        line += f.option;
        line += ' ';
        line += valueName(f.kind);
        if (f.optionHelp) {
            line = padRight(line, 31);
            line += f.optionHelp;
        }
        return line + "\n";
    }

    // The record's inputs from the command line, each with its option's
    // default when it is not given.
    static void fromOptions(B& buffer, const Options& opts) {
        setInputs(buffer, OptionReader{opts});
        if (hasTerm()) {
            const Field& days = *linked(TermLink::Days);
            const auto start = opts.text(linked(TermLink::Start)->option);
            const auto end = opts.text(linked(TermLink::End)->option);
            applyTerm(
                buffer, opts.text(days.option).has_value(),
                [&] {
                    return static_cast<std::int32_t>(opts.integer(days.option, -MaxDate, MaxDate));
                },
                start ? std::optional<std::string_view>(*start) : std::nullopt,
                end ? std::optional<std::string_view>(*end) : std::nullopt, "--");
        }
        checkInputs(buffer);
    }

    // Each case is a new calculation: a buffer that can forget what it
    // solved last serves every case, any other is made anew for each.
    static int runBatch(const std::string& path, std::ostream& out, std::ostream& err) {
        const auto& d = B::Fields();
        std::vector<BatchInput> inputs;
        for (const Field& f : d.fields)
            if (f.option)
                inputs.push_back(batchInput(f));
        const std::vector<Column> cols = columns();
        std::vector<std::string> header;
        for (const Column& c : cols)
            header.push_back(c.field ? c.field->json : "solved_for");
        BatchRunner runner(d.command, inputs, header);
        TSession session;
        B shared(&session);
        return runner.run(path, out, err, [&](const BatchRow& row, BatchLine& line) {
            if constexpr (requires { shared.ForgetUnknown(); }) {
                shared.ForgetUnknown();
                fromRow(shared, row);
                shared.Calculate();
                toLine(shared, cols, line);
            } else {
                B buffer(&session);
                fromRow(buffer, row);
                buffer.Calculate();
                toLine(buffer, cols, line);
            }
        });
    }

private:
    // A result column: a field, or the name of the field solved for (field nullptr).
    struct Column {
        int rank;
        const Field* field;
    };

    static std::vector<Column> columns() {
        const auto& d = B::Fields();
        std::vector<Column> all;
        for (const Field& f : d.fields)
            if (f.json)
                all.push_back({f.jsonRank, &f});
        if (d.solvedRank > 0)
            all.push_back({d.solvedRank, nullptr});
        std::stable_sort(all.begin(), all.end(),
                         [](const Column& a, const Column& b) { return a.rank < b.rank; });
        return all;
    }

    static std::string_view solvedName(const B& buffer) {
        const int solved = buffer.SolvedField();
        for (const Field& f : B::Fields().fields)
            if (solved != 0 && f.solvedAs == solved && f.json)
                return f.json;
        return "";
    }

    static void jsonMember(JsonObject& o, const R& r, const Field& f) {
        std::visit(
            [&](auto member) {
                const auto& v = r.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (codes::Coded<T>)
                    o.string(f.json, codes::text(v));
                else if constexpr (std::is_same_v<T, std::string>)
                    o.string(f.json, v);
                else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                    o.number(f.json, v);
                else if (f.kind == FieldKind::Date)
                    o.string(f.json, dateToText(v, isoPicture));
                else
                    o.integer(f.json, v);
            },
            f.value);
    }

    // What an option of the kind takes, as the help names it, by FieldKind:
    // Money, Rate, Count, List, Result, Date, Days, Text.
    static const char* valueName(FieldKind kind) {
        static constexpr const char* names[] = {"X", "R", "N", "LIST", "X", "DATE", "N", "TEXT"};
        static_assert(std::size(names) == static_cast<std::size_t>(FieldKind::Text) + 1);
        return names[static_cast<std::size_t>(kind)];
    }

    static std::set<std::string> valuedOptions() {
        std::set<std::string> names = inputOptions();
        names.insert({"batch", "pdf"});
        return names;
    }

    // A buffer that tells inputs beyond their fields before it calculates
    // has them refused as the command line's (or the case's) error.
    static void checkInputs(const B& buffer) {
        if constexpr (requires { buffer.InputError(); })
            if (const std::string why = buffer.InputError(); !why.empty())
                throw UsageError(why);
    }

    static bool hasTerm() {
        for (const Field& f : B::Fields().fields)
            if (f.link != TermLink::None)
                return true;
        return false;
    }

    static const Field* linked(TermLink link) {
        for (const Field& f : B::Fields().fields)
            if (f.link == link)
                return &f;
        return nullptr;
    }

    // A term given as days or as two dates (the buffer keeps the three
    // consistent): `days` reads the days when they are given; the start is
    // today unless given.
    template <class Days>
    static void applyTerm(B& buffer, bool hasDays, Days days, std::optional<std::string_view> start,
                          std::optional<std::string_view> end, const char* dash) {
        if constexpr (std::is_base_of_v<TDateTermLinks, B>) {
            R& r = buffer.Record;
            const Field& daysField = *linked(TermLink::Days);
            const Field& startField = *linked(TermLink::Start);
            const Field& endField = *linked(TermLink::End);
            if (hasDays && end)
                throw UsageError("give --days or --start and --end, not both");
            if (!hasDays && !(start && end))
                throw UsageError("the term is needed: --days N, or --start DATE --end DATE");
            auto date = [&](const Field& f, std::string_view text) {
                const Date parsed =
                    text.size() == 10 ? textToDate(std::string(text), isoPicture) : BadDate;
                if (parsed == BadDate)
                    throw UsageError(dash + std::string(f.option) + ": '" + std::string(text) +
                                     "' is not a date (YYYY-MM-DD)");
                return parsed;
            };
            r.*std::get<std::int32_t R::*>(startField.value) =
                start ? date(startField, *start) : CurrentDate();
            if (hasDays) {
                r.*std::get<std::int32_t R::*>(daysField.value) = days();
                if (buffer.SetEndFromDays() == BadDate)
                    throw UsageError(dash + std::string(daysField.option) +
                                     ": the end date lies beyond the calendar");
            } else {
                r.*std::get<std::int32_t R::*>(endField.value) = date(endField, *end);
                buffer.SetDaysFromDates();
            }
            buffer.RefreshDayNames();
        }
    }

    static std::int32_t dayCount(const Field& f, std::string_view text, const char* dash) {
        long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value < -MaxDate ||
            value > MaxDate)
            throw UsageError(dash + std::string(f.option) + ": '" + std::string(text) +
                             "' is not a whole number from " + std::to_string(-MaxDate) + " to " +
                             std::to_string(MaxDate));
        return static_cast<std::int32_t>(value);
    }

    // Sets the record's inputs, each read by its kind from `read` (the
    // command line, or one case of a batch file).
    template <class Reader> static void setInputs(B& buffer, const Reader& read) {
        R& r = buffer.Record;
        std::size_t k = 0;
        for (const Field& f : B::Fields().fields) {
            if (!f.option)
                continue;
            const std::size_t at = k++;
            if (f.link != TermLink::None)
                continue;
            std::visit(
                [&](auto member) {
                    auto& v = r.*member;
                    using T = std::remove_cvref_t<decltype(v)>;
                    if constexpr (codes::Coded<T>)
                        v = codes::fromListIndex<T>(read.list(f, at));
                    else if constexpr (std::is_same_v<T, double>)
                        v = read.money(f, at);
                    else if constexpr (std::is_same_v<T, float>)
                        v = read.rate(f, at);
                    else if constexpr (std::is_same_v<T, std::string>)
                        v = read.text(f, at).substr(0, f.maxLength > 0
                                                           ? static_cast<std::size_t>(f.maxLength)
                                                           : std::string::npos);
                    else
                        v = static_cast<T>(read.count(f, at));
                },
                f.value);
        }
    }

    // The command line's options; an option not given is its default.
    struct OptionReader {
        const Options& opts;
        int list(const Field& f, std::size_t) const {
            return opts.caption(f.option, listCaptions<R>(f.value), f.listDefault);
        }
        double money(const Field& f, std::size_t) const { return amountOption(opts, f.option); }
        float rate(const Field& f, std::size_t) const { return rateOption(opts, f.option); }
        std::string text(const Field& f, std::size_t) const {
            return opts.text(f.option).value_or(std::string());
        }
        long count(const Field& f, std::size_t) const {
            return opts.integer(f.option, 0, f.optionMax);
        }
    };

    // One case of a batch file, its inputs in the order of the options.
    struct RowReader {
        const BatchRow& row;
        int list(const Field&, std::size_t k) const { return row.listIndex(k); }
        double money(const Field&, std::size_t k) const { return row.number(k); }
        float rate(const Field&, std::size_t k) const { return static_cast<float>(row.number(k)); }
        std::string text(const Field&, std::size_t k) const { return std::string(row.text(k)); }
        long count(const Field&, std::size_t k) const { return row.count(k); }
    };

    // The index among the options of the field with `link`.
    static std::size_t optionIndex(TermLink link) {
        std::size_t k = 0;
        for (const Field& f : B::Fields().fields) {
            if (!f.option)
                continue;
            if (f.link == link)
                return k;
            ++k;
        }
        return k;
    }

    // Sets the record's inputs from one case of a batch file.
    static void fromRow(B& buffer, const BatchRow& row) {
        setInputs(buffer, RowReader{row});
        if (hasTerm()) {
            const std::size_t days = optionIndex(TermLink::Days);
            applyTerm(
                buffer, row.given(days).has_value(),
                [&] { return dayCount(*linked(TermLink::Days), *row.given(days), ""); },
                row.given(optionIndex(TermLink::Start)), row.given(optionIndex(TermLink::End)), "");
        }
        checkInputs(buffer);
    }

    // Appends the result columns of a calculated record to `line`.
    static void toLine(const B& buffer, const std::vector<Column>& cols, BatchLine& line) {
        const R& r = buffer.Record;
        for (const Column& c : cols) {
            if (!c.field) {
                line.text(solvedName(buffer));
                continue;
            }
            const Field& f = *c.field;
            std::visit(
                [&](auto member) {
                    const auto& v = r.*member;
                    using T = std::remove_cvref_t<decltype(v)>;
                    if constexpr (codes::Coded<T>)
                        line.text(codes::text(v));
                    else if constexpr (std::is_same_v<T, std::string>)
                        line.text(v);
                    else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                        line.number(v);
                    else if (f.kind == FieldKind::Date)
                        line.text(dateToText(v, isoPicture));
                    else
                        line.integer(v);
                },
                f.value);
        }
    }

    static BatchInput batchInput(const Field& f) {
        BatchInput in;
        in.option = f.option;
        switch (f.kind) {
        case FieldKind::List:
            in.kind = BatchInput::Kind::List;
            in.list = listCaptions<R>(f.value);
            in.listDefault = f.listDefault;
            break;
        case FieldKind::Count:
            in.kind = BatchInput::Kind::Count;
            in.countMax = f.optionMax;
            break;
        case FieldKind::Date:
        case FieldKind::Days:
        case FieldKind::Text:
            in.kind = BatchInput::Kind::Text;
            break;
        default:
            in.kind = BatchInput::Kind::Number;
        }
        return in;
    }
};

} // namespace quorvant::cli
