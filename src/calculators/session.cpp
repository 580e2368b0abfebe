#include "calculators/session.h"

#include "storage/settings_store.h"

#include <stdexcept>
#include <utility>

namespace quorvant {

TSession::TSession(TStRegIniEx& settings, TNumberFormat format, TMasks masks)
    : settings_(&settings), format_(std::move(format)), masks_(std::move(masks)) {}

TStRegIniEx& TSession::Settings() const {
    if (!settings_)
        throw std::logic_error("this session has no settings store");
    return *settings_;
}

TAccountRecord& TSession::Account() {
    if (!accountFilled_ && settings_) {
        account_ = AccountRecordFromDefaults(*settings_);
        accountFilled_ = true;
    }
    return account_;
}

void TSession::SetConventions(TNumberFormat format, TMasks masks) {
    format_ = std::move(format);
    masks_ = std::move(masks);
}

} // namespace quorvant
