#pragma once
// Where core code sends the messages that the user must see (an OK message
// box with the application's caption). The program's window layer
// implements it; tests record what is said.
#include <string>

class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // text is Windows-1252, as every text of the core.
    virtual void ShowMessage(const std::string& text) = 0;
};
