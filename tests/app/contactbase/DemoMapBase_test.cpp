// A contact base of real Paris, Meudon and Lyon addresses on the demo map of
// France (scripts/build-demo-map.sh; TV_DEMO_MAP names another folder): the
// .qvt made by qvttool, loaded through the document's command, each company
// at the precision the map allows, drawn and named; loaded again, every
// address from the cache.
#include <filesystem>

#include "shell/view/TibravelDoc.h"
#include "tests/app/contactbase/ProgramWithBase.h"

namespace {

using basetest::Company;
using basetest::Counters;
using tvtest::Pump;

const char kCsv[] = "Raison sociale;Adresse;CP;Ville;Pays;TEL\r\n"
                    "Caf\xE9 de Rivoli;10 rue de Rivoli;75004;Paris;France;01 42 72 00 10\r\n"
                    "Maison Saint-Honor\xE9;55 rue du Faubourg Saint-Honor\xE9;75008;Paris;France;01 42 92 81 00\r\n"
                    "Joaillerie de la Paix;1 rue de la Paix;75002;Paris;France;01 42 61 00 01\r\n"
                    "Kiosque de l'H\xF4tel de Ville;place de l'H\xF4tel de Ville;75004;PARIS;;01 42 76 40 40\r\n"
                    "\"Fromagerie \"\"Mouffetard\"\"\";rue Mouffetard;75005;Paris;France;01 43 31 00 05\r\n"
                    "Librairie lyonnaise;;69001;Lyon;France;04 78 00 00 01\r\n";

const Company kCompanies[] = {
    {"Caf\xE9 de Rivoli", "01 42 72 00 10", 6},
    {"Fromagerie \"Mouffetard\"", "01 43 31 00 05", 5},
    {"Joaillerie de la Paix", "01 42 61 00 01", 6},
    {"Kiosque de l'H\xF4tel de Ville", "01 42 76 40 40", 5},
    {"Librairie lyonnaise", "04 78 00 00 01", 4},
    {"Maison Saint-Honor\xE9", "01 42 92 81 00", 6},
};

std::string DemoMap()
{
    const char* folder = std::getenv("TV_DEMO_MAP");
    return folder && *folder ? folder : TV_BUILD_DIR "/demo-map";
}

class DemoMapBaseTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_present = std::filesystem::is_directory(DemoMap() + "/Pays/France");
        if (!s_present)
            return;
        s_dir = new tvtest::TempDir;
        // France and Monaco shown, France current; the streets' format, Paris at 2 m per pixel.
        Start(DemoMap(),
              "\"Position2D\"=\"0,WGS84,2.0000,+2.350000,+48.856000\"\n\"Format2D\"=\"1\"\n"
              "\"EtatPays\"=\"1,1,1,0,\"\n",
              kCsv);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        if (!s_present)
            GTEST_SKIP() << "demo map absent (" << DemoMap() << "): scripts/build-demo-map.sh";
        ProgramWithBase::SetUp();
    }

    static inline bool s_present = false;
};

TEST_F(DemoMapBaseTest, RealAddressesLocatedDrawnNamedAndCachedOnTheDemoMap)
{
    Command(cmd::kLoadContactBase);
    CTibravelDoc* doc = frame->Document();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(shownCounts, (Counters{"0", "0", "0", "0", "1", "2", "3"}));
    const CContactBase* base = frame->ContactBase();
    ASSERT_EQ(base->GetCount(), 6);
    EXPECT_EQ(base->GetLastCounts().cacheHits, 0);

    for (int i = 0; i < 6; ++i) {
        const Company& c = kCompanies[i];
        const ContactBaseRecord* r = base->GetRecord(i);
        EXPECT_STREQ(r->name, c.name);
        EXPECT_EQ(r->level, c.level) << c.name;
        if (c.level >= 5) { // in Paris
            EXPECT_NEAR(r->x, 2.34, 0.05) << c.name;
            EXPECT_NEAR(r->y, 48.86, 0.03) << c.name;
        }
        ExpectDrawnAndNamed(c, *r);
    }
    // 10 rue de Rivoli lies on the street's even side near the Hôtel de Ville.
    const ContactBaseRecord* rivoli = Find(kCompanies[0].name);
    ASSERT_NE(rivoli, nullptr);
    EXPECT_NEAR(rivoli->x, 2.3604, 0.002);
    EXPECT_NEAR(rivoli->y, 48.8555, 0.002);
    const float rivoliX = rivoli->x, rivoliY = rivoli->y;

    Command(cmd::kCloseContactBase);
    EXPECT_EQ(frame->ContactBase(), nullptr);
    Command(cmd::kLoadContactBase);
    ASSERT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase()->GetLastCounts().cacheHits, 6);
    EXPECT_EQ(shownCounts, (Counters{"0", "0", "0", "0", "1", "2", "3"}));
    const ContactBaseRecord* again = Find(kCompanies[0].name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->x, rivoliX);
    EXPECT_EQ(again->y, rivoliY);
}

} // namespace
