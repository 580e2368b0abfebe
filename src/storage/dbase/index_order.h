#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvant::dbase {

using RecNo = std::uint32_t;

// One index tag of a table: its name and key expression. The engine knows
// two key forms, a field ("LOANNO") and the upper case of a field
// ("UPPER(ACCOUNTNO)"); expressions are fixed by the program, never built
// from what a user typed.
struct TagDef {
    std::string name;
    std::string expression;

    bool operator==(const TagDef&) const = default;
};

// A parsed key expression: the field it reads and whether it is upper-cased.
struct KeyExpression {
    std::string field;
    bool upper = false;
};
std::optional<KeyExpression> parseKeyExpression(std::string_view expression);

// An index order kept in memory: the records sorted by key, equal keys in
// record order. Keys are the field's text without blanks around it, so that
// "1" and "12" are different keys and a comparison is always exact.
class IndexOrder {
public:
    using Entry = std::pair<std::string, RecNo>;
    using Entries = std::set<Entry>;

    IndexOrder(TagDef tag, std::size_t fieldIndex, bool upper);

    const TagDef& tag() const { return tag_; }
    std::size_t fieldIndex() const { return fieldIndex_; }

    // The key of a field's stored bytes (Windows-1252), or of a search text.
    std::string keyOf(std::string_view fieldBytes) const;

    void insert(std::string key, RecNo record) { entries_.emplace(std::move(key), record); }
    void erase(const std::string& key, RecNo record) { entries_.erase({key, record}); }
    void clear() { entries_.clear(); }
    // Replaces the entries by these (in any order).
    void assign(std::vector<Entry> entries);
    // The number `renumber` gives a record that is gone.
    static constexpr RecNo removed = static_cast<RecNo>(-1);
    // Gives every record the number renumbered[record] and drops the records
    // numbered `removed`. The new numbers must keep the records' order, as a
    // pack does.
    void renumber(const std::vector<RecNo>& renumbered);

    const Entries& entries() const { return entries_; }
    // The first entry whose key is not less than `key`.
    Entries::const_iterator lowerBound(const std::string& key) const {
        return entries_.lower_bound({key, 0});
    }
    Entries::const_iterator find(const std::string& key, RecNo record) const {
        return entries_.find({key, record});
    }

private:
    TagDef tag_;
    std::size_t fieldIndex_;
    bool upper_;
    Entries entries_;
};

} // namespace quorvant::dbase
