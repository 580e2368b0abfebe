#include "core/equations/apr.h"

#include "core/equations/period_tables.h"
#include "core/foundation/errors.h"

#include <cctype>
#include <cmath>
#include <string>

namespace quorvant {

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throw EQuorvantError(0, "Cannot compute the annual percentage rate: " + why + ".");
}

// Months in one unit-period of a month-based frequency; 0 for the others.
int monthsPerUnit(PaymentFrequency unit) {
    switch (unit) {
    case PaymentFrequency::Monthly:
        return 1;
    case PaymentFrequency::BiMonthly:
        return 2;
    case PaymentFrequency::Quarterly:
        return 3;
    case PaymentFrequency::Semiannually:
        return 6;
    case PaymentFrequency::Annually:
        return 12;
    default:
        return 0;
    }
}

// Days in one unit-period of a day- or week-based frequency; 0 for the others.
int daysPerUnit(PaymentFrequency unit) {
    switch (unit) {
    case PaymentFrequency::Daily:
        return 1;
    case PaymentFrequency::Weekly:
        return 7;
    case PaymentFrequency::BiWeekly:
        return 14;
    case PaymentFrequency::Every4Weeks:
        return 28;
    default:
        return 0;
    }
}

bool isMonthEnd(const DayMonthYear& d) {
    return d.day == DaysInMonth(d.month, d.year);
}

// `date` moved back `months` months: the same day, cut to the month's last
// day; a month end stays a month end.
Date monthsBack(const DayMonthYear& d, int months) {
    int month = d.month - months;
    int year = d.year;
    while (month < 1) {
        month += 12;
        --year;
    }
    const int last = DaysInMonth(month, year);
    return DMYtoDate(isMonthEnd(d) ? last : std::min(d.day, last), month, year);
}

// Whole months from `start` counted back from `date`, and the days left.
void monthsAndDays(Date start, Date date, long long& months, long long& days) {
    const DayMonthYear s = DateToDMY(start);
    const DayMonthYear d = DateToDMY(date);
    int m = (d.year - s.year) * 12 + (d.month - s.month);
    Date back = monthsBack(d, m);
    while (m > 0 && back < start)
        back = monthsBack(d, --m);
    months = m;
    days = back - start;
}

// The time of each payment from the start, in the units the method counts:
// US whole unit-periods and fraction; EU whole months (of a twelfth of a
// year) and days (of 365 a year).
struct Times {
    std::vector<long long> whole;
    std::vector<long double> rest;
};

Times timesOf(const TAprInputs& in) {
    Times t;
    t.whole.reserve(in.payments.size());
    t.rest.reserve(in.payments.size());
    const bool monthBased =
        monthsPerUnit(in.unitPeriod) > 0 || in.unitPeriod == PaymentFrequency::TwiceMonthly;
    for (const TCashFlow& p : in.payments) {
        if (in.method == AprMethod::Us) {
            const TUnitTime u = UnitPeriodsBetween(in.start, p.date, in.unitPeriod);
            t.whole.push_back(u.whole);
            t.rest.push_back(u.fraction);
        } else if (monthBased) {
            long long months = 0, days = 0;
            monthsAndDays(in.start, p.date, months, days);
            t.whole.push_back(months);
            t.rest.push_back(static_cast<long double>(days));
        } else {
            t.whole.push_back(0);
            t.rest.push_back(static_cast<long double>(p.date - in.start));
        }
    }
    return t;
}

// base^n for n that mostly grow by one from call to call.
class StepPower {
public:
    explicit StepPower(long double base) : base_(base) {}
    long double operator()(long long n) {
        if (n == n_ + 1)
            value_ *= base_;
        else if (n != n_)
            value_ = std::pow(base_, static_cast<long double>(n));
        n_ = n;
        return value_;
    }

private:
    long double base_;
    long long n_ = 0;
    long double value_ = 1;
};

// The present value of the payments at rate `r` (US: per unit-period; EU:
// effective a year) and its derivative by r.
struct Value {
    long double pv = 0;
    long double slope = 0;
};

Value presentValue(const TAprInputs& in, const Times& t, long double r) {
    Value v;
    const std::size_t n = in.payments.size();
    if (in.method == AprMethod::Us) {
        StepPower discount(1.0L / (1.0L + r));
        long double byWhole = 0, byFraction = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const long double f = t.rest[k];
            const long double odd = 1.0L / (1.0L + f * r);
            const long double term = in.payments[k].amount * discount(t.whole[k]) * odd;
            v.pv += term;
            byWhole += term * static_cast<long double>(t.whole[k]);
            byFraction += term * f * odd;
        }
        v.slope = -(byFraction + byWhole / (1.0L + r));
    } else {
        // (1 + X)^-t with t = months / 12 + days / 365
        const long double l = std::log1p(r);
        StepPower perMonth(std::exp(-l / 12.0L));
        StepPower perDay(std::exp(-l / 365.0L));
        for (std::size_t k = 0; k < n; ++k) {
            const long double years =
                static_cast<long double>(t.whole[k]) / 12.0L + t.rest[k] / 365.0L;
            const long double days = t.rest[k];
            const long double dayFactor = days == std::floor(days)
                                              ? perDay(static_cast<long long>(days))
                                              : std::exp(-l * days / 365.0L);
            const long double term = in.payments[k].amount * perMonth(t.whole[k]) * dayFactor;
            v.pv += term;
            v.slope -= term * years;
        }
        v.slope /= 1.0L + r;
    }
    return v;
}

int unitPeriodsPerYear(PaymentFrequency unit) {
    return PeriodsPerYear(codes::code(unit));
}

void check(const TAprInputs& in) {
    if (!(std::isfinite(in.amountFinanced) && in.amountFinanced > 0))
        refuse("the amount financed must be more than zero");
    if (!IsValidDate(in.start))
        refuse("the start date is not a date");
    if (in.payments.empty())
        refuse("there are no payments");
    Date last = in.start;
    for (const TCashFlow& p : in.payments) {
        if (!IsValidDate(p.date))
            refuse("a payment date is not a date");
        if (p.date < in.start)
            refuse("a payment is dated before the start of the loan");
        if (p.date < last)
            refuse("the payments are not in date order");
        last = p.date;
        if (!(std::isfinite(p.amount) && p.amount >= 0 && p.amount < 1e15L))
            refuse("a payment is not an amount of money");
    }
}

} // namespace

bool ParseAprMethod(std::string_view text, AprMethod& method) {
    std::string lower;
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "us")
        method = AprMethod::Us;
    else if (lower == "eu")
        method = AprMethod::Eu;
    else
        return false;
    return true;
}

TUnitTime UnitPeriodsBetween(Date start, Date date, PaymentFrequency unit) {
    TUnitTime u;
    if (const int days = daysPerUnit(unit); days > 0) {
        const long long between = date - start;
        u.whole = between / days;
        u.fraction = static_cast<long double>(between % days) / days;
        return u;
    }
    long long months = 0, days = 0;
    monthsAndDays(start, date, months, days);
    if (unit == PaymentFrequency::TwiceMonthly) {
        // semimonths: two a month, and whole semimonths of 15 days in the rest
        u.whole = 2 * months + days / 15;
        u.fraction = static_cast<long double>(days % 15) / 15.0L;
        return u;
    }
    const int m = monthsPerUnit(unit);
    u.whole = months / m;
    u.fraction = static_cast<long double>((months % m) * 30 + days) / (30.0L * m);
    return u;
}

long double AprEquationBalance(const TAprInputs& in, long double i) {
    return presentValue(in, timesOf(in), i).pv - in.amountFinanced;
}

TAprResult SolveApr(const TAprInputs& in) {
    check(in);
    const Times t = timesOf(in);
    const long double a = in.amountFinanced;
    const int perYear = in.method == AprMethod::Us ? unitPeriodsPerYear(in.unitPeriod) : 1;
    // The present value falls as the rate grows: the answer lies between 0
    // and the rate of 1,000 % a year when the payments repay the amount at
    // the first and not at the second.
    long double lo = 0;
    long double hi = in.method == AprMethod::Us ? 10.0L / perYear : 10.0L;
    const long double atZero = presentValue(in, t, lo).pv - a;
    if (atZero < -1e-9L * a)
        refuse("the payments never repay the amount financed");
    TAprResult result;
    if (atZero <= 1e-9L * a)
        return result; // no charge at all: a rate of 0
    if (presentValue(in, t, hi).pv - a > 0)
        refuse("the rate is beyond 1,000 % a year");
    // Start from the simple-interest rate of the charge over the payments'
    // mean time, a close guess for loans of any length.
    long double total = 0, timed = 0;
    for (std::size_t k = 0; k < in.payments.size(); ++k) {
        const long double when =
            in.method == AprMethod::Us
                ? static_cast<long double>(t.whole[k]) + t.rest[k]
                : static_cast<long double>(t.whole[k]) / 12.0L + t.rest[k] / 365.0L;
        total += in.payments[k].amount;
        timed += in.payments[k].amount * when;
    }
    long double r = timed > 0 ? (total / a - 1) / (timed / total) : hi / 2;
    if (!(r > lo && r < hi))
        r = hi / 2;
    for (int n = 1; n <= 200; ++n) {
        result.iterations = n;
        const Value v = presentValue(in, t, r);
        const long double g = v.pv - a;
        if (std::fabs(g) <= 1e-15L * a)
            break;
        if (g > 0)
            lo = r;
        else
            hi = r;
        long double next = v.slope < 0 ? r - g / v.slope : (lo + hi) / 2;
        // a Newton step that leaves the bracket is replaced by its midpoint
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        const bool settled = std::fabs(next - r) <= 1e-18L * (1 + r);
        r = next;
        if (settled)
            break;
    }
    result.periodicRate = r;
    result.annualRate = r * perYear * 100;
    return result;
}

} // namespace quorvant
