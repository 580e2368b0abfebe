#pragma once

#include "calculators/buf_balloon_pmt.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The Balloon Payment calculator window.
class TcalcBallPmt : public TDescribedCalcForm<TbufBalloonPmt> {
    Q_OBJECT
public:
    explicit TcalcBallPmt(QWidget* parent = nullptr);

    TbufBalloonPmt& ballPmtBuffer() const { return typedBuffer(); }
};

} // namespace quorvant
