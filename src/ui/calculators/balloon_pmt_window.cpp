#include "ui/calculators/balloon_pmt_window.h"

namespace quorvant {

TcalcBallPmt::TcalcBallPmt(QWidget* parent) : TDescribedCalcForm(parent) {
    setObjectName("calcBallPmt");
    TbufBalloonPmt& b = ballPmtBuffer();
    addNote(QString::fromStdString(b.Record.captions[TBallPmtRecord::lHelpText]));
    finishCreate();
    unmarkOnEdit();
}

} // namespace quorvant
