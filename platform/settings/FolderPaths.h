#pragma once
// Folder path rules of the folder browser, in their POSIX form: an absolute
// path of checked components, each level created on request. Paths are held
// in Windows-1252, like all the program's text, and converted to the file
// system's UTF-8 only for the file-system calls.
#include <cstdint>
#include <string>

// The user's answers and the kinds of message box, as the program's other
// message boxes use them.
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
enum class MessageBoxKind { Exclamation, Question };

// Seam in front of the message boxes: the dialogs give the window system's
// implementation, tests record the texts.
class IMessageBoxSeam {
public:
    virtual ~IMessageBoxSeam() = default;
    // text in Windows-1252; a question offers Yes and No, an exclamation OK.
    virtual int Show(const std::string& text, MessageBoxKind kind) = 0;
};

// Longest path accepted (the file system's own limit, less its terminator).
constexpr size_t kMaxFolderPath = 4095;

bool IsValidPathComponent(const std::string& text);
// 0 valid, 1 invalid, 2 cannot be created (creating mode) / root missing.
int CheckFolderPath(const std::string& path, bool checkOnly);
// 0 when the folder exists or was created; -1 when the user declined its
// creation; 1 or 2 from CheckFolderPath, already shown through `box`.
int CheckOrCreateFolder(const std::string& path, IMessageBoxSeam& box);
// The path with every separator written as "/".
std::string NormaliseFolderPath(const std::string& path);

// Reads "x,y,width,height,STYLE,EXSTYLE" (four decimal then two hexadecimal
// numbers, one character of any kind after each). Returns how many of the
// six values were read; the others are left untouched.
int ParsePlacement(const std::string& text, long& x, long& y, long& width, long& height, uint32_t& style,
                   uint32_t& exStyle);

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane
// (all Windows-1252 characters and U+FFFD are there).
void AppendUtf8(std::string& out, char32_t cp);

namespace tvc {
// The Unicode code point of a Windows-1252 byte; 0 for the five bytes the
// code page leaves undefined.
char32_t Cp1252CodePoint(unsigned char byte);
std::string Cp1252ToUtf8(const std::string& text);
// Characters that Windows-1252 cannot hold become '?', except the narrow
// and the figure no-break spaces (thousands separators of French numbers),
// which become its no-break space.
std::string Utf8ToCp1252(const std::string& text);
} // namespace tvc
