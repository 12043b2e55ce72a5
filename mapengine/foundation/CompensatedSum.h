#pragma once
// A sum of many doubles that keeps the low-order part each addition drops
// (Neumaier's compensated summation): two million sales of cents add up to
// the cent, where a plain double drifts by a cent or more and a float by
// hundreds of thousands of euros.
#include <cmath>

class CCompensatedSum {
public:
    void Add(double value)
    {
        const double sum = m_sum + value;
        m_carry += std::fabs(m_sum) >= std::fabs(value) ? (m_sum - sum) + value : (value - sum) + m_sum;
        m_sum = sum;
    }
    double Value() const { return m_sum + m_carry; }
    void Clear() { m_sum = m_carry = 0; }

private:
    double m_sum = 0;
    double m_carry = 0;
};
