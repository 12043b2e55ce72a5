#pragma once
// A date field that reads and shows "jj/mm/aaaa" whatever the desktop's
// locale, with a calendar that drops down from its button. A day typed (then
// Enter or leaving the field) or clicked in the calendar becomes its value
// and sends wxEVT_DATE_CHANGED as the toolkit's date picker does; a text
// that is no day of the allowed range is refused with a message and the
// field shows its value again.
#include <functional>
#include <string>

#include <wx/combo.h>
#include <wx/datetime.h>

#include "shell/controls/core/DateText.h"

class CDateField : public wxComboCtrl {
public:
    // `complain` shows a refusal (Windows-1252); a message box by default.
    CDateField(wxWindow* parent, wxWindowID id, const DayMonthYear& value,
               std::function<void(const std::string&)> complain = nullptr);

    DayMonthYear GetDay() const { return m_value; }
    // Shows the day; no event.
    void SetDay(const DayMonthYear& day);
    void SetRange(const DayMonthYear& first, const DayMonthYear& last);
    // What Enter and leaving the field do with the typed text: true when it
    // was taken (or unchanged).
    bool CommitText();
    // A day chosen in the calendar.
    void Choose(const DayMonthYear& day);

private:
    bool InRange(const DayMonthYear& day) const;
    void SendChanged();

    DayMonthYear m_value;
    DayMonthYear m_first{1, 1, 1900};
    DayMonthYear m_last{31, 12, 2099};
    std::function<void(const std::string&)> m_complain;
    bool m_complaining = false;
};
