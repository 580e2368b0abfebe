#pragma once

#include "calculators/buf_balloon_pmt.h"
#include "ui/framework/calc_form.h"

namespace quorvant {

// The Balloon Payment calculator window.
class TcalcBallPmt : public TCalcForm {
    Q_OBJECT
public:
    explicit TcalcBallPmt(QWidget* parent = nullptr);

    TbufBalloonPmt& ballPmtBuffer() const { return static_cast<TbufBalloonPmt&>(buffer()); }
};

} // namespace quorvant
