#pragma once

#include "calculators/calc_buffer.h"

#include <any>

namespace quorvant {

// A buffer's two records and what every buffer does with them the same
// way: keep and restore the record around a failed calculation, the Options
// page's start choice, and the window of the kind that calculated last,
// whose inputs a new window of the kind starts from.
template <class R, class D> class TRecordBuffer : public TCalcBuffer {
public:
    explicit TRecordBuffer(TSession* session) : TCalcBuffer(session) {}
    TRecordBuffer(const TRecordBuffer&) = default;
    TRecordBuffer& operator=(const TRecordBuffer&) = default;
    ~TRecordBuffer() override { ReleaseLatestOfKind(); }

    R Record;
    D DefaultsRecord;

    std::any KeepRecord() const override { return Record; }
    void RestoreRecord(const std::any& kept) override { Record = std::any_cast<const R&>(kept); }

    TStartChoice& StartChoice() override { return DefaultsRecord.Start; }

    bool HasLatestOfKind() const override { return latest() != nullptr; }
    void CopyInputsFromLatest() override {
        if (const R* latest = this->latest(); latest && latest != &Record)
            CopyInputsFrom(*latest);
    }
    void BecomeLatestOfKind() override { Session().template SetLatestOfKind<R>(&Record); }
    void ReleaseLatestOfKind() override {
        if (latest() == &Record)
            Session().template SetLatestOfKind<R>(nullptr);
    }

protected:
    // Takes the inputs of the record of the kind that calculated last.
    virtual void CopyInputsFrom(const R& latest) = 0;

private:
    // the record of the window of this kind that calculated last in the session
    const R* latest() const { return Session().template LatestOfKind<R>(); }
};

} // namespace quorvant
