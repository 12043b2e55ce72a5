#pragma once
// Text rules shared inside the geocoder.
#include <cstddef>
#include <cstdint>

// The collation over texts of at most aSize / bSize bytes (ended earlier by
// a NUL), over at most the first positions characters.
int CompareCollatedBounded(const char* a, size_t aSize, const char* b, size_t bSize, size_t positions);
// A decimal number after leading blanks and a sign, held to the int32
// range; end receives where the digits stop.
int32_t ParseInt32Saturated(const char* text, const char** end);
