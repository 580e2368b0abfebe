#include "cli/calculator_commands.h"

#include "calculators/buf_accelerated_pmt.h"
#include "calculators/buf_balloon_pmt.h"
#include "calculators/buf_interest.h"
#include "calculators/buf_loan.h"
#include "calculators/buf_remaining_balance.h"
#include "cli/calculator_command.h"

namespace quorvant::cli {

int runLoan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CalculatorCommand<TbufLoan>::run(args, out, err);
}

int runAccelerated(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CalculatorCommand<TbufAcceleratedPmt>::run(args, out, err);
}

int runBalloon(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CalculatorCommand<TbufBalloonPmt>::run(args, out, err);
}

int runRemaining(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CalculatorCommand<TbufRemainingBalance>::run(args, out, err);
}

int runInterest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return CalculatorCommand<TbufInterest>::run(args, out, err);
}

} // namespace quorvant::cli
