#pragma once

#include "core/foundation/text_forms.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLineEdit;

namespace quorvant {

class TNumericEdit;
class TStRegIniEx;

// The program-wide defaults the "Global Options..." dialog edits.
struct TGlobalOptionsRecord {
    float AnnualRate = 0;
    float Points = 0;
    int PointsAre = 1;
    int CompoundingPeriod = 6;
    int AmortizingMethod = 0;
    int RateBasis = 0;
    int ApplyUSRule = 0;
    int DaysPerYear = 0; // item index: 0 Actual/360, 1 Actual/365 (stored as 3 and 4)
    std::string Data;
    std::string Preparer;
    std::string Database;
    int PaymentPeriod = 5;
    // the options of the pages whose tabs are not shown
    int LoanAccelerationMethod = 0;
    int UseForStartingDate = 2;
    int TwiceMonthlyPaymentDays = 0;
    int OddDaysInterestPaidWhen = 1;
    int OddDaysInterestCalculation = 2;
    int ShortPeriodInterestPaidHow = 1;
    int ShortPeriodInterestCalculation = 2;
    int PaymentMethod = 0;
    int DepreciationMethod = 1;
    int IRSConvention = 0;
    int TaxEffect = 0;
    int InterestAndPointsAre = 0;

    static constexpr std::size_t PreparerLength = 40;
    static constexpr std::size_t PathLength = 255;

    // The values the store holds.
    static TGlobalOptionsRecord FromStore(const TStRegIniEx& store);
    // Writes each value through its store setter (which writes only changes).
    void WriteTo(TStRegIniEx& store) const;
};

// "Global Options...": the program-wide defaults calculators load as "Global".
class TfrmGlobalSettings : public QDialog {
    Q_OBJECT
public:
    TfrmGlobalSettings(TStRegIniEx& store, const TNumberFormat& format, QWidget* parent = nullptr);

    TGlobalOptionsRecord Record;

    void RecordToControls();
    void ControlsToRecord();
    void btnDefaultsClick();
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* combo(const char* name) const;

    TStRegIniEx& store_;
    TNumericEdit* oedRate_;
    TNumericEdit* oedPoints_;
    QLineEdit* edData_;
    QLineEdit* edPreparer_;
    QLineEdit* edDatabase_;
};

} // namespace quorvant
