// vCard text: unfolding, parameters, escapes and encodings as the desktop
// address books write them, and the mapping to and from contact records.
#include "sources/addressbook/VCard.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "sources/addressbook/VCardContact.h"

namespace {

// A 3.0 card with UTF-8 accents, an escaped comma in ORG, two e-mails of which the second is PREF,
// typed phones, a work address with no country, a NOTE with a character outside Windows-1252 and
// an escaped line break, and a quoted parameter holding a colon.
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

// Parses the text, expects exactly one card and maps it; with no card the record stays as it was
// constructed, and the count check already fails the test.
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
    // The record holds Windows-1252, one byte per character: the two UTF-8 bytes of each accented
    // letter become a single byte.
    EXPECT_STREQ(c.title, "Ren\xE9" "e Lef\xE8vre");
    EXPECT_STREQ(c.lastName, "Lef\xE8vre");
    EXPECT_STREQ(c.firstName, "Ren\xE9" "e");
    // The escaped comma is unescaped, and only the first ORG component reaches the record; the
    // Ventes unit does not.
    EXPECT_STREQ(c.company, "Caf\xE9 du Port, SARL");
    EXPECT_STREQ(c.email, "r.lefevre@example.fr") << "the preferred address";
    EXPECT_EQ(c.emailAvailable, 1);
    EXPECT_STREQ(c.mobile, "06 12 34 56 78");
    EXPECT_STREQ(c.office.phone, "03 80 00 00 01");
    EXPECT_STREQ(c.office.fax, "03 80 00 00 02");
    EXPECT_STREQ(c.home.phone, "03 80 00 00 03");
    // The street comes first, then the extended address after a comma and a space.
    EXPECT_STREQ(c.office.street, "12 rue de la Libert\xE9, B\xE2t. A") << "the address's second line too";
    EXPECT_STREQ(c.office.town, "Dijon");
    EXPECT_STREQ(c.office.postCode, "21000");
    // The work address has a town but an empty country, so the record gets FRANCE; the home
    // address keeps the card's own France.
    EXPECT_STREQ(c.office.country, "FRANCE") << "a town without country";
    EXPECT_STREQ(c.home.country, "France");
}

TEST(VCard, Version40And21CardsUnfoldDecodeAndTakeTheirTypes)
{
    const ContactRecord m = ContactOf(kCard40);
    // The display name holds an @, so the record takes only the part before the first one.
    EXPECT_STREQ(m.title, "jean.martin") << "display name cut at its first @";
    // The continuation " -00" loses only its leading space and joins the tel: URI, whose tel:
    // prefix is dropped.
    EXPECT_STREQ(m.office.phone, "+33-1-45-00-00-00") << "folded tel: URI";
    // The tab opening the fold is removed while the space after it stays, giving "du Louvre" with
    // one space.
    EXPECT_STREQ(m.office.street, "12 rue du Louvre");
    EXPECT_STREQ(m.office.town, "Paris");

    const ContactRecord d = ContactOf(kCard21);
    // With no FN the title is the first name, a space and the last name.
    EXPECT_STREQ(d.title, "Luc Durand") << "no FN: the names";
    EXPECT_STREQ(d.home.fax, "01 02 03 04 05");
    // The "=" at the end of the line is a soft break joining the next line, whose leading space
    // survives here and gives "des Ch"; each =XX pair is a UTF-8 byte, decoded to one Windows-1252
    // byte.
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
    // An unterminated card yields nothing and a second BEGIN inside an open card starts over, so
    // only one card closes; END without BEGIN and empty text give none; a line with no colon, a 1
    // MiB value and a continuation before any card are skipped without losing the card; a last END
    // with no line break still closes it.
    for (const Case& c : cases)
        EXPECT_EQ(ParseVCards(c.text).size(), c.cards) << c.name;

    const ContactRecord partial = ContactOf("BEGIN:VCARD\nFN:@x\nADR;TYPE=home:;;rue\nEND:VCARD\n");
    // A display name starting with @ is cut to nothing at that @.
    EXPECT_STREQ(partial.title, "") << "a name starting with @";
    EXPECT_STREQ(partial.home.street, "rue");
    EXPECT_STREQ(partial.home.town, "");
    // The country is filled in only when the town is set, and here the card gives no town.
    EXPECT_STREQ(partial.home.country, "") << "no town, no country filled";

    const ContactRecord odd = ContactOf("BEGIN:VCARD\nFN:\xC3\xA9" "a\xF0\x9F\x94\x91\nEND:VCARD\n");
    // The four-byte UTF-8 character has no Windows-1252 byte and becomes one ?, while the accented
    // letter keeps its single byte.
    EXPECT_STREQ(odd.title, "\xE9" "a?") << "UTF-8 the record cannot hold becomes ?";
}

// Quoted-printable as the older writers put it: every 8-bit byte "=XX".
std::string QuotedPrintable(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // ASCII bytes other than = pass through; = and every byte from 0x80 up become =XX in
        // upper-case hex, so 0xE9 gives "=E9", and hex holds those three characters with the
        // closing zero.
        if (b < 0x80 && c != '=') {
            out += c;
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "=%02X", b);
        out += hex;
    }
    return out;
}

// A name and a street in each character set a card may name, written as
// that set's bytes, in cards of the three versions, quoted-printable and
// 8-bit: the record gets the same Windows-1252 text from every form.
TEST(VCard, EachPropertyIsDecodedByItsCharset)
{
    struct Case {
        const char* charset;
        std::string name;   // in the charset's bytes
        std::string street; // in the charset's bytes
        const char* recordName;
        const char* recordStreet;
    } cases[] = {
        {"UTF-8", "B\xC3\xA9rard \xC5\x92uvres \xE2\x82\xAC", "12 rue de l'\xC3\x89glise",
         "B\xE9rard \x8Cuvres \x80", "12 rue de l'\xC9glise"},
        {"ISO-8859-1", "Zo\xE9 L\xE6titia \xDF", "3 all\xE9" "e des Ch\xEAnes", "Zo\xE9 L\xE6titia \xDF",
         "3 all\xE9" "e des Ch\xEAnes"},
        // Its eight places that differ from ISO-8859-1: euro sign, OE, S and Z caron.
        {"ISO-8859-15", "\xBCuvres \xBD \xA4 \xA6\xA8 \xB4\xB8 \xBE", "5 place d'\xC9vry",
         "\x8Cuvres \x9C \x80 \x8A\x9A \x8E\x9E \x9F", "5 place d'\xC9vry"},
        {"WINDOWS-1252", "\x8Cuvres d'Art \x96 Caf\xE9 \x80", "8 rue Fran\xE7ois \x93Mitterrand\x94",
         "\x8Cuvres d'Art \x96 Caf\xE9 \x80", "8 rue Fran\xE7ois \x93Mitterrand\x94"},
        {"US-ASCII", "Dupont-Aignan", "1 rue de Rivoli", "Dupont-Aignan", "1 rue de Rivoli"},
        // Other spellings of the names.
        {"latin1", "Zo\xE9", "r\xE9", "Zo\xE9", "r\xE9"},
        {"utf8", "Zo\xC3\xA9", "r\xC3\xA9", "Zo\xE9", "r\xE9"},
        {"cp1252", "\x9C" "il", "\x80", "\x9C" "il", "\x80"},
        {"iso_8859-15", "\xA4", "\xBD", "\x80", "\x9C"},
        // A set the reader does not know, or bytes the named one cannot
        // hold: UTF-8 when they are UTF-8, else Windows-1252.
        {"KOI8-R", "Zo\xC3\xA9", "r\xE9", "Zo\xE9", "r\xE9"},
        {"US-ASCII", "Zo\xE9", "r\xC3\xA9", "Zo\xE9", "r\xE9"},
        {"UTF-8", "Zo\xE9", "\x8Cuvres", "Zo\xE9", "\x8Cuvres"},
    };
    // Every case runs in 2.1, 3.0 and 4.0 and in 8-bit and quoted-printable forms: 12 cases give
    // 72 cards, all needing the same record text.
    for (const Case& c : cases)
        for (const char* version : {"2.1", "3.0", "4.0"})
            for (const bool quoted : {false, true}) {
                // The same CHARSET and encoding go on both N and ADR, so the name and the street
                // of a card are decoded alike.
                const std::string params =
                    std::string(";CHARSET=") + c.charset + (quoted ? ";ENCODING=QUOTED-PRINTABLE" : "");
                const std::string value = quoted ? QuotedPrintable(c.name) : c.name;
                const std::string street = quoted ? QuotedPrintable(c.street) : c.street;
                // N puts the case's name as last name with Rene as first name; ADR puts the street
                // in the third part and Paris as town.
                const std::string text = std::string("BEGIN:VCARD\r\nVERSION:") + version + "\r\nN" + params + ":" +
                                         value + ";Rene\r\nADR;TYPE=WORK" + params + ":;;" + street +
                                         ";Paris;;75001;\r\nEND:VCARD\r\n";
                const ContactRecord r = ContactOf(text.c_str());
                // Labels each failure with the charset, version and form that produced it.
                const std::string what = std::string(c.charset) + " " + version + (quoted ? " quoted" : " 8-bit");
                EXPECT_STREQ(r.lastName, c.recordName) << what;
                EXPECT_STREQ(r.office.street, c.recordStreet) << what;
                EXPECT_STREQ(r.office.town, "Paris") << what;
            }
}

// Cards as phones and mail programs export them.
TEST(VCard, CardsOfOlderWritersKeepTheirAccents)
{
    struct Case {
        const char* name;
        const char* text;
        const char* lastName;
        const char* firstName;
        const char* street;
    } cases[] = {
        {"2.1, Latin-1 quoted-printable on two lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Zo=E9;Ren=E9\r\n"
         "ADR;WORK;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;12 rue de l'=C9glise, =\r\n"
         "b=E2timent =C9;Cr=E9teil;;94000;France\r\nEND:VCARD\r\n",
         "Zo\xE9", "Ren\xE9", "12 rue de l'\xC9glise, b\xE2timent \xC9"},
        {"2.1, UTF-8 quoted-printable, bare QUOTED-PRINTABLE",
         "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:M=C3=BCller;J=C3=A9r=C3=B4me;;;\n"
         "ADR;WORK;CHARSET=UTF-8;QUOTED-PRINTABLE:;;1 rue de l'=C5=92uf;Paris;;75001;\nEND:VCARD\n",
         "M\xFCller", "J\xE9r\xF4me", "1 rue de l'\x8Cuf"},
        {"2.1, Windows-1252 8-bit, ENCODING=8BIT",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=WINDOWS-1252;ENCODING=8BIT:C\x9Cur;Ma\xEBl\r\n"
         "ADR;WORK;CHARSET=WINDOWS-1252;ENCODING=8BIT:;;2 quai d\x92Orsay;Paris;;75007;\r\nEND:VCARD\r\n",
         "C\x9Cur", "Ma\xEBl", "2 quai d\x92Orsay"},
        {"3.0, Latin-1 8-bit beside UTF-8 lines",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ren\xC3\xA9 Zo\xC3\xA9\r\nN;CHARSET=ISO-8859-1:Zo\xE9;Ren\xE9;;;\r\n"
         "ADR;TYPE=WORK:;;3 rue d'Al\xC3\xA9sia;Paris;;75014;\r\nEND:VCARD\r\n",
         "Zo\xE9", "Ren\xE9", "3 rue d'Al\xE9sia"},
        {"no CHARSET: Windows-1252 line beside a UTF-8 one",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:B\xE9rard;Zo\xE9\r\nADR;WORK:;;4 all\xC3\xA9" "e Verte;Paris;;75011;\r\n"
         "END:VCARD\r\n",
         "B\xE9rard", "Zo\xE9", "4 all\xE9" "e Verte"},
    };
    // Each case is one export habit: a soft break "=" at a line end joining the next line
    // directly, QUOTED-PRINTABLE given bare without ENCODING=, ENCODING=8BIT passing bytes as they
    // are, a CHARSET on one property beside UTF-8 ones, and lines without CHARSET each judged on
    // their own bytes, the invalid UTF-8 in N read as Windows-1252.
    for (const Case& c : cases) {
        const ContactRecord r = ContactOf(c.text);
        EXPECT_STREQ(r.lastName, c.lastName) << c.name;
        EXPECT_STREQ(r.firstName, c.firstName) << c.name;
        EXPECT_STREQ(r.office.street, c.street) << c.name;
    }
}

// An edit rewrites the edited value in UTF-8 without its CHARSET; the values
// left alone keep their bytes and their CHARSET, and the address's other
// parts are carried over decoded, not as Latin-1 bytes called UTF-8.
TEST(VCard, RewritingACardOfAnotherCharsetKeepsEveryCharacter)
{
    // N is quoted-printable Latin-1, the work address 8-bit Latin-1 and the NOTE ISO-8859-15; only
    // the street is edited below.
    const char* const text = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                             "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Zo=E9;Ren=E9\r\n"
                             "ADR;WORK;CHARSET=ISO-8859-1:;;1 rue Neuve;Cr\xE9teil;;94000;\r\n"
                             "NOTE;CHARSET=ISO-8859-15:\xA4 \xBC\r\nEND:VCARD\r\n";
    std::vector<VCard> cards = ParseVCards(text);
    ASSERT_EQ(cards.size(), 1u);
    ContactRecord c;
    VCardToContact(cards[0], c);
    SetContactField(c.office.street, "2 rue de l'\xC9glise");
    ContactToVCard(c, cards[0]);
    const std::string written = WriteVCards(cards);
    // The untouched N line is written back as read, its encoding and CHARSET included.
    EXPECT_NE(written.find("N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Zo=E9;Ren=E9\r\n"), std::string::npos)
        << written;
    EXPECT_NE(written.find("NOTE;CHARSET=ISO-8859-15:\xA4 \xBC\r\n"), std::string::npos) << written;
    // The edited ADR loses its CHARSET and is written in UTF-8; the town it carries over is
    // re-encoded from Latin-1, so its accent becomes two UTF-8 bytes.
    EXPECT_NE(written.find("ADR;WORK:;;2 rue de l'\xC3\x89glise;Cr\xC3\xA9teil;;94000;\r\n"), std::string::npos)
        << written;

    const std::vector<VCard> again = ParseVCards(written);
    ASSERT_EQ(again.size(), 1u);
    ContactRecord r;
    VCardToContact(again[0], r);
    EXPECT_STREQ(r.lastName, "Zo\xE9");
    EXPECT_STREQ(r.office.street, "2 rue de l'\xC9glise");
    EXPECT_STREQ(r.office.town, "Cr\xE9teil");
    // Reading the output and writing it again gives the same text, so a rewrite is stable.
    EXPECT_EQ(WriteVCards(again), written) << "a second pass changes nothing";
}

// Every line of an address shows in the record's street, as address books
// write them: the street's own lines, the extended address (a building, a
// second line) and the post box; an edit of another field keeps them apart
// in the card.
TEST(VCard, EveryLineOfAnAddressIsInTheStreet)
{
    struct Case {
        const char* name;
        const char* adr; // the ADR line
        const char* street;
    } cases[] = {
        {"3.0, second line as extended address", "ADR;TYPE=WORK:;B\xC3\xA2t. A;12 rue de la Paix;Paris;;75002;",
         "12 rue de la Paix, B\xE2t. A"},
        {"3.0, two lines in the street", "ADR;TYPE=WORK:;;12 rue de la Paix\\nR\xC3\xA9sidence Opale;Paris;;75002;",
         "12 rue de la Paix, R\xE9sidence Opale"},
        {"4.0, three lines and a post box",
         "ADR;TYPE=work:BP 42;3e \xC3\xA9tage;12 rue de la Paix\\nCour B;Paris;;75002;",
         "12 rue de la Paix, Cour B, 3e \xE9tage, BP 42"},
        {"2.1, quoted-printable line break",
         "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;1 rue Haute=0D=0AEsc. C;Paris;;75002;", "1 rue Haute, Esc. C"},
        {"one line", "ADR;TYPE=WORK:;;12 rue de la Paix;Paris;;75002;", "12 rue de la Paix"},
        {"blank lines left out", "ADR;TYPE=WORK:; ;12 rue de la Paix\\n\\n;Paris;;75002;", "12 rue de la Paix"},
    };
    // Parts join with a comma and a space: the street's own lines first, then the extended
    // address, then the post box, so "BP 42;3e étage;12 rue de la Paix\nCour B" gives "12 rue de
    // la Paix, Cour B, 3e étage, BP 42"; a quoted-printable =0D=0A also breaks a line, and blank
    // or space-only lines are dropped.
    for (const Case& c : cases) {
        const std::string text =
            std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Agence\r\n") + c.adr + "\r\nEND:VCARD\r\n";
        std::vector<VCard> cards = ParseVCards(text);
        ASSERT_EQ(cards.size(), 1u) << c.name;
        ContactRecord contact;
        VCardToContact(cards[0], contact);
        EXPECT_STREQ(contact.office.street, c.street) << c.name;
        EXPECT_STREQ(contact.office.town, "Paris") << c.name;
        // Another field edited: the address stays as the card wrote it.
        SetContactField(contact.office.phone, "01 02 03 04 05");
        ContactToVCard(contact, cards[0]);
        const std::string written = WriteVCards(cards);
        // Only the phone changed, so the ADR line must come out exactly as the card wrote it; the
        // joined street in the record is not written over the separate parts.
        EXPECT_NE(written.find(std::string(c.adr) + "\r\n"), std::string::npos) << c.name << "\n" << written;
    }
}

TEST(VCard, LongFieldsAreCutToTheirWidth)
{
    // 500 T and a 305-byte address overflow their fields; each is cut to its array size minus one,
    // leaving room for the closing zero.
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
    // The new street holds a semicolon, which must come back as part of the street rather than
    // split the ADR value.
    SetContactField(c.office.street, "5 rue Neuve; entr\xE9" "e B");
    SetContactField(c.home.phone, "");       // removed
    SetContactField(c.home.fax, "01 99");    // added
    ContactToVCard(c, cards[0]);
    const std::string written = WriteVCards(cards);

    // NOTE has no record field, so it must keep its escape and its four-byte character exactly as
    // read.
    EXPECT_NE(written.find("NOTE:Cl\xC3\xA9s \xF0\x9F\x94\x91 \\n deux lignes\r\n"), std::string::npos)
        << "unknown property kept byte for byte";
    EXPECT_NE(written.find("X-CUSTOM;X-PARAM=\"a:b\":valeur"), std::string::npos);
    // The N prefix and the ORG unit have no record field either, and both come back as the card
    // held them.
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
    // SplitVCardComponents splits the ADR value at its separators; a full ADR has seven parts, the
    // post box first and the extended address second.
    const std::vector<std::string> adr = SplitVCardComponents(again[0].properties[again[0].Find("ADR")].value);
    ASSERT_GE(adr.size(), 7u);
    EXPECT_EQ(adr[1], "") << "the second line was in the street the user replaced";
    // The UID is carried through the edit and the rewrite.
    EXPECT_EQ(VCardUid(again[0]), "urn:uuid:4a1c");
}

TEST(VCard, FieldsTheRecordCannotHoldWholeSurviveAnEditOfAnotherField)
{
    // A name outside Windows-1252 and a street longer than its field.
    const std::string street(200, 's');
    // FN and N hold a letter outside Windows-1252 and the street is 200 bytes, so the record holds
    // only lossy copies of both.
    const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xC5\x81ukasz Nowak\r\nN:Nowak;\xC5\x81ukasz;;;\r\n"
                             "ADR;TYPE=WORK:;;" + street + ";Dijon;;21000;\r\nEND:VCARD\r\n";
    std::vector<VCard> cards = ParseVCards(text);
    ASSERT_EQ(cards.size(), 1u);
    ContactRecord c;
    VCardToContact(cards[0], c);
    EXPECT_STREQ(c.firstName, "?ukasz");
    // The country was filled in because the card gives a town and no country.
    EXPECT_STREQ(c.office.country, "FRANCE");
    // Only the mobile is edited, so the record's lossy name, cut street and filled-in country must
    // not reach the card.
    SetContactField(c.mobile, "06 11");
    ContactToVCard(c, cards[0]);
    const std::vector<VCard> again = ParseVCards(WriteVCards(cards));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].properties[again[0].Find("FN")].value, "\xC5\x81ukasz Nowak");
    EXPECT_EQ(again[0].properties[again[0].Find("N")].value, "Nowak;\xC5\x81ukasz;;;");
    EXPECT_EQ(again[0].properties[again[0].Find("ADR")].value, ";;" + street + ";Dijon;;21000;")
        << "no FRANCE written either: the card said nothing";

    // Editing the first name rewrites the given-name part of N alone; the family name and the
    // empty parts stay as the card held them.
    SetContactField(c.firstName, "Lukas");
    ContactToVCard(c, cards[0]);
    const std::vector<VCard> edited = ParseVCards(WriteVCards(cards));
    EXPECT_EQ(edited[0].properties[edited[0].Find("N")].value, "Nowak;Lukas;;;") << "the edited part only";
}

TEST(VCard, WrittenLinesAreFoldedWithoutSplittingACharacter)
{
    ContactRecord c;
    // 60 Windows-1252 letters of two UTF-8 bytes each make a 120-byte FN value, long enough to
    // need folding.
    SetContactField(c.title, std::string(60, '\xE9').c_str());
    const std::string written = WriteVCards({NewVCard(c, "urn:uuid:1")});
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        // Each physical line, without its CRLF, is at most 76 bytes.
        EXPECT_LE(end - start, 76u);
        // After a fold the line opens with a space; the byte after it must not be a UTF-8
        // continuation byte (10xxxxxx), or a character was split across lines.
        if (end + 3 < written.size() && written[end + 2] == ' ') {
            EXPECT_NE(static_cast<unsigned char>(written[end + 3]) & 0xC0, 0x80) << "fold inside a character";
        }
        start = end + 2;
    }
    const std::vector<VCard> back = ParseVCards(written);
    ASSERT_EQ(back.size(), 1u);
    ContactRecord r;
    VCardToContact(back[0], r);
    // Unfolding restores the whole title.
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
    // rfind from position 0 can only match at the very start, so this checks that the card opens
    // with BEGIN, VERSION 3.0, UID, FN and N in this order.
    EXPECT_EQ(text.rfind("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:abc\r\nFN:Paul Roux\r\nN:Roux;Paul;;;\r\n", 0), 0u)
        << text;
    // The office address becomes a WORK ADR with empty post box, extended address, region and
    // country.
    EXPECT_NE(text.find("ADR;TYPE=WORK:;;1 rue A;Meudon;;92190;\r\n"), std::string::npos) << text;
    // The home fax is typed HOME,FAX.
    EXPECT_NE(text.find("TEL;TYPE=HOME,FAX:01 00\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ADR;TYPE=HOME"), std::string::npos) << "no empty home address";
    // The card ends with END:VCARD and its CRLF, the last 11 bytes.
    EXPECT_EQ(text.substr(text.size() - 11), "END:VCARD\r\n");
}

} // namespace
