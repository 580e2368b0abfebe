#include "ui/calculators/refinance_window.h"

#include "storage/recent_files.h"
#include "storage/settings_store.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

namespace quorvant {

namespace {

using R = TRefinanceRecord;

using Note = std::pair<const char*, std::string& (*)(R&)>;

// The notes of the question pages: captions of the record shown across the page.
const Note generalNotes[] = {{"lGenInfo1", rowCaption<R, R::lGenInfo1>},
                             {"lGenInfo2", rowCaption<R, R::lGenInfo2>},
                             {"lGenInfo3", rowCaption<R, R::lGenInfo3>},
                             {"lGenInfo4", rowCaption<R, R::lGenInfo4>}};
const Note currentNotes[] = {{"lLeaseInfo1", rowCaption<R, R::lLeaseInfo1>},
                             {"lLeaseInfo2", rowCaption<R, R::lLeaseInfo2>}};
const Note possibleNotes[] = {{"lPurchaseInfo1", rowCaption<R, R::lPurchaseInfo1>},
                              {"lPurchaseInfo2", rowCaption<R, R::lPurchaseInfo2>}};
// Each question page's notes, in the order of the pages.
const std::span<const Note> pageNotes[] = {generalNotes, currentNotes, possibleNotes};

// A note: a caption of the record across its page, never read back.
TFieldBinding bindNote(const char* name, std::string& (*captionOf)(R&), R& record,
                       QWidget* parent) {
    TFieldBinding b;
    b.kind = FieldKind::Result;
    b.label = new QLabel(parent);
    b.label->setObjectName(name);
    QLabel* label = b.label;
    b.toControl = [label, captionOf, &record] {
        label->setText(QString::fromStdString(captionOf(record)));
    };
    return b;
}

QPushButton* panelButton(const char* name, const QString& caption, int help, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setProperty("helpTopic", help);
    return b;
}

TFormTraits advisorTraits() {
    TFormTraits t;
    t.questionPages = true;
    t.countRuns = false;
    t.numberInReportTitle = false;
    t.optionsHelpTopic = TbufRefinance::OptionsHelpTopic;
    return t;
}

} // namespace

QString withFileExtension(const QString& path, const QString& extension) {
    if (path.isEmpty())
        return path;
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0)
        name.truncate(dot);
    return folder + name + "." + extension;
}

QWidget* TadvRefinance::makePage(const char* name, const QString& group, const QString& mark,
                                 QGridLayout*& grid) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* box = new QGroupBox(group, page);
    grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grids_.push_back(grid);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box, 1);
    if (!mark.isEmpty()) {
        auto* pageMark = new QLabel(mark, page);
        pageMark->setObjectName("lPageMark");
        pageMark->setAlignment(Qt::AlignRight);
        layout->addWidget(pageMark);
    }
    return page;
}

TadvRefinance::TadvRefinance(TSession& session, QWidget* parent)
    : TCalcForm(std::make_unique<TbufRefinance>(&session), TbufRefinance::KindCaption,
                TbufRefinance::HelpTopic, advisorTraits(), parent) {
    setObjectName("advRefinance");
    TbufRefinance& b = refinanceBuffer();
    R& r = b.Record;

    QGridLayout* grid = nullptr;
    const auto pages = TbufRefinance::Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TRefinancePage& p = pages[i];
        QWidget* page = makePage(p.objectName, p.group, p.mark, grid);
        for (const auto& [name, captionOf] : pageNotes[i])
            addFieldTo(page, grid, bindNote(name, captionOf, r, page));
        for (const auto& def : TbufRefinance::PageFields(p))
            addFieldTo(page, grid, bindField(def, r, buffer().Session().Format(), page));
        grid->setRowStretch(grid->rowCount(), 1);
        addPage(page, p.tab);
    }

    QWidget* results = makePage("pgResults", " Results ", QString(), grid);
    resultsGrid_ = grid;
    memo_ = new QPlainTextEdit(results);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFont("Monospace"));
    memo_->setMinimumWidth(memo_->fontMetrics().horizontalAdvance(QString(88, 'x')));
    {
        TFieldBinding m;
        m.kind = FieldKind::Result;
        m.label = new QLabel(results);
        m.control = memo_;
        QPlainTextEdit* memo = memo_;
        m.toControl = [memo, &r] {
            QString text;
            for (const auto& line : r.Narrative)
                text += QString::fromStdString(line) + "\n";
            memo->setPlainText(text);
        };
        addFieldTo(results, grid, std::move(m));
    }
    addPage(results, "Results");

    for (const auto& def : TbufRefinance::Fields().defaults) {
        TFieldBinding field = bindField(def, b.DefaultsRecord, buffer().Session().Format(), this);
        // "Points &are?:" has Alt+A on this page: the payment period shows
        // Alt+Y, and ends in "?:" as the other captions do (its caption,
        // which names the stored value, stays)
        if (std::string_view(def.labelName) == "lDefaultCurrentPyr") {
            QLabel* label = field.label;
            field.toControl = [label, show = field.toControl] {
                show();
                label->setText(label->text().replace("P&ayment", "Pa&yment").trimmed() + "?:");
            };
        }
        addDefaultField(std::move(field));
    }

    btnPrior_ = panelButton("btnPrior", "Pr&ior", 174, this);
    btnNext_ = panelButton("btnNext", "Ne&xt", 175, this);
    btnPrior_->setAccessibleDescription("Prior step");
    btnNext_->setAccessibleDescription("Next step");
    connect(btnPrior_, &QPushButton::clicked, this, [this] { btnPriorClick(); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { btnNextClick(); });
    addPanelButton(btnPrior_);
    addPanelButton(btnNext_);
    finishCreate();
    alignCaptionColumns();

    // Menus
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    file->addAction("&Load", this, [this] { mnuLoadClick(); })->setObjectName("mnuLoad");
    file->addAction("&Save", this, [this] { mnuSaveClick(); })->setObjectName("mnuSave");
    file->addSeparator();
    file->addAction("&Print", this, [this] { btnPrintClick(); })->setObjectName("mnuPrint");
    addOutputActions(file);
    file->addSeparator();
    file->addAction("E&xit", this, [this] { close(); })->setObjectName("mnuExit");
    QMenu* reports = bar->addMenu("Re&ports");
    reports->addAction("&Narrative", this, [this] { showPage(pgResults); })
        ->setObjectName("mnuNarrativeRpt");
    QMenu* navigate = bar->addMenu("Na&vigate");
    navigate->addAction("General Info", this, [this] { showPage(pgGeneral); })
        ->setObjectName("mnuGeneral");
    navigate->addAction("Current Financing", this, [this] { showPage(pgCurrent); })
        ->setObjectName("mnuCurrent");
    navigate->addAction("Possible Financing", this, [this] { showPage(pgPossible); })
        ->setObjectName("mnuPossible");
    navigate->addSeparator();
    navigate->addAction("Narrative", this, [this] { showPage(pgResults); })
        ->setObjectName("mnuNarrative");
    navigate->addSeparator();
    navigate->addAction("Options", this, [this] { showPage(pgOptions); })
        ->setObjectName("mnuOptions");
    navigate->addSeparator();
    navigate->addAction("Prior", this, [this] { btnPriorClick(); })->setObjectName("mnuPrior");
    navigate->addAction("Next", this, [this] { btnNextClick(); })->setObjectName("mnuNext");
    QMenu* help = bar->addMenu("&Help");
    help->addAction("&Refinance Advisor", this, [this] { btnHelpClick(); })
        ->setObjectName("mnuHelpWindow");
    help->addAction("&Contents", this, [] { showHelp(HelpTopic::Contents); })
        ->setObjectName("mnuHelpContents");
    // Alt+H opens the Help menu; the button keeps F1
    yieldButtonAccelerators();
    layout()->setMenuBar(bar);
    setMinimumWidth(640);
}

void TadvRefinance::alignCaptionColumns() {
    // the fields stand in one column on every page: the caption column is
    // as wide as the widest caption of all pages (the notes span the grid)
    int widest = 0;
    for (const auto& f : fields())
        if (f.control && f.label && f.kind != FieldKind::Result)
            widest = std::max(widest, f.label->sizeHint().width());
    // (the narrative has no caption: it takes the page's whole width)
    for (QGridLayout* grid : grids_)
        if (grid != resultsGrid_)
            grid->setColumnMinimumWidth(0, widest);
}

void TadvRefinance::showPage(int page) {
    pageControl()->setCurrentIndex(page);
}

void TadvRefinance::btnNextClick() {
    const int page = pageControl()->currentIndex();
    if (page >= pgResults)
        return;
    showPage(page + 1);
    // The page reached is Results: analyse. An error leaves the inputs as
    // typed and the previous narrative showing.
    if (page + 1 == pgResults)
        btnCalcClick();
}

void TadvRefinance::showEvent(QShowEvent* event) {
    TCalcForm::showEvent(event);
    const bool hints = showButtonHints();
    btnPrior_->setToolTip(hints ? QString("Prior step") : QString());
    btnNext_->setToolTip(hints ? QString("Next step") : QString());
}

void TadvRefinance::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && pageControl()->currentIndex() < pgResults &&
        !qobject_cast<QPushButton*>(focusWidget())) {
        btnNextClick();
        return;
    }
    TCalcForm::keyPressEvent(event);
}

void TadvRefinance::btnPriorClick() {
    const int page = pageControl()->currentIndex();
    if (page > pgGeneral)
        showPage(page - 1);
}

void TadvRefinance::enablePanel(bool enabled) {
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo"})
        if (auto* b = findChild<QPushButton*>(name))
            b->setEnabled(enabled);
}

void TadvRefinance::pageChanged(int from, int to) {
    // leave step
    if (from == pgOptions)
        enablePanel(true);
    if (from == pgPossible)
        btnNext_->setText("Ne&xt");
    // enter step
    btnPrior_->setEnabled(to != pgGeneral);
    btnNext_->setEnabled(to <= pgPossible);
    const char* focus = nullptr;
    switch (to) {
    case pgOptions:
        enablePanel(false);
        btnPrior_->setEnabled(false);
        btnNext_->setEnabled(false);
        break;
    case pgPossible:
        btnNext_->setText("&Calc");
        focus = "oedPossibleLender";
        break;
    case pgCurrent:
        focus = "oedCurrentLender";
        break;
    case pgGeneral:
        focus = "oedAsset";
        break;
    default:
        break;
    }
    if (focus)
        if (auto* w = findChild<QWidget*>(focus))
            w->setFocus();
}

void TadvRefinance::saveAnalysis(const QString& fileName) {
    const bool saved = runCommand(this, [&] {
        ControlsToRecord();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        refinanceBuffer().SaveToFile(fileName.toStdString());
    });
    if (saved) {
        showSaved(fileName);
        rememberRecent(fileName);
    }
}

void TadvRefinance::rememberRecent(const QString& fileName) const {
    if (buffer().Session().HasSettings())
        TRecentFiles(buffer().Session().Settings())
            .Add(QFileInfo(fileName).absoluteFilePath().toStdString());
}

bool TadvRefinance::loadAnalysis(const QString& fileName) {
    const bool loaded = runCommand(this, [&] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        refinanceBuffer().LoadFromFile(fileName.toStdString());
        RecordToControls();
    });
    // the analysis of the loaded case on the Results page
    if (loaded) {
        recalculateQuietly();
        rememberRecent(fileName);
    }
    return loaded;
}

namespace {
const char* const fileFilter = "Refinance Advisor (*.ref)";

// The "Data" folder of the store, else the program's folder.
QString dataFolder(const TSession& session) {
    const std::string data = session.Settings().Data();
    return data.empty() ? QCoreApplication::applicationDirPath() : QString::fromStdString(data);
}

void rememberFolder(const TSession& session, const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    session.Settings().SetData(QDir::toNativeSeparators(folder + "/").toStdString());
}
} // namespace

void TadvRefinance::mnuSaveClick() {
    const QString chosen = QFileDialog::getSaveFileName(
        this, "Save Analysis", suggestedFile(dataFolder(buffer().Session()), "ref"), fileFilter,
        nullptr);
    // a cancelled dialog writes nothing
    if (chosen.isEmpty())
        return;
    const QString fileName = withFileExtension(chosen, TbufRefinance::FileExtension);
    rememberFolder(buffer().Session(), fileName);
    saveAnalysis(fileName);
}

void TadvRefinance::mnuLoadClick() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, "Load Analysis", dataFolder(buffer().Session()),
                                     QString(fileFilter) + ";;All files (*)", nullptr);
    if (chosen.isEmpty())
        return;
    rememberFolder(buffer().Session(), chosen);
    loadAnalysis(chosen);
}

} // namespace quorvant
