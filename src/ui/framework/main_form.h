#pragma once

#include <QObject>
#include <QPointer>

namespace quorvant {

class TfrmLoanCalcMain;
class TSession;
class TStRegIniEx;

// Owns the program's life: shows the launcher of `session` (which has a
// settings store and outlives it) and ends the program when the launcher
// closes. It is never seen.
class TfrmMain : public QObject {
    Q_OBJECT
public:
    explicit TfrmMain(TSession& session, QObject* parent = nullptr);
    ~TfrmMain() override;

    TfrmLoanCalcMain* launcher() const { return launcher_; }
    // The screen-resolution notice for narrow screens, shown on the first five runs.
    static bool wantsResolutionMessage(int screenWidth, int runTimes);
    static QString resolutionMessage();

    void start();

private:
    TSession& session_;
    TStRegIniEx& store_;
    QPointer<TfrmLoanCalcMain> launcher_;
};

} // namespace quorvant
