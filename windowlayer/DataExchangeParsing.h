// How data exchange reads a number typed into a control: at most 31
// characters, blanks and tabs allowed around the number, the whole text must
// be the number, and a text that reads as zero counts only when its first
// non-blank character is the digit 0 (so "." or "-" is refused while "0",
// "0.00" and " 0 " are zero).
#pragma once

namespace WTL {

constexpr int kDataExchangeNumberLength = 31;

bool ParseDataExchangeDouble(const wchar_t* text, double& value);

}  // namespace WTL
