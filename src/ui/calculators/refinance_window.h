#pragma once

#include "calculators/buf_refinance.h"
#include "ui/framework/calc_form.h"

#include <vector>

class QGridLayout;
class QPlainTextEdit;

namespace quorvant {

// The name a chosen file is saved under: the extension `extension` on the
// file name (whatever followed its last '.' is replaced, or the extension is
// appended); the folders of the path are never changed. Empty stays empty.
QString withFileExtension(const QString& path, const QString& extension);

// The Refinance advisor window: three question pages, the Results page with
// the narrative of the analysis, and the Options page; Prior and Next walk
// the pages, and Next on the last question page ("&Calc") runs the analysis.
class TadvRefinance : public TCalcForm {
    Q_OBJECT
public:
    enum Page { pgGeneral, pgCurrent, pgPossible, pgResults, pgOptions };

    explicit TadvRefinance(TSession& session, QWidget* parent = nullptr);

    TbufRefinance& refinanceBuffer() const { return static_cast<TbufRefinance&>(buffer()); }

    void btnNextClick();
    void btnPriorClick();
    // Moves to a page; reaching Results this way shows the last narrative.
    void showPage(int page);
    // The File menu: the analysis file chosen in a dialog.
    void mnuSaveClick();
    void mnuLoadClick();
    // The file commands without their dialogs; an error is shown and the
    // window keeps its values.
    void saveAnalysis(const QString& fileName);
    // Loads an analysis file; false after the message when it could not.
    bool loadAnalysis(const QString& fileName);

protected:
    void pageChanged(int from, int to) override;
    void showEvent(QShowEvent* event) override;
    // Enter in a field moves on (and runs the analysis on the last question page).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The file first in File > Recent Files.
    void rememberRecent(const QString& fileName) const;
    QWidget* makePage(const char* name, const QString& group, const QString& mark,
                      QGridLayout*& grid);
    void enablePanel(bool enabled);
    void alignCaptionColumns();

    // The question pages' grids: one caption column width for them all.
    std::vector<QGridLayout*> grids_;
    QGridLayout* resultsGrid_ = nullptr;
    QPushButton* btnPrior_;
    QPushButton* btnNext_;
    QPlainTextEdit* memo_;
};

} // namespace quorvant
