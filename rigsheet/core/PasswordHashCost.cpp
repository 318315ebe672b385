/*
 * Splits an Argon2id hash string at its dollar signs and reads the three cost numbers without
 * computing the hash. of() judges only the form, isUsable() only the numbers. A well-formed string
 * with a huge cost therefore still parses and is turned down in the second step.
 */
#include "core/PasswordHashCost.h"

#include <QList>

namespace rigsheet {

namespace {

constexpr std::uint64_t maxPasses = 4;
// This is 327680 KiB, so a 256 MiB hash, written as m=262144, fits below it.
constexpr std::uint64_t maxMemoryKiB = 320 * 1024;

// A decimal number of at most 10 digits, without sign or leading zero.
std::optional<std::uint64_t> number(QByteArrayView text)
{
    // Ten digits stay far below the 64-bit limit, so the sum below cannot overflow. "0" passes,
    // "065536" does not.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value;
}

std::optional<std::uint64_t> parameter(QByteArrayView field, QByteArrayView name)
{
    // The size test keeps at() inside the field: "m" alone stops here, while "m=" goes on to
    // number() and fails there as empty.
    if (!field.startsWith(name) || field.size() <= name.size() || field.at(name.size()) != '=')
        return std::nullopt;
    return number(field.sliced(name.size() + 1));
}

} // namespace

std::optional<PasswordHashCost> PasswordHashCost::of(const QByteArray &hash)
{
    // "", "argon2id", "v=19", "m=..,t=..,p=..", salt, hash
    const QList<QByteArray> parts = hash.split('$');
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19"
        || parts[4].isEmpty() || parts[5].isEmpty())
        return std::nullopt;
    const QList<QByteArray> costs = parts[3].split(',');
    if (costs.size() != 3)
        return std::nullopt;
    const auto memory = parameter(costs[0], "m");
    const auto passes = parameter(costs[1], "t");
    const auto lanes = parameter(costs[2], "p");
    if (!memory || !passes || !lanes)
        return std::nullopt;
    return PasswordHashCost{*memory, *passes, *lanes};
}

bool PasswordHashCost::isUsable() const
{
    return memoryKiB >= 1 && memoryKiB <= maxMemoryKiB && passes >= 1 && passes <= maxPasses && lanes == 1;
}

} // namespace rigsheet
