// vCard text: unfolding, parameters, escapes and encodings as the desktop
// address books write them, and the mapping to and from contact records.
#include "sources/addressbook/VCard.h"

#include <gtest/gtest.h>

#include "sources/addressbook/VCardContact.h"

namespace {

const char* const kCard30 = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "UID:urn:uuid:4a1c\r\n"
                            "FN:Ren\xC3\xA9" "e Lef\xC3\xA8vre\r\n"
                            "N:Lef\xC3\xA8vre;Ren\xC3\xA9" "e;;Mme;\r\n"
                            "ORG:Caf\xC3\xA9 du Port\\, SARL;Ventes\r\n"
                            "EMAIL;TYPE=INTERNET:renee@example.fr\r\n"
                            "EMAIL;TYPE=INTERNET,PREF:r.lefevre@example.fr\r\n"
                            "TEL;TYPE=CELL:06 12 34 56 78\r\n"
                            "TEL;TYPE=WORK,VOICE:03 80 00 00 01\r\n"
                            "TEL;TYPE=WORK,FAX:03 80 00 00 02\r\n"
                            "TEL;TYPE=HOME:03 80 00 00 03\r\n"
                            "ADR;TYPE=WORK:;B\xC3\xA2t. A;12 rue de la Libert\xC3\xA9;Dijon;;21000;\r\n"
                            "ADR;TYPE=HOME:;;3 place Darcy;Dijon;C\xC3\xB4te-d'Or;21000;France\r\n"
                            "NOTE:Cl\xC3\xA9" "s \xF0\x9F\x94\x91 \\n deux lignes\r\n"
                            "X-CUSTOM;X-PARAM=\"a:b\":valeur\r\n"
                            "END:VCARD\r\n";

// vCard 4.0 with folded lines, a group, tel: URIs and quoted type lists.
const char* const kCard40 = "BEGIN:VCARD\n"
                            "VERSION:4.0\n"
                            "UID:urn:uuid:77\n"
                            "FN:jean.martin@example.com\n"
                            "N:Martin;Jean;;;\n"
                            "item1.TEL;VALUE=uri;TYPE=\"work,voice\":tel:+33-1-45-00-00\n"
                            " -00\n"
                            "ADR;TYPE=work;LABEL=\"12 rue X\\n75001 Paris\":;;12 rue du\n"
                            "\t Louvre;Paris;;75001;\n"
                            "END:VCARD\n";

// vCard 2.1 with bare types and a quoted-printable value on two lines.
const char* const kCard21 = "BEGIN:VCARD\r\n"
                            "VERSION:2.1\r\n"
                            "N:Durand;Luc\r\n"
                            "TEL;HOME;FAX:01 02 03 04 05\r\n"
                            "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;8 all=C3=A9e des=\r\n"
                            " Ch=C3=AAnes;Meudon;;92190;\r\n"
                            "END:VCARD\r\n";

ContactRecord ContactOf(const char* text)
{
    const std::vector<VCard> cards = ParseVCards(text);
    EXPECT_EQ(cards.size(), 1u);
    ContactRecord contact;
    if (!cards.empty())
        VCardToContact(cards[0], contact);
    return contact;
}

TEST(VCard, Version30CardFillsTheRecordInWindows1252)
{
    const ContactRecord c = ContactOf(kCard30);
    EXPECT_STREQ(c.title, "Ren\xE9" "e Lef\xE8vre");
    EXPECT_STREQ(c.lastName, "Lef\xE8vre");
    EXPECT_STREQ(c.firstName, "Ren\xE9" "e");
    EXPECT_STREQ(c.company, "Caf\xE9 du Port, SARL");
    EXPECT_STREQ(c.email, "r.lefevre@example.fr") << "the preferred address";
    EXPECT_EQ(c.emailAvailable, 1);
    EXPECT_STREQ(c.mobile, "06 12 34 56 78");
    EXPECT_STREQ(c.office.phone, "03 80 00 00 01");
    EXPECT_STREQ(c.office.fax, "03 80 00 00 02");
    EXPECT_STREQ(c.home.phone, "03 80 00 00 03");
    EXPECT_STREQ(c.office.street, "12 rue de la Libert\xE9");
    EXPECT_STREQ(c.office.town, "Dijon");
    EXPECT_STREQ(c.office.postCode, "21000");
    EXPECT_STREQ(c.office.country, "FRANCE") << "a town without country";
    EXPECT_STREQ(c.home.country, "France");
}

TEST(VCard, Version40And21CardsUnfoldDecodeAndTakeTheirTypes)
{
    const ContactRecord m = ContactOf(kCard40);
    EXPECT_STREQ(m.title, "jean.martin") << "display name cut at its first @";
    EXPECT_STREQ(m.office.phone, "+33-1-45-00-00-00") << "folded tel: URI";
    EXPECT_STREQ(m.office.street, "12 rue du Louvre");
    EXPECT_STREQ(m.office.town, "Paris");

    const ContactRecord d = ContactOf(kCard21);
    EXPECT_STREQ(d.title, "Luc Durand") << "no FN: the names";
    EXPECT_STREQ(d.home.fax, "01 02 03 04 05");
    EXPECT_STREQ(d.home.street, "8 all\xE9" "e des Ch\xEAnes");
    EXPECT_STREQ(d.home.postCode, "92190");
}

TEST(VCard, BrokenCardsGiveWhatTheyHoldAndNeverMore)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t cards;
    } cases[] = {
        {"unterminated", "BEGIN:VCARD\nVERSION:3.0\nFN:A\n", 0},
        {"unterminated then whole", "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\n", 1},
        {"END without BEGIN", "FN:A\nEND:VCARD\n", 0},
        {"line without colon", "BEGIN:VCARD\nGARBAGE\nFN:A\nEND:VCARD\n", 1},
        {"empty", "", 0},
        {"huge line", "BEGIN:VCARD\nNOTE:" + std::string(1 << 20, 'x') + "\nFN:A\nEND:VCARD\n", 1},
        {"lone continuation", " FN:A\nBEGIN:VCARD\nEND:VCARD", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseVCards(c.text).size(), c.cards) << c.name;

    const ContactRecord partial = ContactOf("BEGIN:VCARD\nFN:@x\nADR;TYPE=home:;;rue\nEND:VCARD\n");
    EXPECT_STREQ(partial.title, "") << "a name starting with @";
    EXPECT_STREQ(partial.home.street, "rue");
    EXPECT_STREQ(partial.home.town, "");
    EXPECT_STREQ(partial.home.country, "") << "no town, no country filled";

    const ContactRecord odd = ContactOf("BEGIN:VCARD\nFN:\xC3\xA9" "a\xF0\x9F\x94\x91\nEND:VCARD\n");
    EXPECT_STREQ(odd.title, "\xE9" "a?") << "UTF-8 the record cannot hold becomes ?";
}

TEST(VCard, LongFieldsAreCutToTheirWidth)
{
    const std::string text = "BEGIN:VCARD\nFN:" + std::string(500, 'T') + "\nEMAIL:" + std::string(300, 'e') +
                             "@x.fr\nEND:VCARD\n";
    const ContactRecord c = ContactOf(text.c_str());
    EXPECT_EQ(std::string(c.title).size(), sizeof c.title - 1);
    EXPECT_EQ(std::string(c.email).size(), sizeof c.email - 1);
}

TEST(VCard, RewritingKeepsUnknownPropertiesAndChangesOnlyTheEditedOnes)
{
    std::vector<VCard> cards = ParseVCards(kCard30);
    ASSERT_EQ(cards.size(), 1u);
    ContactRecord c;
    VCardToContact(cards[0], c);
    SetContactField(c.office.street, "5 rue Neuve; entr\xE9" "e B");
    SetContactField(c.home.phone, "");       // removed
    SetContactField(c.home.fax, "01 99");    // added
    ContactToVCard(c, cards[0]);
    const std::string written = WriteVCards(cards);

    EXPECT_NE(written.find("NOTE:Cl\xC3\xA9s \xF0\x9F\x94\x91 \\n deux lignes\r\n"), std::string::npos)
        << "unknown property kept byte for byte";
    EXPECT_NE(written.find("X-CUSTOM;X-PARAM=\"a:b\":valeur"), std::string::npos);
    EXPECT_NE(written.find("N:Lef\xC3\xA8vre;Ren\xC3\xA9" "e;;Mme;"), std::string::npos) << "prefix kept";
    EXPECT_NE(written.find("ORG:Caf\xC3\xA9 du Port\\, SARL;Ventes"), std::string::npos) << "unit kept";

    const std::vector<VCard> again = ParseVCards(written);
    ASSERT_EQ(again.size(), 1u);
    ContactRecord r;
    VCardToContact(again[0], r);
    EXPECT_STREQ(r.office.street, "5 rue Neuve; entr\xE9" "e B");
    EXPECT_STREQ(r.home.phone, "");
    EXPECT_STREQ(r.home.fax, "01 99");
    EXPECT_STREQ(r.office.phone, "03 80 00 00 01");
    const std::vector<std::string> adr = SplitVCardComponents(again[0].properties[again[0].Find("ADR")].value);
    ASSERT_GE(adr.size(), 7u);
    EXPECT_EQ(adr[1], "B\xC3\xA2t. A") << "extended address kept";
    EXPECT_EQ(VCardUid(again[0]), "urn:uuid:4a1c");
}

TEST(VCard, FieldsTheRecordCannotHoldWholeSurviveAnEditOfAnotherField)
{
    // A name outside Windows-1252 and a street longer than its field.
    const std::string street(200, 's');
    const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xC5\x81ukasz Nowak\r\nN:Nowak;\xC5\x81ukasz;;;\r\n"
                             "ADR;TYPE=WORK:;;" + street + ";Dijon;;21000;\r\nEND:VCARD\r\n";
    std::vector<VCard> cards = ParseVCards(text);
    ASSERT_EQ(cards.size(), 1u);
    ContactRecord c;
    VCardToContact(cards[0], c);
    EXPECT_STREQ(c.firstName, "?ukasz");
    EXPECT_STREQ(c.office.country, "FRANCE");
    SetContactField(c.mobile, "06 11");
    ContactToVCard(c, cards[0]);
    const std::vector<VCard> again = ParseVCards(WriteVCards(cards));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].properties[again[0].Find("FN")].value, "\xC5\x81ukasz Nowak");
    EXPECT_EQ(again[0].properties[again[0].Find("N")].value, "Nowak;\xC5\x81ukasz;;;");
    EXPECT_EQ(again[0].properties[again[0].Find("ADR")].value, ";;" + street + ";Dijon;;21000;")
        << "no FRANCE written either: the card said nothing";

    SetContactField(c.firstName, "Lukas");
    ContactToVCard(c, cards[0]);
    const std::vector<VCard> edited = ParseVCards(WriteVCards(cards));
    EXPECT_EQ(edited[0].properties[edited[0].Find("N")].value, "Nowak;Lukas;;;") << "the edited part only";
}

TEST(VCard, WrittenLinesAreFoldedWithoutSplittingACharacter)
{
    ContactRecord c;
    SetContactField(c.title, std::string(60, '\xE9').c_str());
    const std::string written = WriteVCards({NewVCard(c, "urn:uuid:1")});
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 76u);
        if (end + 3 < written.size() && written[end + 2] == ' ') {
            EXPECT_NE(static_cast<unsigned char>(written[end + 3]) & 0xC0, 0x80) << "fold inside a character";
        }
        start = end + 2;
    }
    const std::vector<VCard> back = ParseVCards(written);
    ASSERT_EQ(back.size(), 1u);
    ContactRecord r;
    VCardToContact(back[0], r);
    EXPECT_STREQ(r.title, c.title);
}

TEST(VCard, NewCardIsAValid30CardWithTheRecordsFields)
{
    ContactRecord c;
    SetContactField(c.title, "Paul Roux");
    SetContactField(c.firstName, "Paul");
    SetContactField(c.lastName, "Roux");
    SetContactField(c.email, "paul@roux.fr");
    SetContactField(c.office.street, "1 rue A");
    SetContactField(c.office.town, "Meudon");
    SetContactField(c.office.postCode, "92190");
    SetContactField(c.home.fax, "01 00");
    const std::string text = WriteVCards({NewVCard(c, "urn:uuid:abc")});
    EXPECT_EQ(text.rfind("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:abc\r\nFN:Paul Roux\r\nN:Roux;Paul;;;\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("ADR;TYPE=WORK:;;1 rue A;Meudon;;92190;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TEL;TYPE=HOME,FAX:01 00\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ADR;TYPE=HOME"), std::string::npos) << "no empty home address";
    EXPECT_EQ(text.substr(text.size() - 11), "END:VCARD\r\n");
}

} // namespace
