#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// The commands of the calculators that are their description and buffer.
int runLoan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runAccelerated(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runBalloon(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runRemaining(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runInterest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvant::cli
