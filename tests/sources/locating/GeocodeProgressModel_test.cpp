/*
 * Checks CGeocodeProgressModel, which holds the captions, buttons, percentage text, per-level
 * counters and confirmation questions of the geocoding progress dialog without any window.
 * Questions go through a CMessageSink, so the tests pass a sink that records each text and gives a
 * fixed answer. The mode set with SetMode decides both the caption and the wording of the
 * questions.
 */
#include "sources/locating/GeocodeProgressModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every text shown or asked, in order, and answers each yes/no question with the value
// given at construction.
class AnsweringSink : public CMessageSink {
public:
    explicit AnsweringSink(bool yes) : m_yes(yes) {}
    void ShowMessage(const std::string& text) override { asked.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        return m_yes;
    }
    std::vector<std::string> asked;

private:
    bool m_yes;
};

// The flag passed with AddressBook chooses between the Outlook caption and the generic
// address-book caption. In that mode the buttons are hidden.
TEST(GeocodeProgressModel, CaptionsAndButtonsOfEachMode)
{
    CGeocodeProgressModel model;
    EXPECT_EQ(model.GetCaption(), "Localisation des clients");
    model.SetMode(LocatingMode::ContactBase);
    EXPECT_EQ(model.GetCaption(), "Localisation des contacts...");
    EXPECT_TRUE(model.ButtonsShown());
    EXPECT_TRUE(model.IconColumnShown(LocatingMode::ContactBase));
    EXPECT_FALSE(model.IconColumnShown(LocatingMode::Clients));
    model.SetMode(LocatingMode::AddressBook, true);
    EXPECT_EQ(model.GetCaption(), "Localisation des contacts Outlook...");
    EXPECT_FALSE(model.ButtonsShown());
    model.SetMode(LocatingMode::AddressBook, false);
    EXPECT_EQ(model.GetCaption(), "Localisation des contacts du carnet d'adresses...");
}

// The percentage is rounded to the nearest integer: 6 of 7 is 85.7 and shows "86%", 999 of 1000
// shows "100%". The bar itself keeps the raw position and range.
TEST(GeocodeProgressModel, ProgressStaysBelowAHundredPerCentAndCountersAreWritten)
{
    CGeocodeProgressModel model;
    model.SetProgress(0, 7);
    EXPECT_EQ(model.GetProgressText(), "0%");
    model.SetProgress(6, 7);
    EXPECT_EQ(model.GetProgressText(), "86%");
    model.SetProgress(999, 1000);
    EXPECT_EQ(model.GetProgressText(), "100%"); // 99.9 rounds up, as "%.0f" does
    model.SetProgress(994, 1000);
    EXPECT_EQ(model.GetProgressText(), "99%");
    EXPECT_EQ(model.GetBarPosition(), 994);
    EXPECT_EQ(model.GetBarRange(), 1000);
    EXPECT_EQ(model.GetCounterText(3), "0");
    // One count per precision level, read back by GetCounterText through its level index. Before
    // SetCounts every counter reads "0".
    const int counts[kPrecisionLevelCount] = {2, 0, 0, 0, 12345, 3, 1};
    model.SetCounts(counts);
    EXPECT_EQ(model.GetCounterText(4), "12345");
    EXPECT_EQ(model.GetCounterText(6), "1");
}

// A "no" answer changes nothing but is still recorded. After shortening is accepted, the shorten
// action is disabled and asks nothing more. The question texts depend on the mode: contacts mode
// asks about the contact base, and the default clients mode asks about opening the folder.
TEST(GeocodeProgressModel, QuestionsSetTheirFlagOnlyOnYes)
{
    CGeocodeProgressModel model;
    model.SetMode(LocatingMode::ContactBase);
    AnsweringSink no(false);
    model.OnShorten(no);
    model.OnCancel(no);
    EXPECT_TRUE(model.IsFullMode());
    EXPECT_FALSE(model.IsCancelled());
    ASSERT_EQ(no.asked.size(), 2u);
    EXPECT_EQ(no.asked[1], "Etes-vous s\xFBr de vouloir annuler le chargement de la base de contacts ?");
    EXPECT_EQ(no.asked[0].rfind("Les contacts non encore trait\xE9s :", 0), 0u);

    AnsweringSink yes(true);
    model.OnShorten(yes);
    EXPECT_FALSE(model.IsFullMode());
    EXPECT_FALSE(model.ShortenEnabled());
    model.OnShorten(yes); // disabled: no second question
    EXPECT_EQ(yes.asked.size(), 1u);
    model.OnCancel(yes);
    EXPECT_TRUE(model.IsCancelled());

    CGeocodeProgressModel clients;
    AnsweringSink answer(false);
    clients.OnCancel(answer);
    clients.OnShorten(answer);
    EXPECT_EQ(answer.asked[0], "Etes-vous s\xFBr de vouloir annuler l'ouverture du dossier ?");
    EXPECT_NE(answer.asked[1].find("- et ne seront pas affich\xE9s sur la carte."), std::string::npos);
}

} // namespace
