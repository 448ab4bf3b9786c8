#pragma once

namespace kindling {

// The first 15 significant digits of a finite positive double, rounded on its exact binary
// value with ties to even, and the decimal exponent of the first digit: what "%.14e" shows,
// without the C library's multi-precision formatting (and twice as fast as std::to_chars with
// a precision, which the web build's library does not have anyway).
int SignificantDigits(double magnitude, char (&digits)[15]);

}  // namespace kindling
