// How data exchange reads a number typed into a control: at most 31
// characters, blanks and tabs allowed around the number, the whole text must
// be a plain decimal number ([sign]digits[.digits][e[sign]digits], where
// "12." and ".5" count), and a text that reads as zero counts only when its
// first non-blank character is the digit 0 (so "." or "-0" is refused while
// "0", "0.00" and " 0 " are zero). Infinities, NaNs, hexadecimal numbers and
// numbers too large for a double are refused whatever the C runtime's own
// conversion would accept.
#pragma once

namespace WTL {

constexpr int kDataExchangeNumberLength = 31;

bool ParseDataExchangeDouble(const wchar_t* text, double& value);

}  // namespace WTL
