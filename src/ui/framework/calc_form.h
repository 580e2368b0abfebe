#pragma once

#include "calculators/calc_buffer.h"
#include "ui/framework/field_binding.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <memory>
#include <vector>

class QAction;
class QGridLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace quorvant {

class TCalcForm;
class TFitScrollArea;

// Whether a window whose frame is `frame` shows its title bar on a screen.
bool titleBarOnSomeScreen(const QRect& frame);
// Keeps the frame of a window that was just shown at `frameCorner` while the
// window manager settles it.
void keepFrameAt(QWidget* window, QPoint frameCorner);

// How a calculator window differs from the common shape. A question-and-
// answer window (an advisor) has its own pages instead of the Calculator
// page, its buttons on a panel below the pages, and no Calc button.
struct TFormTraits {
    bool questionPages = false;
    // Counts the openings of the kind under "Run times".
    bool countRuns = true;
    // The report title carries the window number ("Loan Calculator 2").
    bool numberInReportTitle = true;
    // The help topic of the Options page; 0: the window's own.
    int optionsHelpTopic = 0;
};

// A cell of the launcher's slot table: the window that holds it, or empty.
using TCalcSlot = QPointer<TCalcForm>;

// The conventions every calculator window shares: the Calculator and
// Options pages, the seven buttons, the record/controls transfer from the
// field table, start values, solved-field markers, positions, the Windows
// menu entry. A calculator adds its field table, its buffer and its specifics.
class TCalcForm : public QWidget {
    Q_OBJECT
public:
    ~TCalcForm() override;

    // The launcher is going: its slot is no longer this window's to clear.
    void ForgetSlot() { slot_ = nullptr; }
    // Called by the launcher right after it creates the window.
    void Initialize(int number, TCalcSlot* slot, bool savePositions, bool restorePositions,
                    bool showButtonHints);
    // The same with the hint options: tooltips of the fields (ShowHints) and
    // of the toolbar's buttons (ShowToolbarHints).
    void Initialize(int number, TCalcSlot* slot, bool savePositions, bool restorePositions,
                    bool showButtonHints, bool showHints, bool showToolbarHints);
    // The hint options changed while the window is open: applied at once.
    void SetHintOptions(bool showHints, bool showToolbarHints);
    bool showHints() const { return showHints_; }
    bool showToolbarHints() const { return showToolbarHints_; }
    void AttachToWindowsMenu(QMenu* windowsMenu);
    // Fits the window in a screen's available size: its minimum and its size
    // no larger than the room (the page scrolls instead). Initialize does it
    // for the screen the window opens on.
    void fitToScreen(const QSize& available);

    void RecordToControls();
    void ControlsToRecord();
    void DefaultsToControls();
    void ControlsToDefaults();
    void MarkSolvedField();
    void UpdateOptionsPage();

    // The buttons' commands; errors are shown in the error box.
    virtual void btnCalcClick();
    virtual void btnResetClick();
    virtual void btnUndoClick();
    virtual void btnCopyClick();
    virtual void btnPrintClick();
    void btnHelpClick();
    // The report set-up (preview, printer or PDF file), and a PDF file
    // straight away; both work with no printer installed.
    void printPreview();
    void saveAsPdf();
    bool saveAsPdfTo(const QString& path);
    // "Print Preview..." and "Save as PDF..." added to a menu or a window.
    void addOutputActions(QWidget* menuOrWindow);
    void btnCloseClick() { close(); }

    TCalcBuffer& buffer() const { return *buffer_; }
    int number() const { return number_; }
    bool calculated() const { return calculated_; }
    QAction* windowsMenuItem() const { return windowsItem_; }
    // Whether Initialize put the window at its stored position.
    bool placedFromStore() const { return placedFromStore_; }
    QTabWidget* pageControl() const { return pages_; }
    const std::vector<TFieldBinding>& fields() const { return fields_; }

    // Red until the first successful Calc, green after.
    // Green for a result calculated from the inputs shown, red for a stale
    // one; on a dark window both are light, so that they stand out there too.
    static QColor markerColour(bool calculated, const QColor& window = QColor(Qt::white));

protected:
    // FormCreate: the calculator's buffer, its kind caption and help topic.
    TCalcForm(std::unique_ptr<TCalcBuffer> buffer, const QString& kindCaption, int helpTopic,
              QWidget* parent);
    TCalcForm(std::unique_ptr<TCalcBuffer> buffer, const QString& kindCaption, int helpTopic,
              const TFormTraits& traits, QWidget* parent);

    // Question pages: a page inserted before the Options page, a field of the
    // record placed in `grid` on `page` (a field without a control is a note
    // across the grid), and a button of the panel, placed after "&Undo".
    void addPage(QWidget* page, const QString& caption);
    void addFieldTo(QWidget* page, QGridLayout* grid, TFieldBinding field);
    void addPanelButton(QPushButton* button);
    // Runs after every change of page, with the page left and the page shown.
    virtual void pageChanged(int from, int to);
    // A file dialog's start: the last folder used (else, or when not
    // `lastUsed`, `folder`) and a name for the file from what the window
    // holds, with `extension`.
    QString suggestedFile(const QString& folder, const QString& extension,
                          bool lastUsed = true) const;
    // The name a file of this window is suggested under (without extension).
    virtual QString suggestedName() const;
    // Remembers the folder of a file chosen in a dialog.
    void rememberFileFolder(const QString& file) const;
    QWidget* optionsPage() const { return optionsPage_; }
    bool showButtonHints() const { return showButtonHints_; }

    // Adds a field of the Calculator page, or of the Local Defaults group.
    void addField(TFieldBinding field);
    void addDefaultField(TFieldBinding field);
    // A centred note under the Calculator page's fields.
    void addNote(const QString& text);
    // Ends construction: lays out buttons and pages, applies the masks,
    // links the fields of a term in days or dates.
    void finishCreate();
    // Calculates the record the window shows without a word: a case that
    // cannot be calculated, or whose inputs the calculation would change,
    // keeps its record and shows its inputs alone. True when calculated.
    bool recalculateQuietly();
    // A button whose Alt letter a field's caption or a menu has gives it up.
    void yieldButtonAccelerators();
    // Editing any input turns the solved-field marker red (not calculated).
    void unmarkOnEdit();
    // Results shown greyed (and the marker red) while they do not belong to
    // the inputs; cleared by a successful Calc or by Undo.
    void resultsStale(bool stale);
    bool resultsAreStale() const { return stale_; }

    QWidget* calculatorPage() const { return calculatorPage_; }
    // Shows the status strip, which stays hidden while nothing uses it.
    QStatusBar* statusBar() const;
    // Confirms a save in the status strip, naming the file.
    void showSaved(const QString& path);
    QPushButton* button(const char* name) const;
    // True while RecordToControls moves the record into the controls.
    bool transferring() const { return transferring_; }
    void setCalculated(bool calculated) { calculated_ = calculated; }

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void watchInputs();
    void PageControl1Change(int index);
    // True when the start values are the last calculation brought back.
    bool chooseStartValues();
    void linkTermFields();
    // Shows what the buffer says about its term (a term running backwards).
    void showTermStatus();
    // Moves a field caption's key letter that another caption or a button of
    // the window already has to a free letter of the caption (as shown; the
    // caption kept in the settings stays as it is).
    void resolveKeyLetters(const std::vector<TFieldBinding>& fields, const QWidget* page) const;
    void applyHints();
    // The tooltips of the fields and the toolbars, as the hint options say.
    void applyFieldAndToolbarHints();
    // Read-only fields (results, weekday names) on the window's colour of
    // the palette in use, so that they never look like inputs.
    void shadeReadOnlyFields();
    QString windowKey() const;
    std::string reportTitle() const;

    std::unique_ptr<TCalcBuffer> buffer_;
    TFormTraits traits_;
    std::vector<QPushButton*> panelButtons_;
    QString kind_;
    int helpTopic_;
    int number_ = 1;
    TCalcSlot* slot_ = nullptr;
    bool savePositions_ = true, restorePositions_ = true, showButtonHints_ = true;
    bool showHints_ = true, showToolbarHints_ = true;
    bool calculated_ = false;
    bool placedFromStore_ = false;
    QPoint storedCorner_;
    // the inputs changed, or Calc failed, since the results were calculated
    bool stale_ = false;
    // the record as it was before a Reset since the last Calc, for Undo
    std::any beforeReset_;
    bool shown_ = false;
    bool transferring_ = false;
    QString termStatus_;
    QPointer<QAction> windowsItem_;
    QPointer<QMenu> windowsMenu_;

    QSize wished_;
    bool fitted_ = false;
    TFitScrollArea* scroll_ = nullptr;
    QTabWidget* pages_;
    QWidget* calculatorPage_;
    QWidget* optionsPage_;
    QGridLayout* fieldGrid_;
    QGridLayout* defaultsGrid_;
    QGroupBox* gbWhenOpens_;
    QGroupBox* gbDefaultsAre_;
    QGroupBox* gbLocalDefaults_;
    QStatusBar* statusBar_;
    QPushButton *btnCalc_, *btnClose_, *btnHelp_, *btnPrint_, *btnCopy_, *btnReset_, *btnUndo_;
    std::vector<TFieldBinding> fields_;
    std::vector<TFieldBinding> defaultFields_;
    std::vector<TFieldBinding> radios_;
    int lastPage_ = 0;
};

} // namespace quorvant
