#pragma once

#include "core/foundation/masks.h"
#include "core/foundation/text_forms.h"
#include "storage/account_record.h"

#include <map>
#include <string>
#include <typeindex>
#include <utility>

namespace quorvant {

class TStRegIniEx;

// What the windows of one run of the program, or one command, share: the
// settings store, the money and date conventions of texts, and which window
// of each kind calculated last. The launcher owns the program's session and
// hands it to every window it opens, and each window to its buffer; a
// command owns its own. A buffer made without one gets a session of its own
// with no settings store and United States conventions.
class TSession {
public:
    TSession() = default;
    explicit TSession(TStRegIniEx& settings, TNumberFormat format = TNumberFormat::us(),
                      TMasks masks = TMasks());
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    bool HasSettings() const { return settings_ != nullptr; }
    // Whether the launcher may show the tip of the day when it starts (the
    // user's setting decides); off for pictures taken unattended and tests.
    bool TipsAllowed() const { return tipsAllowed_; }
    void SetTipsAllowed(bool allowed) { tipsAllowed_ = allowed; }
    // The folder of the file last saved or opened from any window, where the
    // next file dialog starts; empty before the first.
    const std::string& LastFolder() const { return lastFolder_; }
    void SetLastFolder(std::string folder) { lastFolder_ = std::move(folder); }
    // The settings store; std::logic_error when the session has none.
    TStRegIniEx& Settings() const;

    const TNumberFormat& Format() const { return format_; }
    const TMasks& Masks() const { return masks_; }
    void SetConventions(TNumberFormat format, TMasks masks);

    // The account the schedules of the session are for: filled from the
    // account defaults of the settings the first time it is used (empty
    // without a settings store).
    TAccountRecord& Account();

    // The record of the window of kind R that calculated last (null: none yet).
    template <class R> const R* LatestOfKind() const {
        const auto at = latest_.find(std::type_index(typeid(R)));
        return at == latest_.end() ? nullptr : static_cast<const R*>(at->second);
    }
    template <class R> void SetLatestOfKind(const R* record) {
        latest_[std::type_index(typeid(R))] = record;
    }

private:
    TStRegIniEx* settings_ = nullptr;
    TNumberFormat format_;
    TMasks masks_;
    std::map<std::type_index, const void*> latest_;
    TAccountRecord account_;
    bool accountFilled_ = false;
    bool tipsAllowed_ = true;
    std::string lastFolder_;
};

} // namespace quorvant
