#pragma once
// Made-up capitalised words of 4 to 11 letters for the benchmarks' names.
#include <random>
#include <string>

inline std::string RandomWord(std::mt19937& rng)
{
    std::uniform_int_distribution<int> letter('a', 'z'), length(3, 10);
    std::string w(1, static_cast<char>(letter(rng) - 'a' + 'A'));
    for (int i = length(rng); i > 0; --i)
        w += static_cast<char>(letter(rng));
    return w;
}
