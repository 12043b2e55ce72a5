#pragma once
// The running program on a desktop with a small base of Dijon, its map drawn
// at the maximised window's size and centred on the base's town: what the
// map's print tests print.
#include "app/ui/FrameGeocoding.h"
#include "tests/app/contactbase/ProgramOnDesktop.h"
#include "tests/support/WxPump.h"

namespace basetest {

class MapPrintOnDesktop : public ProgramOnDesktop {
protected:
    static void SetUpTestSuite()
    {
        StartOnDesktop("Nom;Adresse;Code postal;Ville;Pays\r\n"
                       "Boulangerie de la Libert\xE9;12 rue de la Libert\xE9;21000;Dijon;France\r\n"
                       "Garage Carnot;boulevard Carnot;21000;DIJON;\r\n"
                       "Atelier Rameau;8 rue Rameau;21000;Dijon;France\r\n");
    }

    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        if (!frame->ContactBase())
            Command(cmd::kLoadContactBase);
        ASSERT_NE(frame->ContactBase(), nullptr);
        ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
        tvtest::Pump(300);
        const ContactBaseRecord* rameau = Find("Atelier Rameau");
        ASSERT_NE(rameau, nullptr);
        view->CenterOn(rameau->x, rameau->y);
        tvtest::Pump(100);
    }
};

} // namespace basetest
