#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace quorvant {

// An installed printer as the choice rules see it.
struct TPrinterEntry {
    std::string name;
    std::string port;
};

// The index of the printer `name` chooses among `printers`, or -1: a printer
// matches exactly when the name equals its device name, or its device name,
// " on " and its port. Unless `exactOnly`, the first printer whose
// "<device> on <port>" contains the name, ignoring case, comes next.
int matchPrinter(const std::vector<TPrinterEntry>& printers, const std::string& name,
                 bool exactOnly);

// The installed printers.
std::vector<TPrinterEntry> installedPrinters();
// The system's current default printer's name ("" with none).
std::string defaultPrinterName();

// Points `printer` at the printer `name` chooses; with no match it stays on
// the system's default printer. Returns false when no printer is installed.
bool selectPrinter(QPrinter& printer, const std::string& name, bool exactOnly);

// The value of "Selected Printer" that names no installed printer.
inline constexpr const char* DefaultPrinterText = "Default Printer";

} // namespace quorvant
