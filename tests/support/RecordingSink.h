#pragma once
// A message sink that keeps what it is told, for the tests.
#include <string>
#include <vector>

#include "platform/messages/MessageSink.h"

namespace tvtest {

class RecordingSink : public CMessageSink {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

} // namespace tvtest
