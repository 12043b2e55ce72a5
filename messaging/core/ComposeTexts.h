#pragma once
// What the compose dialog opens on: its mode (1 SMS, 2 fax, 3 letter) and
// its seven texts, each empty for an empty field. Kept apart from the model
// so that the pages that fill it need nothing of the gateway.
#include <string>

struct ComposeTexts {
    int mode = 1;
    std::string numbers, name, company, address, complement, postCode, town;
};
