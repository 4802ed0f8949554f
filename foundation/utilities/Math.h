#pragma once
// Small numeric helpers of the utility namespace.
#include <random>
#include <utility>

namespace Heddlow::Utilities {

class Math {
public:
    // The shared generator, created on first use with no fixed seed.
    static std::mt19937& rng();

    // Shuffles a list in place (anything with size() and operator[]): n = count; while n > 1, pick
    // k in [0, n - 1], lower n, swap the items at k and n.
    template <class List>
    static void Shuffle(List& list) {
        auto n = static_cast<long long>(list.size());
        auto& gen = rng();
        while (n > 1) {
            std::uniform_int_distribution<long long> pick(0, n - 1);
            long long k = pick(gen);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

}  // namespace Heddlow::Utilities
