#pragma once
// Number lists (PhoneNumberList: numbers separated by ";" or line breaks)
// and the 160-character parts of an SMS text.
#include <string>
#include <vector>

// The list as it is read: line feeds removed, carriage returns made ";",
// ";;" made ";" in three passes, then blanks, ".", "(" and ")" removed.
std::string NormalisePhoneNumbers(const std::string& list);
// Every number of the list, in order (entries longer than 4 characters).
std::vector<std::string> ReadPhoneNumbers(const std::string& list);
// The number of entries longer than 4 characters.
int CountPhoneNumbers(const std::string& list);
// Number k (from 0). For k >= 0 number is emptied first; a negative k leaves
// it as it was. False when there is no such number.
bool GetPhoneNumber(const std::string& list, std::string& number, int k);

// Sets parts to (length + 159) / 160 and returns the length.
int CountSmsParts(const std::string& text, int& parts);
// Part k as it is sent: its line feeds removed, its carriage returns made
// "***". False (part unchanged) when k is not a part of the text.
bool GetSmsPart(const std::string& text, std::string& part, int k);

inline constexpr int kSmsPartLength = 160;
