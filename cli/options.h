#pragma once

#include "core/foundation/loan_codes.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorvant::cli {

// A command line that cannot be used as given; exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--name value" options and "--flag" switches of one command.
class Options {
public:
    // `valued` names the options that take a value, `flags` the switches,
    // `repeatable` the options that may be given more than once.
    Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
            const std::set<std::string>& flags, const std::set<std::string>& repeatable = {});

    bool flag(const std::string& name) const { return flags_.count(name) != 0; }
    std::optional<std::string> text(const std::string& name) const;

    // A non-negative decimal number; `fallback` when the option is absent.
    double number(const std::string& name, double fallback = 0) const;
    // A whole number within [low, high].
    long integer(const std::string& name, long low, long high, long fallback = 0) const;
    // The index of a caption in `captions`, ignoring case.
    int caption(const std::string& name, CaptionList captions, int fallback) const;
    // A value of a code table, given by its caption.
    template <codes::Coded E> E code(const std::string& name, E fallback) const {
        return codes::fromListIndex<E>(
            caption(name, codes::captions<E>(), codes::listIndex(fallback)));
    }

    // The repeatable options given, name and value, in command-line order.
    const std::vector<std::pair<std::string, std::string>>& repeated() const { return repeated_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> repeated_;
    std::set<std::string> flags_;
};

// Parses a number written with a point, in any locale; nullopt when it is not one.
std::optional<double> parseNumber(const std::string& text);
// The index of `text` in `captions` (ignoring case); raises UsageError naming `what`.
int parseCaption(const std::string& what, const std::string& text, CaptionList captions);

} // namespace quorvant::cli
