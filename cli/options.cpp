#include "cli/options.h"

#include <charconv>
#include <cmath>

namespace quorvant::cli {

Options::Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
                 const std::set<std::string>& flags, const std::set<std::string>& repeatable) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            throw UsageError("unexpected argument '" + arg + "'");
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (flags_.count(name) || values_.count(name))
            throw UsageError("option --" + name + " is given more than once");
        if (repeatable.count(name)) {
            if (!inlineValue && i + 1 >= args.size())
                throw UsageError("option --" + name + " needs a value");
            repeated_.emplace_back(name, inlineValue ? *inlineValue : args[++i]);
        } else if (flags.count(name)) {
            if (inlineValue)
                throw UsageError("option --" + name + " takes no value");
            flags_.insert(name);
        } else if (valued.count(name)) {
            if (inlineValue) {
                values_[name] = *inlineValue;
            } else {
                if (i + 1 >= args.size())
                    throw UsageError("option --" + name + " needs a value");
                values_[name] = args[++i];
            }
        } else {
            throw UsageError("unknown option '--" + name + "'");
        }
    }
}

std::optional<std::string> Options::text(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto res = std::from_chars(begin, end, value);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double Options::number(const std::string& name, double fallback) const {
    auto t = text(name);
    if (!t)
        return fallback;
    auto v = parseNumber(*t);
    if (!v)
        throw UsageError("--" + name + ": '" + *t + "' is not a number");
    if (*v < 0)
        throw UsageError("--" + name + ": the value must not be negative");
    return *v;
}

long Options::integer(const std::string& name, long low, long high, long fallback) const {
    auto t = text(name);
    if (!t)
        return fallback;
    long value = 0;
    auto res = std::from_chars(t->data(), t->data() + t->size(), value);
    if (res.ec != std::errc() || res.ptr != t->data() + t->size())
        throw UsageError("--" + name + ": '" + *t + "' is not a whole number");
    if (value < low || value > high)
        throw UsageError("--" + name + ": the value must lie between " + std::to_string(low) +
                         " and " + std::to_string(high));
    return value;
}

int parseCaption(const std::string& what, const std::string& text, CaptionList captions) {
    const int index = findCaption(captions, text);
    if (index < 0) {
        std::string known;
        for (auto c : captions)
            known += (known.empty() ? "" : ", ") + std::string("\"") + std::string(c) + "\"";
        throw UsageError(what + ": unknown value '" + text + "' (one of " + known + ")");
    }
    return index;
}

int Options::caption(const std::string& name, CaptionList captions, int fallback) const {
    auto t = text(name);
    if (!t)
        return fallback;
    return parseCaption("--" + name, *t, captions);
}

} // namespace quorvant::cli
