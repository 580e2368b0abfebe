#include "printing/printer_choice.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace quorvant {

int matchPrinter(const std::vector<TPrinterEntry>& printers, const std::string& name,
                 bool exactOnly) {
    const bool withPort = name.find(" on ") != std::string::npos;
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const auto& p = printers[i];
        if (name == p.name || (withPort && name == p.name + " on " + p.port))
            return static_cast<int>(i);
    }
    if (exactOnly || name.empty())
        return -1;
    const QString wanted = QString::fromStdString(name);
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const auto& p = printers[i];
        const QString full = QString::fromStdString(p.name + " on " + p.port);
        if (full.contains(wanted, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<TPrinterEntry> installedPrinters() {
    std::vector<TPrinterEntry> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        list.push_back({info.printerName().toStdString(), info.location().toStdString()});
    return list;
}

std::string defaultPrinterName() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

bool selectPrinter(QPrinter& printer, const std::string& name, bool exactOnly) {
    const auto printers = installedPrinters();
    if (printers.empty())
        return false;
    const int i = matchPrinter(printers, name, exactOnly);
    const std::string chosen =
        i >= 0 ? printers[static_cast<std::size_t>(i)].name : defaultPrinterName();
    if (!chosen.empty())
        printer.setPrinterName(QString::fromStdString(chosen));
    return true;
}

} // namespace quorvant
