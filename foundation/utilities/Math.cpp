/*
 * Holds the one generator that the list shuffle draws from.
 */
#include "foundation/utilities/Math.h"

namespace Heddlow::Utilities {

std::mt19937& Math::rng() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace Heddlow::Utilities
