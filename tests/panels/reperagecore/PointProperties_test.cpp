// The point properties dialog's texts over a contact record: read, cut to
// the fields when written back, refused without a title, the rest kept.
#include "panels/reperagecore/PointProperties.h"

#include <gtest/gtest.h>

#include "sources/addressbook/ContactRecord.h"

namespace {

// Only the title, company, office town, office level and office x are set; every home field stays
// empty.
ContactRecord Located()
{
    ContactRecord r;
    SetContactField(r.title, "Garage Carnot");
    SetContactField(r.company, "Garage Carnot");
    SetContactField(r.office.town, "Dijon");
    r.office.level = 6;
    r.office.x = 5.04f;
    return r;
}

TEST(PointProperties, TextsGoBackCutToTheirFieldsAndTheRestIsKept)
{
    ContactRecord r = Located();
    PointPropertiesTexts t = PointPropertiesOf(r);
    EXPECT_EQ(t.title, "Garage Carnot");
    EXPECT_EQ(t.office.town, "Dijon");
    EXPECT_EQ(t.home.town, "");
    // 200 characters go into the town; 127 come back, the rest cut to fit the field.
    t.office.town = std::string(200, 'v');
    t.home.phone = "03 80 00 00 00";
    t.email = "garage@exemple.fr";
    ASSERT_TRUE(ApplyPointProperties(t, r));
    EXPECT_EQ(std::string(r.office.town), std::string(127, 'v'));
    EXPECT_STREQ(r.home.phone, "03 80 00 00 00");
    EXPECT_STREQ(r.email, "garage@exemple.fr");
    EXPECT_STREQ(r.home.street, "") << "an empty address stays empty";
    // Level and position have no text in the dialog, so writing back keeps them.
    EXPECT_EQ(r.office.level, 6);
    EXPECT_EQ(r.office.x, 5.04f);
}

TEST(PointProperties, AnEmptyOrBlankTitleIsRefusedAndNothingWritten)
{
    ContactRecord r = Located();
    PointPropertiesTexts t = PointPropertiesOf(r);
    t.email = "x@exemple.fr";
    // All three titles, empty or blank only, are refused.
    for (const char* title : {"", "   ", "\t\xA0"}) {
        t.title = title;
        EXPECT_FALSE(ApplyPointProperties(t, r)) << "title \"" << title << '"';
        EXPECT_STREQ(r.title, "Garage Carnot");
        // The refused write leaves the title unchanged and also drops the e-mail set above, so
        // nothing is written in part.
        EXPECT_STREQ(r.email, "");
    }
    EXPECT_STREQ(kTitleRequired, "Le champ 'Titre' doit \xEAtre obligatoirement renseign\xE9.");
    EXPECT_STREQ(PointPropertiesCaption(1), "Nouveau contact MS Outlook");
    EXPECT_STREQ(PointPropertiesCaption(2), "Nouveau contact du carnet d'adresses");
}

} // namespace
