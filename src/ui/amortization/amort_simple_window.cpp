#include "ui/amortization/amort_simple_window.h"

#include "core/foundation/date_text.h"
#include "core/foundation/text_forms.h"
#include "reports/painter_canvas.h"
#include "storage/recent_files.h"
#include "storage/schedule_file.h"
#include "storage/settings_store.h"
#include "ui/amortization/amort_db_window.h"
#include "ui/amortization/amort_details_window.h"
#include "ui/amortization/amort_settings_window.h"
#include "ui/amortization/changes_page.h"
#include "ui/amortization/progress_window.h"
#include "ui/amortization/schedule_grid_model.h"
#ifdef QUORVANT_CHARTS
#include "ui/amortization/schedule_chart_view.h"
#endif
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"
#include "ui/framework/locale_setup.h"
#include "ui/framework/toolbar_icons.h"

#include "ui/framework/date_edit.h"
#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>

#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvant {

// The Chart page: the report's chart page, drawn by the same code on the
// same canvas interface, scaled to the page.
class TScheduleChart : public QWidget {
public:
    TScheduleChart(TbufSimpleAmort& buffer, QWidget* parent) : QWidget(parent), buffer_(buffer) {
        setObjectName("pgChart");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!buffer_.HasSchedule()) {
            painter.drawText(rect(), Qt::AlignCenter, "Press Calc to build the schedule.");
            return;
        }
        // The chart occupies the page from 0.6 to 10.1 inches down.
        constexpr double top = 0.6, bottom = 10.1, pageWidth = 8.5;
        const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
        const double scale =
            std::min(width() / (pageWidth * dpiX), height() / ((bottom - top) * dpiY));
        painter.translate((width() - pageWidth * dpiX * scale) / 2, -top * dpiY * scale);
        painter.scale(scale, scale);
        TPainterCanvas canvas(painter, QSizeF(pageWidth, 11), {}, [] { return false; });
        buffer_.PrintChart(canvas);
    }

private:
    TbufSimpleAmort& buffer_;
};

namespace {

using R = TAmortRecord;

QDate toQDate(Date date) {
    const DayMonthYear d = DateToDMY(date);
    return QDate(d.year, d.month, d.day);
}
Date fromQDate(const QDate& d) {
    return d.isValid() ? DMYtoDate(d.day(), d.month(), d.year()) : BadDate;
}

// A date field bound to a day number of the record.
TFieldBinding dateField(const TMasks& masks, const char* labelName, const char* controlName,
                        int helpTopic, std::string& captionText, Date& value, QWidget* parent) {
    TFieldBinding b;
    b.kind = FieldKind::List; // an entry of its own kind: not masked as a number
    b.label = new QLabel(parent);
    b.label->setObjectName(labelName);
    auto* edit = new TDateEdit(parent);
    edit->setObjectName(controlName);
    edit->setCalendarPopup(true);
    edit->setDateRange(QDate(1900, 1, 1), QDate(2078, 12, 31));
    QString picture = QString::fromStdString(masks.DateMask(true));
    picture.replace("mm", "MM");
    edit->setDisplayFormat(picture);
    edit->setProperty("helpTopic", helpTopic);
    b.control = edit;
    b.label->setBuddy(edit);
    QLabel* label = b.label;
    b.toControl = [label, edit, &captionText, &value] {
        label->setText(QString::fromStdString(captionText));
        edit->setDate(toQDate(value));
    };
    b.toRecord = [edit, &value] { value = fromQDate(edit->date()); };
    return b;
}

QString moneyText(const TNumberFormat& format, Money value) {
    return QString::fromStdString(format.money(MoneyToExtended(value), 2, 16)).trimmed();
}

} // namespace

TcalcAmortSimple::TcalcAmortSimple(TSession& session, QWidget* parent)
    : TCalcForm(std::make_unique<TbufSimpleAmort>(&session), TbufSimpleAmort::KindCaption,
                TbufSimpleAmort::HelpTopic, parent) {
    setObjectName("calcAmortSimple");
    TbufSimpleAmort& b = amortBuffer();
    auto& r = b.Record;
    b.DatePicture = buffer().Session().Masks().DateMask(true);
    b.ShortDatePicture = buffer().Session().Masks().DateMask(false);

    // the Calculator page's fields as the buffer describes them; the dates
    // are picked from a calendar
    for (const auto& def : TbufSimpleAmort::Fields().fields) {
        if (def.kind == FieldKind::Date)
            addField(dateField(b.Session().Masks(), def.labelName, def.controlName, def.helpTopic,
                               def.caption(r), r.*std::get<Date R::*>(def.value), this));
        else
            addField(bindField(def, r, b.Session().Format(), this));
    }
    for (const auto& def : TbufSimpleAmort::Fields().defaults)
        addDefaultField(bindField(def, b.DefaultsRecord, buffer().Session().Format(), this));
    finishCreate();

    // Any change of an input hides the schedule.
    for (const auto& f : fields()) {
        if (auto* line = qobject_cast<QLineEdit*>(f.control))
            connect(line, &QLineEdit::textChanged, this, [this] { inputChanged(); });
        else if (auto* combo = qobject_cast<QComboBox*>(f.control))
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { inputChanged(); });
        else if (auto* date = qobject_cast<QDateEdit*>(f.control))
            connect(date, &QDateEdit::dateChanged, this, [this] { inputChanged(); });
    }

    // Schedule panel: totals, year tabs, grid.
    totals_ = new QGroupBox(calculatorPage());
    totals_->setObjectName("pnlTotals");
    auto* tg = new QGridLayout(totals_);
    tg->addWidget(new QLabel("Payment", totals_), 0, 1, Qt::AlignRight);
    tg->addWidget(new QLabel("Principal", totals_), 0, 2, Qt::AlignRight);
    tg->addWidget(new QLabel("Interest", totals_), 0, 3, Qt::AlignRight);
    const char* totalNames[] = {
        "lTotalPmt",        "lTotalPrincipal",        "lTotalInterest",
        "lRunningTotalPmt", "lRunningTotalPrincipal", "lRunningTotalInterest"};
    auto* lAnnual = new QLabel(QString::fromStdString(r.captions[8]), totals_);
    lAnnual->setObjectName("lAnnualTotals");
    auto* lRunning = new QLabel(QString::fromStdString(r.captions[12]), totals_);
    lRunning->setObjectName("lRunningTotals");
    tg->addWidget(lAnnual, 1, 0);
    tg->addWidget(lRunning, 2, 0);
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(totals_);
        l->setObjectName(totalNames[i]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // room for a total of a million in the font in use
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance("$9,999,999.99") + 4);
        l->setProperty("result", true); // shown on the results' colour
        tg->addWidget(l, 1 + i / 3, 1 + i % 3);
        totalLabels_.push_back(l);
    }
    // The disclosure of the schedule shown, by the method chosen here.
    disclosure_ = new QGroupBox("Disclosure", calculatorPage());
    disclosure_->setObjectName("gbDisclosure");
    auto* dg = new QGridLayout(disclosure_);
    const char* disclosureNames[] = {"lApr", "lFinanceCharge", "lAmountFinanced",
                                     "lTotalOfPayments"};
    const char* disclosureCaptions[] = {
        "Annual Percentage Rate:", "Finance Charge:", "Amount Financed:", "Total of Payments:"};
    for (int i = 0; i < 4; ++i) {
        dg->addWidget(new QLabel(disclosureCaptions[i], disclosure_), i, 0);
        auto* l = new QLabel(disclosure_);
        l->setObjectName(disclosureNames[i]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance("$9,999,999.99") + 4);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setAccessibleName(disclosureCaptions[i]);
        l->setProperty("result", true);
        dg->addWidget(l, i, 1);
        disclosureLabels_.push_back(l);
    }
    aprMethod_ = new QComboBox(disclosure_);
    aprMethod_->setObjectName("cbxAprMethod");
    aprMethod_->addItem(AprMethodCaption(AprMethod::Us));
    aprMethod_->addItem(AprMethodCaption(AprMethod::Eu));
    aprMethod_->setToolTip("The method of the annual percentage rate: the US actuarial method "
                           "or the EU annual percentage rate of charge");
    aprMethod_->setAccessibleName("APR method");
    aprMethod_->setProperty("helpTopic", 439); // the disclosure's help page
    dg->addWidget(aprMethod_, 4, 0, 1, 2);
    connect(aprMethod_, &QComboBox::currentIndexChanged, this, [this](int index) {
        amortBuffer().DisclosureMethod = index == 1 ? AprMethod::Eu : AprMethod::Us;
        showDisclosure();
    });
    years_ = new QTabBar(calculatorPage());
    years_->setObjectName("Years");
    years_->setAccessibleName("Fiscal year");
    years_->setExpanding(false);
    years_->setUsesScrollButtons(true);
    connect(years_, &QTabBar::currentChanged, this, [this](int i) { YearsChange(i); });
    model_ = new TScheduleModel(b, this);
    yearFilter_ = new TYearFilter(this);
    yearFilter_->setSourceModel(model_);
    grid_ = new QTableView(calculatorPage());
    grid_->setObjectName("grdTrans");
    grid_->setAccessibleName("Schedule");
    grid_->setModel(yearFilter_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setMinimumHeight(200);
    grid_->setFocusPolicy(Qt::ClickFocus);

    // The page: the fields beside the totals, then the tabs and the grid,
    // then the buttons.
    auto* page = static_cast<QVBoxLayout*>(calculatorPage()->layout());
    QLayoutItem* fieldItem = page->takeAt(0);
    delete page->takeAt(0); // the stretch
    auto* top = new QHBoxLayout;
    top->addLayout(fieldItem->layout(), 1); // the item is the fields' grid itself
    auto* side = new QVBoxLayout;
    side->addStretch(1);
    side->addWidget(disclosure_);
    side->addWidget(totals_);
    top->addLayout(side, 0);
    page->insertLayout(0, top);
    page->insertWidget(1, years_);
    page->insertWidget(2, grid_, 1);

    // Menus.
    menu_ = new QMenuBar(this);
    menu_->setObjectName("mnuAmort");
    auto add = [this](QMenu* m, const char* name, const QString& text,
                      const std::function<void()>& run, const QKeySequence& keys = {}) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    QMenu* file = menu_->addMenu("&File");
    file->setObjectName("mnuFile");
    add(
        file, "mnuLoad", "Load...", [this] { btnOpenClick(); }, QKeySequence("Ctrl+L"));
    add(
        file, "mnuSave", "Save...", [this] { btnSaveClick(); }, QKeySequence("Ctrl+S"));
    file->addSeparator();
    add(file, "mnuPrint", "Print...", [this] { btnPrintClick(); });
    addOutputActions(file);
    add(file, "mnuExportCsv", "Export CSV...", [this] { mnuExportCsvClick(); });
    if (TbufSimpleAmort::WorkbookAvailable())
        add(file, "mnuExportXlsx", "Excel Workbook (.xlsx)...", [this] { mnuExportXlsxClick(); });
    file->addSeparator();
    add(file, "mnuSetDbPath", "Set database path...", [this] { mnuSetDbPathClick(); });
    add(file, "mnuPack", "Pack && Reindex database...", [this] { mnuPackClick(); });
    add(file, "mnuExit", "E&xit", [this] { close(); });
    QMenu* edit = menu_->addMenu("Ed&it");
    edit->setObjectName("mnuEdit");
    add(edit, "mnuCopy", "Copy", [this] { btnCopyClick(); });
    add(edit, "mnuReset", "Reset", [this] { btnResetClick(); });
    add(edit, "mnuUndo", "Undo", [this] { btnUndoClick(); });
    QMenu* calcMenu = menu_->addMenu("Ca&lc");
    calcMenu->setObjectName("mnuCalcMenu");
    add(
        calcMenu, "mnuCalc", "&Calculate", [this] { btnCalcClick(); }, QKeySequence(Qt::Key_F9));
    QMenu* prefs = menu_->addMenu("Preference&s");
    prefs->setObjectName("mnuPreferences");
    add(prefs, "mnuSettings", "&Loan Settings...", [this] { mnuSettingsClick(); });
    QAction* quick = prefs->addAction("Quick Save && Load");
    quick->setObjectName("mnuQuickSaveLoad");
    quick->setCheckable(true);
    quick->setChecked(true);
    // The check changes only through the confirmation: undo the menu's own
    // toggle first.
    connect(quick, &QAction::triggered, this, [this, quick] {
        quick->setChecked(!quick->isChecked());
        mnuQuickSaveLoadClick();
    });
    QMenu* help = menu_->addMenu("&Help");
    help->setObjectName("mnuHelpMenu");
    help->menuAction()->setObjectName("mnuHelp");
    add(help, "mnuHelpWindow", "&Basic Amortization Schedule", [this] { btnHelpClick(); });
    add(help, "mnuHelpContents", "&Contents", [] { showHelp(HelpTopic::Contents); });
    // Alt+P is "Initial &Periods", and Alt+H the Help menu: the buttons
    // keep Ctrl+P and F1
    yieldButtonAccelerators();

    // Toolbar: the year buttons, then the window's commands, each the same
    // action as its menu item (enabled and disabled with it).
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("tbAmort");
    auto tool = [this](const char* name, const QString& text, const char* hint, const QIcon& icon,
                       const std::function<void()>& run) {
        QAction* a = toolbar_->addAction(icon, text);
        a->setObjectName(name);
        a->setToolTip(hint);
        QWidget* button = toolbar_->widgetForAction(a);
        button->setObjectName(name);
        button->setAccessibleName(spokenName(hint));
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    auto shared = [this](const char* menuItem, const char* buttonName, const char* hint,
                         const QIcon& icon) {
        QAction* a = action(menuItem);
        a->setIcon(icon);
        a->setToolTip(hint);
        toolbar_->addAction(a);
        QWidget* button = toolbar_->widgetForAction(a);
        button->setObjectName(buttonName);
        button->setAccessibleName(spokenName(hint));
    };
    tool("btnFirst", "First", "First Year or All", toolbarIcon("go-first", ToolGlyph::First),
         [this] { btnFirstClick(); });
    tool("btnPrev", "Prior", "Goto Prior Year [Ctrl][PgUp]",
         toolbarIcon("go-previous", ToolGlyph::Prior), [this] { btnPrevClick(); });
    tool("btnNext", "Next", "Goto Next Year [Ctrl][PgDn]", toolbarIcon("go-next", ToolGlyph::Next),
         [this] { btnNextClick(); });
    tool("btnLast", "Last", "Goto Last Year", toolbarIcon("go-last", ToolGlyph::Last),
         [this] { btnLastClick(); });
    toolbar_->addSeparator();
    shared("mnuCalc", "tbCalc", "Calculate [F9]",
           toolbarIcon("accessories-calculator", ToolGlyph::Calc));
    tool("btnSave", "Save", "Save data [Ctrl][S]", toolbarIcon("document-save", ToolGlyph::Save),
         [this] { btnSaveClick(); });
    tool("btnOpen", "Load", "Load data from disk [Ctrl][L]",
         toolbarIcon("document-open", ToolGlyph::Open), [this] { btnOpenClick(); });
    shared("mnuPrint", "tbPrint", "Print schedule [Ctrl][P]",
           toolbarIcon("document-print", ToolGlyph::Print));
    shared("mnuCopy", "tbCopy", "Copy to clipboard.", toolbarIcon("edit-copy", ToolGlyph::Copy));
    toolbar_->addSeparator();
    shared("mnuReset", "tbReset", "Set to application's defaults.",
           toolbarIcon("edit-clear", ToolGlyph::Reset));
    shared("mnuUndo", "tbUndo", "Undo changes since last calculation.",
           toolbarIcon("edit-undo", ToolGlyph::Undo));
    toolbar_->addSeparator();
    shared("mnuHelpWindow", "tbHelp", "Help [F1]", toolbarIcon("help-contents", ToolGlyph::Help));
    shared("mnuExit", "tbClose", "Close [Esc]", toolbarIcon("window-close", ToolGlyph::Close));
    auto* prior = new QShortcut(QKeySequence("Ctrl+PgUp"), this);
    connect(prior, &QShortcut::activated, this, [this] { btnPrevClick(); });
    auto* next = new QShortcut(QKeySequence("Ctrl+PgDown"), this);
    connect(next, &QShortcut::activated, this, [this] { btnNextClick(); });

    auto* main = static_cast<QVBoxLayout*>(layout());
    main->setMenuBar(menu_);
    main->insertWidget(0, toolbar_);

    // Status bar: rate basis, method, points, last row.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setAlignment(Qt::AlignCenter);
        if (i < 3)
            l->setMinimumWidth(150);
        statusBar()->addWidget(l, i < 3 ? 0 : 1);
        status_.push_back(l);
    }

    // The Options page turns the menus off but Help.
    connect(pageControl(), &QTabWidget::currentChanged, this, [this](int index) {
        const bool calculator = pageControl()->widget(index) == calculatorPage();
        const bool options = pageControl()->widget(index) != chart_ &&
                             pageControl()->widget(index) != changes_ && !calculator;
        for (QAction* a : menu_->actions())
            a->setEnabled(!options || a->objectName() == "mnuHelp");
        if (!options)
            ShowSchedule(shown_);
    });

    // The Options page's note.
    if (auto* options = qobject_cast<QGridLayout*>(pageControl()->widget(1)->layout())) {
        QStringList lines;
        for (const char* line : TAmortDefaults::NoteLines)
            lines << line;
        auto* note = new QLabel(lines.join('\n'), pageControl()->widget(1));
        note->setObjectName("lNote");
        note->setAlignment(Qt::AlignCenter);
        options->addWidget(note, 0, 2, 2, 1);
    }

    changes_ = new TScheduleChangesPage(b, this);
    pageControl()->addTab(changes_, "Changes");
    connect(changes_, &TScheduleChangesPage::changed, this, [this] { inputChanged(); });

#ifdef QUORVANT_CHARTS
    chart_ = new ScheduleChartView(b, years_, this);
#else
    chart_ = new TScheduleChart(b, this);
#endif
    pageControl()->addTab(chart_, "Chart");

    // shown as tooltips while "Show Hints" is ticked
    years_->setProperty("hint", "Select fiscal year ending.");
    grid_->setProperty("hint", "The payments of the year chosen above.");
    setMinimumSize(780, 720);

    chooseFile = [this](bool save, const QString& folder, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(this, "Save", folder, filter)
                    : QFileDialog::getOpenFileName(this, "Load", folder, filter);
    };
    chooseFolder = [this](const QString& current) {
        return QFileDialog::getExistingDirectory(this, "Database path", current);
    };
    askYesNo = [this](const QString& text) {
        return QMessageBox::warning(this, windowTitle(), messageText(text),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    askOkCancel = [this](const QString& text) {
        // Help shows the window's help page and asks again
        for (;;) {
            QMessageBox box(QMessageBox::Warning, windowTitle(), messageText(text),
                            QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Help, this);
            // the program's own help picture, not the style's stand-in
            box.button(QMessageBox::Help)->setIcon(toolbarIcon("help-contents", ToolGlyph::Help));
            const int answer = box.exec();
            if (answer != QMessageBox::Help)
                return answer == QMessageBox::Ok;
            btnHelpClick();
        }
    };
    askLoanDetails = [this](TScheduleRecord& record) {
        TfrmAmortDetails details(buffer().Session(), this);
        details.SetScheduleRecord(&record);
        return details.exec() == QDialog::Accepted;
    };
    runReport = [this](const TReportHandler& handler) {
        const std::string printer = buffer().Session().HasSettings()
                                        ? buffer().Session().Settings().SelectedPrinter()
                                        : "Default Printer";
        const QString written = runReportSystem(this, handler, buffer().ReportMargins(), printer);
        if (!written.isEmpty())
            showSaved(written);
    };
    runScheduleDatabase = [this](TbufSimpleAmort& buffer, int mode) {
        TfrmAmortDb window(this->buffer().Session().Settings().Database(), this);
        if (!window.Prepare(&buffer.AccountRecord(), &buffer.ScheduleRecord(), mode,
                            &buffer.Schedule.Rows, &buffer.Changes))
            return false;
        return window.exec() == QDialog::Accepted;
    };

    ShowSchedule(false);
    refreshStatus();
}

TcalcAmortSimple::~TcalcAmortSimple() = default;

void TcalcAmortSimple::mnuSetDbPathClick() {
    if (!buffer().Session().HasSettings())
        return;
    const QString folder =
        chooseFolder(QString::fromStdString(buffer().Session().Settings().Database()));
    if (!folder.isEmpty())
        runCommand(this, [&] { buffer().Session().Settings().SetDatabase(folder.toStdString()); });
}

void TcalcAmortSimple::mnuPackClick() {
    if (!buffer().Session().HasSettings())
        return;
    auto* progress = new TfrmProgress(buffer().Session().Settings().Database(), this);
    progress->show();
    runCommand(this, [&] {
        progress->Pack();
        progress->RebuildIndexes();
    });
}

QAction* TcalcAmortSimple::action(const char* name) const {
    return findChild<QAction*>(name);
}

QString TcalcAmortSimple::statusText(int panel) const {
    return status_.at(static_cast<std::size_t>(panel))->text();
}

QString TcalcAmortSimple::totalText(int row, int column) const {
    return totalLabels_.at(static_cast<std::size_t>(row * 3 + column))->text();
}

void TcalcAmortSimple::inputChanged() {
    if (transferring())
        return;
    ShowSchedule(false);
    setCalculated(false);
    amortBuffer().ClearRows();
}

void TcalcAmortSimple::ShowSchedule(bool visible) {
    shown_ = visible;
    // a hidden schedule keeps its place: the fields above it never move
    // under the cursor as the user edits them
    for (QWidget* part : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(totals_),
                          static_cast<QWidget*>(years_)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    grid_->setVisible(visible);
    totals_->setVisible(visible);
    years_->setVisible(visible);
    for (const char* name : {"btnFirst", "btnPrev", "btnNext", "btnLast", "btnSave", "mnuSave",
                             "mnuPrint", "mnuCopy", "mnuExportCsv", "mnuExportXlsx"})
        if (QAction* a = action(name))
            a->setEnabled(visible);
    for (const char* name : {"btnPrint", "btnCopy"})
        if (QPushButton* b = button(name))
            b->setEnabled(visible);
    if (QPushButton* b = button("btnCalc"))
        b->setEnabled(!visible);
    action("mnuCalc")->setEnabled(!visible);
    action("btnOpen")->setEnabled(true);
    action("mnuLoad")->setEnabled(true);
    if (chart_) {
#ifdef QUORVANT_CHARTS
        static_cast<ScheduleChartView*>(chart_)->refresh();
#endif
        chart_->update();
    }
}

void TcalcAmortSimple::refreshStatus() {
    const TbufSimpleAmort& b = amortBuffer();
    status_[0]->setText("Rate basis: " +
                        QString::fromStdString(codes::text(b.Settings.RateBasisCode)));
    status_[1]->setText("Amort method: " +
                        QString::fromStdString(codes::text(b.Settings.AmortMethod)));
    status_[2]->setText("Points paid: " +
                        QString::fromStdString(codes::text(b.Settings.PointsHow)));
    status_[3]->setText("Last: " + QString::number(b.Schedule.Results.LastRowNo));
    action("mnuQuickSaveLoad")->setChecked(b.Settings.QuickSaveLoad);
    action("mnuSetDbPath")->setEnabled(!b.Settings.QuickSaveLoad);
    action("mnuPack")->setEnabled(!b.Settings.QuickSaveLoad);
}

void TcalcAmortSimple::enterScheduleState() {
    fromOpening_ = false;
    BuildYearTabs();
    SelectAllRecords();
    const bool changes = amortBuffer().HasChanges();
    grid_->setColumnHidden(TScheduleModel::ExtraColumn, !changes);
    grid_->setColumnHidden(TScheduleModel::RateColumn, !changes);
    changes_->showComparison();
    showDisclosure();
    ShowSchedule(true);
    // a new schedule is read from its first row
    grid_->scrollToTop();
    setCalculated(true);
    refreshStatus();
}

void TcalcAmortSimple::showDisclosure() {
    {
        const QSignalBlocker block(aprMethod_);
        aprMethod_->setCurrentIndex(amortBuffer().DisclosureMethod == AprMethod::Eu ? 1 : 0);
    }
    const auto d = amortBuffer().ScheduleDisclosure();
    const TNumberFormat& f = buffer().Session().Format();
    const QString texts[] = {
        d ? QString::fromStdString(f.fixed(d->Apr, AprDecimals(d->Method)) + " %") : QString(),
        d ? QString::fromStdString(f.money(d->FinanceCharge)) : QString(),
        d ? QString::fromStdString(f.money(d->AmountFinanced)) : QString(),
        d ? QString::fromStdString(f.money(d->TotalOfPayments)) : QString()};
    for (std::size_t i = 0; i < 4; ++i) {
        QLabel* l = disclosureLabels_[i];
        l->setText(texts[i]);
        const int needed = l->fontMetrics().horizontalAdvance(l->text()) + 4;
        if (l->minimumWidth() < needed)
            l->setMinimumWidth(needed);
    }
}

QString TcalcAmortSimple::disclosureText(int row) const {
    return disclosureLabels_.at(static_cast<std::size_t>(row))->text();
}

void TcalcAmortSimple::btnCalcClick() {
    if (!button("btnCalc")->isEnabled())
        return;
    amortBuffer().Settings.QuickSaveLoad = action("mnuQuickSaveLoad")->isChecked();
    // the changes as the page holds them; a row that is not one says so
    if (!runCommand(this, [this] { changes_->readChanges(); })) {
        pageControl()->setCurrentWidget(changes_);
        return;
    }
    amortBuffer().ClearRows();
    TCalcForm::btnCalcClick();
    if (amortBuffer().HasSchedule()) {
        settingsBeforeReset_.reset();
        enterScheduleState();
    }
}

void TcalcAmortSimple::btnResetClick() {
    TAmortSettings& settings = amortBuffer().Settings;
    // Reset puts the values back, never how the user saves schedules
    const bool quick = action("mnuQuickSaveLoad")->isChecked();
    if (!settingsBeforeReset_) {
        settingsBeforeReset_ = settings;
        changesBeforeReset_ = amortBuffer().Changes;
    }
    // a new loan starts without changes
    amortBuffer().Changes = {};
    changes_->showChanges();
    changes_->showComparison();
    ShowSchedule(false);
    // the disclosure was the hidden schedule's: it goes with it
    for (QLabel* l : disclosureLabels_)
        l->clear();
    setCalculated(false);
    amortBuffer().ClearRows();
    TCalcForm::btnResetClick();
    // a Reset starts a new loan from today, without the last calculation's
    // changes, whichever start values it read
    TAmortRecord& r = amortBuffer().Record;
    r.OrgDate = CurrentDate();
    r.FirstPmtDate = TbufSimpleAmort::ResetFirstPaymentDate(r.OrgDate);
    amortBuffer().Changes = {};
    RecordToControls();
    settings.QuickSaveLoad = quick;
    refreshStatus();
}

void TcalcAmortSimple::btnUndoClick() {
    // the loan settings a Reset read again come back with the values
    if (settingsBeforeReset_) {
        const bool quick = action("mnuQuickSaveLoad")->isChecked();
        amortBuffer().Settings = *settingsBeforeReset_;
        amortBuffer().Settings.QuickSaveLoad = quick;
        settingsBeforeReset_.reset();
        amortBuffer().Changes = changesBeforeReset_;
        changes_->showChanges();
    }
    TCalcForm::btnUndoClick();
    refreshStatus();
}

void TcalcAmortSimple::BuildYearTabs() {
    const QSignalBlocker block(years_);
    while (years_->count() > 0)
        years_->removeTab(0);
    fiscalYears_ = amortBuffer().FiscalYears();
    years_->addTab("All");
    for (const auto& y : fiscalYears_)
        years_->addTab(QString::number(y.label % 100).rightJustified(2, '0'));
    years_->setCurrentIndex(0);
}

void TcalcAmortSimple::showTotals(const TRowSums& sums) {
    const Money values[] = {sums.payments,        sums.principal,        sums.interest,
                            sums.runningPayments, sums.runningPrincipal, sums.runningInterest};
    for (std::size_t i = 0; i < 6; ++i) {
        QLabel* l = totalLabels_[i];
        l->setText(moneyText(buffer().Session().Format(), values[i]));
        // a larger total widens its column (never narrows it: no jumping)
        const int needed = l->fontMetrics().horizontalAdvance(l->text()) + 4;
        if (l->minimumWidth() < needed)
            l->setMinimumWidth(needed);
    }
    model_->refresh();
    yearFilter_->setRows(sums.firstRow, sums.lastRow);
}

void TcalcAmortSimple::SelectAllRecords() {
    showTotals(AllRowSums(amortBuffer().Schedule.Rows));
}

void TcalcAmortSimple::YearsChange(int index) {
    runCommand(this, [this, index] {
        if (index <= 0 || index > static_cast<int>(fiscalYears_.size())) {
            SelectAllRecords();
            return;
        }
        const TFiscalYear& y = fiscalYears_[static_cast<std::size_t>(index - 1)];
        showTotals(YearRowSums(amortBuffer().Schedule.Rows, y.startMonth, y.startYear));
    });
}

void TcalcAmortSimple::btnFirstClick() {
    years_->setCurrentIndex(years_->currentIndex() == 1 ? 0 : std::min(1, years_->count() - 1));
}
void TcalcAmortSimple::btnPrevClick() {
    if (years_->currentIndex() > 0)
        years_->setCurrentIndex(years_->currentIndex() - 1);
}
void TcalcAmortSimple::btnNextClick() {
    if (years_->currentIndex() + 1 < years_->count())
        years_->setCurrentIndex(years_->currentIndex() + 1);
}
void TcalcAmortSimple::btnLastClick() {
    years_->setCurrentIndex(years_->count() - 1);
}

void TcalcAmortSimple::showEvent(QShowEvent* event) {
    TCalcForm::showEvent(event);
    if (!opened_) {
        // the changes the start values brought (the last calculation's)
        opened_ = true;
        changes_->showChanges();
    }
    // a loan brought back at the opening was calculated: its schedule shows
    if (amortBuffer().HasSchedule() && !shown_) {
        enterScheduleState();
        fromOpening_ = true;
    }
    // The start values are chosen now: the stored settings show.
    refreshStatus();
}

void TcalcAmortSimple::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !button("btnCalc")->isEnabled())
        return; // nothing to calculate while the schedule is shown
    TCalcForm::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Files.

namespace {
QString dataFolder(const TSession& session) {
    return session.HasSettings() ? QString::fromStdString(session.Settings().Data()) : QString();
}
// The folder of a file loaded or saved, and the file first in File > Recent Files.
void rememberFolder(const TSession& session, const QString& path) {
    if (!session.HasSettings())
        return;
    session.Settings().SetData(QFileInfo(path).absolutePath().toStdString());
    TRecentFiles(session.Settings()).Add(QFileInfo(path).absoluteFilePath().toStdString());
}
const QString amoFilter = "AMORT (*.amo);;All files (*.*)";
} // namespace

bool TcalcAmortSimple::loadScheduleFile(const QString& path) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    const bool ok = runCommand(this, [&] {
        amortBuffer().LoadFromFile(path.toStdString());
        rememberFolder(buffer().Session(), path);
    });
    if (!ok)
        return false;
    showLoadedSchedule();
    buffer().BecomeLatestOfKind();
    return true;
}

void TcalcAmortSimple::showLoadedSchedule() {
    // the loaded loan calculated as Calc does: its results and its rows; one
    // that cannot be calculated shows the rows it came with
    changes_->showChanges();
    if (!recalculateQuietly() && amortBuffer().HasSchedule())
        amortBuffer().Schedule.Results.LastRowNo = amortBuffer().Schedule.Rows.back().RowNo;
    setCalculated(true);
    enterScheduleState();
}

void TcalcAmortSimple::btnOpenClick() {
    if (shown_ && !fromOpening_ &&
        askYesNo("There is an active unsaved loan.\r\rDo you want to save it?\r\r"))
        btnSaveClick();
    ShowSchedule(false);
    setCalculated(false);
    amortBuffer().ClearRows();
    if (action("mnuQuickSaveLoad")->isChecked()) {
        const QString path = chooseFile(false, dataFolder(buffer().Session()), amoFilter);
        if (path.isEmpty())
            return;
        loadScheduleFile(path);
    } else if (runScheduleDatabase(amortBuffer(), 0) && amortBuffer().HasSchedule()) {
        amortBuffer().LoadFromScheduleRecord();
        const auto& rows = amortBuffer().Schedule.Rows;
        const bool changed = std::any_of(rows.begin(), rows.end(), [](const TschFlexRow& row) {
            return row.ExtraPayment != 0 || row.RateChange;
        });
        if (changed && amortBuffer().Changes.empty()) {
            // saved by an earlier release, which kept the rows and not the
            // list of changes: Calc would build it without them, so its rows
            // are shown as they were saved
            changes_->showChanges();
            amortBuffer().Schedule.Results.LastRowNo = rows.back().RowNo;
            setCalculated(true);
            enterScheduleState();
            statusBar()->showMessage("This schedule was saved with changes but without their "
                                     "list: its rows are shown as saved",
                                     30000);
        } else {
            showLoadedSchedule();
        }
    }
    refreshStatus();
}

bool TcalcAmortSimple::saveScheduleFile(const QString& path) {
    QString target = path;
    const QFileInfo info(path);
    if (info.suffix().compare("amo", Qt::CaseInsensitive) != 0)
        target = info.path() + "/" + info.completeBaseName() + ".amo";
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    std::string reason;
    try {
        amortBuffer().SaveToFile(target.toStdString());
        rememberFolder(buffer().Session(), target);
        showSaved(target);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    QMessageBox::warning(
        this, windowTitle(),
        messageText(QString("This loan was not saved.\r\r") + QString::fromStdString(reason)));
    return false;
}

void TcalcAmortSimple::btnSaveClick() {
    if (!amortBuffer().HasSchedule())
        return;
    if (!runCommand(this, [this] { ControlsToRecord(); }))
        return;
    ShowSchedule(false);
    setCalculated(false);
    if (action("mnuQuickSaveLoad")->isChecked()) {
        askLoanDetails(amortBuffer().ScheduleRecord());
        // the data folder (where the last schedule was saved or loaded), with
        // a name for the borrower or the loan
        const QString path = chooseFile(
            true, suggestedFile(dataFolder(buffer().Session()), "amo", false), amoFilter);
        if (path.isEmpty()) {
            QMessageBox::information(this, windowTitle(),
                                     messageText("Invalid file name.\r\rSchedule not saved."));
            return;
        }
        saveScheduleFile(path);
    } else {
        amortBuffer().FillScheduleRecord();
        if (runScheduleDatabase(amortBuffer(), 1))
            statusBar()->showMessage("Saved in the schedule database", 15000);
        else
            QMessageBox::warning(this, windowTitle(), messageText("This loan was not saved."));
    }
    ShowSchedule(true);
    setCalculated(true);
}

void TcalcAmortSimple::mnuExportCsvClick() {
    if (!amortBuffer().HasSchedule())
        return;
    QString path = chooseFile(true, suggestedFile(dataFolder(buffer().Session()), "csv"),
                              "CSV (*.csv);;All files (*.*)");
    if (path.isEmpty())
        return;
    rememberFileFolder(path);
    if (QFileInfo(path).suffix().isEmpty())
        path += ".csv"; // the file name only; a dotted folder keeps its name
    const bool saved = runCommand(this, [&] {
        const std::string csv = amortBuffer().ScheduleCsv();
        WriteFileAtomically(
            path.toStdString(),
            std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
    });
    if (saved)
        showSaved(path);
}

void TcalcAmortSimple::mnuExportXlsxClick() {
    if (!amortBuffer().HasSchedule())
        return;
    QString path = chooseFile(true, suggestedFile(dataFolder(buffer().Session()), "xlsx"),
                              "Excel Workbook (*.xlsx);;All files (*.*)");
    if (path.isEmpty())
        return;
    rememberFileFolder(path);
    if (QFileInfo(path).suffix().isEmpty())
        path += ".xlsx";
    if (runCommand(this, [&] { amortBuffer().SaveWorkbook(path.toStdString()); }))
        statusBar()->showMessage("Saved " + path, 10000);
}

void TcalcAmortSimple::btnPrintClick() {
    if (!runCommand(this, [this] { ControlsToRecord(); }))
        return;
    TbufSimpleAmort& b = amortBuffer();
    b.PrintDetails = askLoanDetails(b.ScheduleRecord());
    runCommand(this, [&] { runReport([&b](TReportCanvas& canvas) { b.PrintReport(canvas); }); });
}

void TcalcAmortSimple::mnuSettingsClick() {
    TbufSimpleAmort& b = amortBuffer();
    TAmortSimpleSettingsForm dialog(this);
    dialog.SetChoices(b.Settings.AmortMethod, b.Settings.PointsHow, b.Settings.RateBasisCode);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.Method() == b.Settings.AmortMethod && dialog.PointsHow() == b.Settings.PointsHow &&
        dialog.RateBasis() == b.Settings.RateBasisCode)
        return;
    b.SetMethod(dialog.Method());
    b.SetPointsHow(dialog.PointsHow());
    b.SetRateBasis(dialog.RateBasis());
    ShowSchedule(false);
    setCalculated(false);
    b.ClearRows();
    refreshStatus();
}

void TcalcAmortSimple::mnuQuickSaveLoadClick() {
    QAction* quick = action("mnuQuickSaveLoad");
    if (askOkCancel("Making a change to this setting impacts how an amortization schedule is "
                    "saved.\r\rThe 'Quick Save & Load' is good for 90% plus of this program's "
                    "users. See 'Help' for more details.\r\rNote: If a loan is saved to the "
                    "database it can't be retrieved using the 'Quick' method and vice versa."
                    "\r\rClick 'OK' to change, 'Cancel' to leave it unchanged.")) {
        quick->setChecked(!quick->isChecked());
        amortBuffer().Settings.QuickSaveLoad = quick->isChecked();
    }
    action("mnuSetDbPath")->setEnabled(!quick->isChecked());
    action("mnuPack")->setEnabled(!quick->isChecked());
}

void TcalcAmortSimple::showChartPage() {
    pageControl()->setCurrentWidget(chart_);
}

void TcalcAmortSimple::showChartRow(int row) {
#ifdef QUORVANT_CHARTS
    static_cast<ScheduleChartView*>(chart_)->showRow(row);
#else
    Q_UNUSED(row);
#endif
}

} // namespace quorvant

namespace quorvant {

// A schedule's files are named for the borrower ("Smith John"), or for
// the loan when there is none ("Loan 100000.00 360").
QString TcalcAmortSimple::suggestedName() const {
    const TAccountRecord& account = amortBuffer().AccountRecord();
    const QString borrower = QString::fromStdString(account.LASTNAME + " " + account.FIRSTNAME);
    if (!borrower.trimmed().isEmpty())
        return borrower.trimmed();
    const TAmortRecord& r = amortBuffer().Record;
    return QString("Loan %1 %2").arg(r.PV, 0, 'f', 2).arg(r.NumPmts);
}

bool TcalcAmortSimple::LiveChartAvailable() {
#ifdef QUORVANT_CHARTS
    return true;
#else
    return false;
#endif
}

} // namespace quorvant
