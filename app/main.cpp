// quorvant: the desktop program.
#include "core/foundation/version.h"
#include "storage/dbase/empty_database.h"
#include "storage/settings_store.h"
#include "ui/amortization/amort_db_window.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/amortization/changes_page.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/locale_setup.h"
#include "ui/framework/main_form.h"
#include "ui/framework/palettes.h"
#include "ui/framework/report_setup_dialog.h"
#include "ui/framework/screen_fit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QPrintPreviewDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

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

// Saves a picture of the Report Preview once it shows: the Report Setup
// before it is answered as Enter answers it (the preview), and the preview
// is given time to draw its pages.
void screenshotOfPreview(const QString& file) {
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, file] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* setup = dynamic_cast<quorvant::TReportSetupDialog*>(w)) {
                setup->accept();
                return;
            }
            if (qobject_cast<QPrintPreviewDialog*>(w)) {
                watch->stop();
                QTimer::singleShot(800, w, [w, file] {
                    const bool ok = w->grab().save(file);
                    std::cerr << (ok ? "saved " : "could not save ") << file.toStdString() << "\n";
                    QApplication::exit(ok ? 0 : 1);
                });
                return;
            }
        }
    });
    watch->start(100);
    // a preview that never comes (an error box instead) ends the run
    QTimer::singleShot(20000, qApp, [] {
        std::cerr << "quorvant: no Report Preview to save\n";
        QApplication::exit(1);
    });
}

// The saved schedules window in save mode over a demo database holding the
// demo schedule under one account of two.
QWidget* showSavedSchedulesDemo(quorvant::TcalcAmortSimple* amort,
                                const std::filesystem::path& folder) {
    using namespace quorvant;
    TbufSimpleAmort& buffer = amort->amortBuffer();
    buffer.FillScheduleRecord();
    if (!runCommand(amort, [&] {
            dbase::createEmptyDatabase(folder);
            ScheduleStore store(folder);
            std::string smith;
            for (const auto& [last, first] : {std::pair{"Baker", "Kim"}, {"Smith", "John"}}) {
                StoredAccount account;
                account.LASTNAME = last;
                account.FIRSTNAME = first;
                account.CITY = "Springfield";
                account.SSNUMBER = "123-45-6789";
                smith = store.AddAccount(account);
            }
            store.SaveSchedule(smith, buffer.ScheduleRecord(), buffer.Schedule.Rows);
        }))
        return amort;
    auto* window = new TfrmAmortDb(folder, amort);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Prepare(&buffer.AccountRecord(), &buffer.ScheduleRecord(), TfrmAmortDb::ModeSave,
                         &buffer.Schedule.Rows))
        return amort;
    window->searchText()->setText("smi"); // the account holding the demo loan
    window->ShowPage(TfrmAmortDb::PageLoan);
    window->show();
    return window;
}

// The calculators --open names besides the loan: their kind captions.
const char* calculatorCaption(const QString& kind) {
    if (kind == "accelerated")
        return quorvant::TbufAcceleratedPmt::KindCaption;
    if (kind == "balloon")
        return quorvant::TbufBalloonPmt::KindCaption;
    if (kind == "remaining")
        return quorvant::TbufRemainingBalance::KindCaption;
    if (kind == "interest")
        return quorvant::TbufInterest::KindCaption;
    if (kind == "refinance")
        return quorvant::TbufRefinance::KindCaption;
    return nullptr;
}

// Enters a sample calculation into one of those windows.
void enterDemo(quorvant::TCalcForm* window) {
    using namespace quorvant;
    if (auto* w = dynamic_cast<TcalcAccPmt*>(window)) {
        auto& r = w->typedBuffer().Record;
        r.PV = 10000;
        r.NumPmts = 12;
        r.Rate = 12;
        r.IncAfter = 1;
        r.ExtraPd = 100;
    } else if (auto* w = dynamic_cast<TcalcBallPmt*>(window)) {
        auto& r = w->typedBuffer().Record;
        r.PV = 100000;
        r.Rate = 6;
        r.PeriodDue = 60;
        r.Pmt = 599.55;
        r.FV = 0;
    } else if (auto* w = dynamic_cast<TcalcRemBal*>(window)) {
        auto& r = w->typedBuffer().Record;
        r.PV = 10000;
        r.NumPmts = 360;
        r.Rate = 6;
        r.BalAfter = 12;
    } else if (auto* w = dynamic_cast<TcalcInterest*>(window)) {
        TbufInterest& b = w->typedBuffer();
        b.Record.PV = 1000;
        b.Record.Rate = 10;
        b.Record.NumDays = 365;
        b.Record.StartDate = DMYtoDate(1, 1, 2004);
        b.Record.CmpPYR = Compounding::Daily;
        b.Record.RateBasis = InterestDayBasis::Actual365;
        b.SetEndFromDays();
    } else if (auto* w = dynamic_cast<TadvRefinance*>(window)) {
        auto& r = w->refinanceBuffer().Record;
        r.SoldAfter = 5;
        r.CurrentLoanBalance = 100000;
        r.PmtsRemaining = 300;
        r.CurrentRate = 9;
        r.NewPV = 100000;
        r.NumPmts = 360;
        r.PossibleRate = 7;
        r.Points = 2;
        r.Misc = 1500;
        w->RecordToControls();
        // the answers walk to the Results page, which shows the analysis
        w->showPage(TadvRefinance::pgPossible);
        w->btnNextClick();
        return;
    }
    window->RecordToControls();
}

// The program's command line: its options and what it takes besides.
struct StartOptions {
    QCommandLineOption shot{"screenshot", "Save a picture of the window to FILE and exit.", "FILE"};
    QCommandLineOption open{"open",
                            "Open a calculator at start (loan, accelerated, balloon, remaining, "
                            "interest, amortization, refinance), or the help window (help); "
                            "given again, one more window.",
                            "KIND"};
    QCommandLineOption demo{"demo", "With --open: enter a sample and calculate it."};
    QCommandLineOption options{"options", "With --open: show the calculator's Options page."};
    QCommandLineOption chart{"chart", "With --open amortization: show the Chart page."};
    QCommandLineOption hoverRow{"hover-row",
                                "With --open amortization --demo --chart: read schedule row N on "
                                "the balance chart, as the pointer over its point does.",
                                "N"};
    QCommandLineOption saved{"saved", "With --open amortization --demo: show the saved schedules "
                                      "window over a small demo database."};
    QCommandLineOption changes{"changes", "With --open amortization --demo: add sample changes "
                                          "(an extra payment, a lump sum, a new rate) and show "
                                          "the Changes page."};
    QCommandLineOption preview{"preview", "With --open KIND --demo: show the calculation's "
                                          "Report Preview (its Report Setup answered)."};
    QCommandLineOption noTips{"no-tips", "Start without the tip of the day."};
    QCommandLineOption topic{"topic", "With --open help: the help topic number to show.", "N"};
    QCommandLineOption palette{"palette",
                               "Show the windows in the palette NAME instead of the desktop's: "
                               "dark, high-contrast (white on black) or high-contrast-light "
                               "(black on white).",
                               "NAME"};

    void addTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription("Quorvant, for Easy Loan Analysis");
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({shot, open, demo, options, chart, hoverRow, saved, changes, preview,
                           noTips, topic, palette});
        parser.addPositionalArgument("FILE",
                                     "A saved schedule (.amo) or refinance analysis (.ref) "
                                     "to open; each in a window of its own.",
                                     "[FILE...]");
    }
};

void nameTheApplication() {
    QCoreApplication::setApplicationName("Quorvant, for Easy Loan Analysis");
    QCoreApplication::setOrganizationName("Tallowbrook Software");
    // the version says which of the program's optional parts this build has
    QStringList parts;
    if (quorvant::TcalcAmortSimple::LiveChartAvailable())
        parts << "live chart";
    if (quorvant::TbufSimpleAmort::WorkbookAvailable())
        parts << "workbook export";
    QCoreApplication::setApplicationVersion(QString("%1 (%2)").arg(
        quorvant::VersionText, parts.isEmpty() ? "no optional parts" : parts.join(", ")));
}

// --help and --version are answered without a display: before the program
// reaches for the windowing system, which would end it where there is none.
void answerHelpWithoutADisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return;
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version") {
            QCoreApplication core(argc, argv);
            nameTheApplication();
            QCommandLineParser parser;
            const StartOptions options;
            options.addTo(parser);
            parser.process(core); // prints and ends the program
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    answerHelpWithoutADisplay(argc, argv);
    TApplication app(argc, argv);
    // no window or dialog opens larger than the screen or off it
    quorvant::keepWindowsOnScreen(app);
    nameTheApplication();

    QCommandLineParser parser;
    const StartOptions startOptions;
    startOptions.addTo(parser);
    const auto& [shot, open, demo, options, chart, hoverRow, saved, changes, preview, noTips, topic,
                 palette] = startOptions;
    parser.process(app);
    if (parser.isSet(palette)) {
        const auto named = quorvant::namedPalette(parser.value(palette).toLower());
        if (!named) {
            std::cerr << "quorvant: unknown palette '" << parser.value(palette).toStdString()
                      << "' (" << quorvant::paletteNames().join(", ").toStdString() << ")\n";
            return 2;
        }
        // a style that draws with the palette's colours alone
        QApplication::setStyle(quorvant::paletteStyle());
        QApplication::setPalette(*named);
    }

    // With --screenshot nobody is there to close a message box: a failure
    // goes to standard error alone, and the program ends with status 1.
    const bool unattended = parser.isSet(shot);
    const auto reportFailure = [unattended](const std::string& message) {
        std::cerr << "quorvant: " << message << "\n";
        if (!unattended)
            quorvant::showErrorBox(nullptr, QString::fromStdString(message));
    };
    // The program's settings store and its session, which every window
    // shares, with the user's locale conventions.
    std::unique_ptr<quorvant::TStRegIniEx> store;
    try {
        store = std::make_unique<quorvant::TStRegIniEx>(quorvant::SettingsLocation::FromSystem());
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return 1;
    }
    quorvant::TSession session(*store, quorvant::userNumberFormat(), quorvant::userMasks());
    session.SetTipsAllowed(!parser.isSet(shot) && !parser.isSet(noTips));

    int result = 0;
    QTemporaryDir demoDatabase;
    {
        quorvant::TfrmMain mainForm(session);
        mainForm.start();
        QWidget* target = mainForm.launcher();
        if (parser.isSet(open)) {
            // the first --open names this window; each further one opens below
            const QString kind = parser.values(open).constFirst().toLower();
            if (kind == "loan") {
                auto* window = mainForm.launcher()->OpenCalculator("Loan Calculator");
                if (window && parser.isSet(demo)) {
                    auto* loan = static_cast<quorvant::TcalcLoan*>(window);
                    auto& r = loan->typedBuffer().Record;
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
                    // a new loan, whatever the last calculation brought back
                    amort->btnResetClick();
                    // 100,000.00 over 30 years of monthly payments at 6 %
                    auto& r = amort->amortBuffer().Record;
                    r.PV = 100000;
                    r.NumPmts = 360;
                    r.Rate = 6;
                    r.OrgDate = quorvant::DMYtoDate(15, 1, 2026);
                    r.FirstPmtDate = quorvant::DMYtoDate(1, 3, 2026);
                    r.PYR = quorvant::PaymentFrequency::Monthly;
                    r.CmpPYR = quorvant::Compounding::Monthly;
                    amort->RecordToControls();
                    if (parser.isSet(changes)) {
                        // 100 more a month from payment 13 to 2030, 10,000 in
                        // June 2031, and 7.5 % from 2036, the payment kept
                        auto* page = amort->changesPage();
                        page->setRow(0, quorvant::ChangeKind::Extra, "13", "100.00", "1",
                                     "12/31/2030");
                        page->setRow(1, quorvant::ChangeKind::LumpSum, "06/15/2031", "10000.00");
                        page->setRow(2, quorvant::ChangeKind::RateChange, "01/01/2036", "7.5000");
                    }
                    amort->btnCalcClick();
                    if (parser.isSet(changes))
                        amort->pageControl()->setCurrentWidget(amort->changesPage());
                }
                if (amort && parser.isSet(chart))
                    amort->showChartPage();
                if (amort && parser.isSet(hoverRow)) {
                    // once the chart has its size
                    const int row = parser.value(hoverRow).toInt();
                    QTimer::singleShot(200, amort, [amort, row] { amort->showChartRow(row); });
                }
                if (window && parser.isSet(options))
                    window->pageControl()->setCurrentIndex(1);
                target = window ? window : target;
                if (amort && parser.isSet(demo) && parser.isSet(saved))
                    target = showSavedSchedulesDemo(amort, demoDatabase.path().toStdString());
            } else if (kind == "help") {
                auto& help = quorvant::THelpWindow::instance();
                help.showTopic(parser.isSet(topic) ? parser.value(topic).toInt()
                                                   : quorvant::HelpTopic::Contents);
                help.show();
                target = &help;
            } else if (const char* caption = calculatorCaption(kind)) {
                auto* window = mainForm.launcher()->OpenCalculator(caption);
                if (window && parser.isSet(demo)) {
                    enterDemo(window);
                    window->btnCalcClick();
                }
                if (window && parser.isSet(options)) // the last page
                    window->pageControl()->setCurrentIndex(window->pageControl()->count() - 1);
                target = window ? window : target;
            } else {
                std::cerr << "quorvant: unknown calculator '" << kind.toStdString() << "'\n";
            }
        }
        // --open given again: one more window of the kind each time (placed
        // as the launcher places a second window)
        const QStringList opens = parser.values(open);
        for (qsizetype i = 1; i < opens.size(); ++i) {
            const QString kind = opens[i].toLower();
            const char* caption = kind == "loan"           ? quorvant::TbufLoan::KindCaption
                                  : kind == "amortization" ? quorvant::TbufSimpleAmort::KindCaption
                                                           : calculatorCaption(kind);
            if (caption)
                mainForm.launcher()->OpenCalculator(caption);
        }
        // Files named on the command line (the file manager's "Open With"),
        // each in a new window of its kind. Another file opened while the
        // program runs starts a program of its own, sharing the settings.
        for (const QString& file : parser.positionalArguments()) {
            QString why;
            if (auto* window = mainForm.launcher()->OpenFile(file, why))
                target = window;
            else
                reportFailure(why.toStdString());
        }
        auto* calculator = dynamic_cast<quorvant::TCalcForm*>(target);
        if (parser.isSet(preview) && calculator) {
            // the preview is a dialog of its own: once the program runs
            QTimer::singleShot(0, calculator, [calculator] { calculator->printPreview(); });
            if (parser.isSet(shot))
                screenshotOfPreview(parser.value(shot));
        } else if (parser.isSet(shot)) {
            screenshot(target, parser.value(shot));
        }
        result = app.exec();
    }
    // settings that cannot be written (a read-only folder, a full disk) are
    // reported; the program still ends normally, unattended with status 1
    if (!quorvant::ShutdownReporting(*store, reportFailure) && unattended)
        return 1;
    return result;
}
