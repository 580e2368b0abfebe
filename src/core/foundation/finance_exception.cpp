#include "core/foundation/finance_exception.h"

namespace quorvant {

std::string FinanceMessages::message(int code) {
    switch (code) {
    case 401:
        return "Rounding Error.";
    case 402:
        return "";
    case 403:
        return "";
    case 404:
        return "'Term' can't be zero.\n\r\n\r'Total Periods' can't be zero.";
    case 405:
        return "PV or Amount can't be zero.";
    case 406:
        return "Future Value (FV) can't be zero.";
    case 407:
        return "Rate can't be zero.";
    case 408:
        return "Cash flows can't all be zero.";
    case 409:
        return "Too many unknowns. Enter only one Zero value.";
    case 410:
        return "Sorry, can't derive IRR.";
    case 411:
        return "Ending date is earlier than starting date.";
    case 412:
        return "Data file was created with an unsupported version.\r\rOr unrecognized file type.";
    case 413:
        return "The above 'Guess' is not close enough.\r\rEither enter a different 'Guess' or "
               "\renter zero as a 'Guess' so Quorvant\rcan provide the guess.";
    case 414:
        return "Invalid period. Out of range error.\r\rRequested period does not exist.";
    case 415:
        return "Yield calculation out of range.\r";
    case 416:
        return "Yield can't be zero.\r";
    case 417:
        return "Discount rate can't be zero.\r";
    case 418:
        return "No unknowns. Enter a Zero for unknown value.";
    case 419:
        return "Dates out of sequence.";
    case 420:
        return "Illegal zero value or too many zero values entered.\r\rCurrent Price and "
               "Yield-to-Maturity (or Discount Rate) can't both be zero.\r\rAlso, make sure "
               "Coupon Rate, Annual Rate, Call Price and/or Redemption Value aren't zero.";
    case 421:
        return "T-bill term cannot exceed one year.";
    default:
        return "Unknown schedule error.";
    }
}

} // namespace quorvant
