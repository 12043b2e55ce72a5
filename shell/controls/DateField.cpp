/*
 * Keeps a day as a DayMonthYear and shows it as text in a combo field whose drop-down is a
 * calendar. Typed text is checked by CommitText on Enter or on leaving the field, and a calendar
 * click goes through Choose. Both paths end in SetDay, which rewrites the text; only Choose sends
 * wxEVT_DATE_CHANGED, and only when the day differs. A refused text puts the last good day back
 * and shows one message, through the complain callback when one is given. The popup reads the
 * field's day each time it opens and never edits the text.
 */
#include "shell/controls/DateField.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/dateevt.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "shell/controls/ControlSupport.h"

namespace {

constexpr const char* kNotADay =
    "Date non valide : saisissez le jour, le mois et l'ann\xE9" "e sous la forme jj/mm/aaaa (31/03/2009).";
// %s, %s: the first and the last day allowed.
constexpr const char* kOutOfRange = "La date doit \xEAtre comprise entre le %s et le %s.";

wxDateTime ToDateTime(const DayMonthYear& d)
{
    // wxDateTime counts months from zero: month 3 becomes wxDateTime::Mar, whose value is 2.
    // FromDateTime adds the 1 back.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.day), static_cast<wxDateTime::Month>(d.month - 1),
                      d.year);
}

DayMonthYear FromDateTime(const wxDateTime& t)
{
    return {t.GetDay(), static_cast<int>(t.GetMonth()) + 1, t.GetYear()};
}

// The calendar under the field: a click on a day chooses it; the arrows and
// the month and year lists only move the calendar.
class CDatePopup : public wxGenericCalendarCtrl, public wxComboPopup {
public:
    bool Create(wxWindow* parent) override
    {
        // No date is set here; OnPopup sets it before each showing.
        if (!wxGenericCalendarCtrl::Create(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                           wxCAL_MONDAY_FIRST | wxCAL_SHOW_HOLIDAYS | wxBORDER_SIMPLE))
            return false;
        Bind(wxEVT_LEFT_DOWN, &CDatePopup::OnLeftDown, this);
        return true;
    }
    wxWindow* GetControl() override { return this; }
    // Made on the first drop-down: a window with date fields opens sooner.
    bool LazyCreate() override { return true; }
    void SetStringValue(const wxString&) override {}
    // The field keeps its own text: the calendar only ever chooses a day.
    wxString GetStringValue() const override { return GetComboCtrl()->GetValue(); }
    // Each opening starts on the field's current day, so the calendar never stays on a day that
    // was refused.
    void OnPopup() override { SetDate(ToDateTime(Field()->GetDay())); }
    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = GetBestSize();
        // The calendar is at least as wide as the field, and as tall as it needs.
        return wxSize(std::max(minWidth, best.x), best.y);
    }

private:
    CDateField* Field() const { return static_cast<CDateField*>(GetComboCtrl()); }
    void OnLeftDown(wxMouseEvent& e)
    {
        wxDateTime day;
        // Presses on the arrows, on the month and year lists or outside the days are skipped on,
        // so the calendar handles them itself.
        if (HitTest(e.GetPosition(), &day) != wxCAL_HITTEST_DAY || !day.IsValid()) {
            e.Skip();
            return;
        }
        // Closed before Choose, so the change event is sent with the popup already gone.
        Dismiss();
        Field()->Choose(FromDateTime(day));
    }
};

} // namespace

CDateField::CDateField(wxWindow* parent, wxWindowID id, const DayMonthYear& value,
                       std::function<void(const std::string&)> complain)
    : wxComboCtrl(parent, id, tvc::ToWx(FormatDayMonthYear(value)), wxDefaultPosition, wxDefaultSize,
                  wxTE_PROCESS_ENTER),
      m_value(value),
      m_complain(std::move(complain))
{
    SetPopupControl(new CDatePopup);
    // Wide enough for a whole date and the drop-down button.
    const int text = (GetTextCtrl() ? GetTextCtrl()->GetTextExtent("00/00/0000") : GetTextExtent("00/00/0000")).x;
    // 40 pixels of margin are added to the text and the button: a text of 70 and a button of 20
    // give 130.
    SetMinSize(wxSize(text + GetButtonSize().x + 40, -1));
    // wxTE_PROCESS_ENTER, given in the constructor, is what makes Enter raise this event.
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitText(); });
    if (wxTextCtrl* edit = GetTextCtrl())
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            // Skip lets the text control finish its own focus handling.
            e.Skip();
            // After the focus has moved: a message box here would take it back.
            CallAfter([this] { CommitText(); });
        });
}

void CDateField::SetDay(const DayMonthYear& day)
{
    m_value = day;
    // ChangeValue sends no text event, so showing a day never looks like typing.
    ChangeValue(tvc::ToWx(FormatDayMonthYear(day)));
}

void CDateField::SetRange(const DayMonthYear& first, const DayMonthYear& last)
{
    m_first = first;
    m_last = last;
}

bool CDateField::InRange(const DayMonthYear& day) const
{
    // Both bounds are included: with the default range, 31/12/2099 is taken and 01/01/2100 is
    // refused.
    return CompareDayMonthYear(day, m_first) >= 0 && CompareDayMonthYear(day, m_last) <= 0;
}

bool CDateField::CommitText()
{
    DayMonthYear typed;
    const std::string text = tvc::FromWx(GetValue());
    // Text that still equals the value's own format is accepted at once, so leaving an untouched
    // field sends nothing and shows nothing.
    if (text == FormatDayMonthYear(m_value))
        return true;
    const bool read = ParseDayMonthYear(text, typed);
    if (read && InRange(typed)) {
        Choose(typed);
        return true;
    }
    // The text is put back before the message, so a commit run while the message is up finds the
    // value's own text and returns true.
    SetDay(m_value);
    // Only one message at a time: a second refusal while one is shown just restores the text.
    if (m_complaining)
        return false;
    std::string message = kNotADay;
    // A text that read as a day was refused for its range, so the range message replaces the
    // format one.
    if (read) {
        const std::string first = FormatDayMonthYear(m_first), last = FormatDayMonthYear(m_last);
        // Enough room: "01/01/1900" and "31/12/2099" add 20 characters, the two "%s" in the format
        // free 4, and 1 is left for the terminating zero.
        std::vector<char> buffer(std::string(kOutOfRange).size() + first.size() + last.size() + 1);
        std::snprintf(buffer.data(), buffer.size(), kOutOfRange, first.c_str(), last.c_str());
        message = buffer.data();
    }
    m_complaining = true;
    if (m_complain)
        m_complain(message);
    else
        wxMessageBox(tvc::ToWx(message), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                     wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
    m_complaining = false;
    return false;
}

void CDateField::Choose(const DayMonthYear& day)
{
    // A day outside the range, such as one clicked past m_last, keeps the old value and only
    // redraws it.
    if (!InRange(day)) {
        SetDay(m_value);
        return;
    }
    // Compared before SetDay overwrites m_value.
    const bool changed = !(day == m_value);
    SetDay(day);
    if (changed)
        SendChanged();
}

void CDateField::SendChanged()
{
    // Processed at once through this control's own handler chain, carrying the new value.
    wxDateEvent e(this, ToDateTime(m_value), wxEVT_DATE_CHANGED);
    GetEventHandler()->ProcessEvent(e);
}
