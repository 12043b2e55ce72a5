#pragma once
// Where core code sends the messages that the user must see (an OK message
// box with the application's caption). The program's window layer
// implements it; tests record what is said.
#include <string>

enum class MessageAnswer { Yes, No, Cancel };

class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // text is Windows-1252, as every text of the core.
    virtual void ShowMessage(const std::string& text) = 0;
    // A stop-icon message under its own caption (a library's fatal error).
    // Sinks that show no caption fall back to the plain message.
    virtual void ShowError(const std::string& caption, const std::string& text)
    {
        (void)caption;
        ShowMessage(text);
    }
    // A question with Yes and No (question icon); true for Yes. A sink that
    // cannot ask shows the text and answers No, so nothing happens that the
    // user did not agree to.
    virtual bool AskYesNo(const std::string& text)
    {
        ShowMessage(text);
        return false;
    }
    // A question with Yes, No and Cancel. A sink that cannot ask shows the
    // text and answers Cancel, the answer that does the least.
    virtual MessageAnswer AskYesNoCancel(const std::string& text)
    {
        ShowMessage(text);
        return MessageAnswer::Cancel;
    }
};
