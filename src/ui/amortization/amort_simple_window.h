#pragma once

#include "calculators/buf_simple_amort.h"
#include "ui/framework/calc_form.h"
#include "ui/framework/report_system.h"

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QTabBar;
class QTableView;
class QToolBar;

namespace quorvant {

class TScheduleModel;
class TYearFilter;
class TScheduleChart;
class TScheduleChangesPage;

// The Basic Amortization Schedule window: the loan, the dated schedule one
// fiscal year at a time, the year's and the running totals, a chart, and the
// schedule's files, report, clipboard text and CSV.
class TcalcAmortSimple : public TCalcForm {
    Q_OBJECT
public:
    TcalcAmortSimple(TSession& session, QWidget* parent = nullptr);
    ~TcalcAmortSimple() override;

    TbufSimpleAmort& amortBuffer() const { return static_cast<TbufSimpleAmort&>(buffer()); }
    // Whether this build draws the Chart page live (Qt Charts) rather than
    // as the report's drawing.
    static bool LiveChartAvailable();

protected:
    QString suggestedName() const override;

public:
    void btnCalcClick() override;
    void btnResetClick() override;
    void btnUndoClick() override;
    void btnPrintClick() override;

    void btnOpenClick();
    void btnSaveClick();
    void btnFirstClick();
    void btnPrevClick();
    void btnNextClick();
    void btnLastClick();
    void YearsChange(int index);
    void mnuSettingsClick();
    void mnuQuickSaveLoadClick();
    void mnuExportCsvClick();
    // "Excel Workbook (.xlsx)...": the schedule as a workbook, ".xlsx" added
    // to a name without an extension; absent in a build without workbooks.
    void mnuExportXlsxClick();

    // Loads a schedule file as Load does once the file is chosen.
    bool loadScheduleFile(const QString& path);
    // Saves to a file as Save does once the details are asked and the file chosen.
    bool saveScheduleFile(const QString& path);

    // The schedule state: grid, totals and year tabs shown, Calc disabled.
    void ShowSchedule(bool visible);
    bool scheduleShown() const { return shown_; }
    void showChartPage();
    TScheduleChangesPage* changesPage() const { return changes_; }
    // Shows the Chart page's reading of schedule row `row`, as the pointer
    // over its point does (the page drawn as the report draws it has none).
    void showChartRow(int row);

    QTabBar* years() const { return years_; }
    QTableView* grid() const { return grid_; }
    QMenuBar* menu() const { return menu_; }
    QAction* action(const char* name) const;
    QString statusText(int panel) const;
    QString totalText(int row, int column) const;
    // The Disclosure group's figures: APR, finance charge, amount financed,
    // total of payments; blank without a schedule.
    QString disclosureText(int row) const;

    // How the window asks for files and questions; tests replace them. An
    // empty file name is a cancelled dialog.
    std::function<QString(bool save, const QString& folder, const QString& filter)> chooseFile;
    std::function<bool(const QString& text)> askYesNo;
    std::function<bool(const QString& text)> askOkCancel;
    // Shows the loan details dialog; true when it closed with OK.
    std::function<bool(TScheduleRecord&)> askLoanDetails;
    // Runs the report system (set-up, preview, printer or PDF).
    std::function<void(const TReportHandler&)> runReport;
    // Where a database Load and Save would go: the schedule database
    // windows are not part of this window yet.
    std::function<bool(TbufSimpleAmort&, int mode)> runScheduleDatabase;
    // Asks for the schedule database folder; empty when cancelled.
    std::function<QString(const QString& current)> chooseFolder;

    // "Set database path...": the chosen folder becomes the "Database" setting.
    void mnuSetDbPathClick();
    // "Pack && Reindex database...": the progress window packs the database
    // and rebuilds its indexes.
    void mnuPackClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void inputChanged();
    void BuildYearTabs();
    void SelectAllRecords();
    void showTotals(const TRowSums& sums);
    void showDisclosure();
    void refreshStatus();
    void enterScheduleState();
    // A loan loaded from a file or the database, calculated and shown.
    void showLoadedSchedule();

    TScheduleModel* model_;
    TYearFilter* yearFilter_;
    QWidget* chart_ = nullptr; // the Chart page
    TScheduleChangesPage* changes_;
    QMenuBar* menu_;
    QToolBar* toolbar_;
    QTabBar* years_;
    QTableView* grid_;
    QWidget* totals_;
    std::vector<QLabel*> totalLabels_; // annual 3, running 3
    QGroupBox* disclosure_;
    std::vector<QLabel*> disclosureLabels_;
    QComboBox* aprMethod_;
    std::vector<QLabel*> status_;
    std::vector<TFiscalYear> fiscalYears_;
    bool shown_ = false;
    // the schedule shown is the last calculation's, built at the opening:
    // nothing to save before a Load
    bool fromOpening_ = false;
    bool opened_ = false; // shown once: the start values are in the window
    // the loan settings before a Reset since the last Calc, for Undo
    std::optional<TAmortSettings> settingsBeforeReset_;
    TScheduleChanges changesBeforeReset_;
};

} // namespace quorvant
