/*
 * Generates random passwords from a fixed alphabet, using one Mersenne Twister that all calls
 * share and that is seeded once from std::random_device.
 */
#include "maker/filesys.h"

#include <algorithm>
#include <random>

namespace qel::Filesys {

std::string InventPassword(int32_t n) {
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    static std::mt19937 generator{std::random_device{}()};
    // sizeof counts the terminating null, so the last usable character sits at sizeof - 2.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string password(static_cast<size_t>(std::clamp(n, 0, 255)), ' ');
    for (char& c : password) c = alphabet[pick(generator)];
    return password;
}

}  // namespace qel::Filesys
