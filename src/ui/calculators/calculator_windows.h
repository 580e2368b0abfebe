#pragma once

#include "calculators/buf_accelerated_pmt.h"
#include "calculators/buf_balloon_pmt.h"
#include "calculators/buf_interest.h"
#include "calculators/buf_loan.h"
#include "calculators/buf_remaining_balance.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The calculator windows that are their description and buffer.
using TcalcLoan = TDescribedCalcForm<TbufLoan>;
using TcalcAccPmt = TDescribedCalcForm<TbufAcceleratedPmt>;
using TcalcBallPmt = TDescribedCalcForm<TbufBalloonPmt>;
using TcalcRemBal = TDescribedCalcForm<TbufRemainingBalance>;
using TcalcInterest = TDescribedCalcForm<TbufInterest>;

} // namespace quorvant
