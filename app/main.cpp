// quorvant: the desktop program.
#include "amortization/amort_simple_window.h"
#include "calculators/loan_window.h"
#include "shell/error_box.h"
#include "shell/launcher.h"
#include "shell/locale_setup.h"
#include "shell/main_form.h"
#include "storage/settings_store.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTabWidget>
#include <QTimer>

#include <iostream>

namespace {

// Errors that escape a command reach this one handler, as the error box.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            quorvant::showErrorBox(activeWindow(), QString::fromStdString(e.what()));
        }
        return false;
    }
};

// Saves a picture of a window once it has been laid out and painted.
void screenshot(QWidget* window, const QString& file) {
    QTimer::singleShot(400, window, [window, file] {
        const bool ok = window->grab().save(file);
        std::cerr << (ok ? "saved " : "could not save ") << file.toStdString() << "\n";
        QApplication::exit(ok ? 0 : 1);
    });
}

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Quorvant, for Easy Loan Analysis");
    QApplication::setOrganizationName("Tallowbrook Software");
    QApplication::setApplicationVersion("2.5A");

    QCommandLineParser parser;
    parser.setApplicationDescription("Quorvant, for Easy Loan Analysis");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption shot("screenshot", "Save a picture of the window to FILE and exit.", "FILE");
    QCommandLineOption open("open", "Open a calculator at start (loan, amortization).", "KIND");
    QCommandLineOption demo("demo", "With --open: enter a sample loan and calculate it.");
    QCommandLineOption options("options", "With --open: show the calculator's Options page.");
    QCommandLineOption chart("chart", "With --open amortization: show the Chart page.");
    parser.addOptions({shot, open, demo, options, chart});
    parser.process(app);

    quorvant::applyUserLocale();
    try {
        quorvant::OpenProgramSettings();
    } catch (const std::exception& e) {
        quorvant::showErrorBox(nullptr, QString::fromStdString(e.what()));
        return 1;
    }
    if (parser.isSet(shot))
        qputenv("QUORVANT_NO_TIPS", "1");

    int result = 0;
    {
        quorvant::TfrmMain mainForm(quorvant::ProgramSettings());
        mainForm.start();
        QWidget* target = mainForm.launcher();
        if (parser.isSet(open)) {
            const QString kind = parser.value(open).toLower();
            if (kind == "loan") {
                auto* window = mainForm.launcher()->OpenCalculator("Loan Calculator");
                if (window && parser.isSet(demo)) {
                    auto* loan = static_cast<quorvant::TcalcLoan*>(window);
                    auto& r = loan->loanBuffer().Record;
                    r.PV = 10000;
                    r.NumPmts = 360;
                    r.Rate = 6;
                    r.Pmt = 0;
                    loan->RecordToControls();
                    loan->btnCalcClick();
                }
                if (window && parser.isSet(options))
                    window->pageControl()->setCurrentIndex(1);
                target = window ? window : target;
            } else if (kind == "amortization") {
                auto* window =
                    mainForm.launcher()->OpenCalculator(quorvant::TbufSimpleAmort::KindCaption);
                auto* amort = static_cast<quorvant::TcalcAmortSimple*>(window);
                if (amort && parser.isSet(demo)) {
                    // 100,000.00 over 30 years of monthly payments at 6 %
                    auto& r = amort->amortBuffer().Record;
                    r.PV = 100000;
                    r.NumPmts = 360;
                    r.Rate = 6;
                    r.OrgDate = quorvant::DMYtoDate(15, 1, 2026);
                    r.FirstPmtDate = quorvant::DMYtoDate(1, 3, 2026);
                    r.PYR.index = 5;
                    r.CmpPYR.index = 6;
                    amort->RecordToControls();
                    amort->btnCalcClick();
                }
                if (amort && parser.isSet(chart))
                    amort->showChartPage();
                if (window && parser.isSet(options))
                    window->pageControl()->setCurrentIndex(1);
                target = window ? window : target;
            } else {
                std::cerr << "quorvant: unknown calculator '" << kind.toStdString() << "'\n";
            }
        }
        if (parser.isSet(shot))
            screenshot(target, parser.value(shot));
        result = app.exec();
    }
    quorvant::CloseProgramSettings();
    return result;
}
