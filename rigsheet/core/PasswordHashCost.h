#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace rigsheet {

// The work an Argon2id hash string asks for ("$argon2id$v=19$m=65536,t=2,p=1$
// <salt>$<hash>"), read before the hash is ever computed: a stored hash with
// an enormous cost would otherwise hold the start-up for hours.
struct PasswordHashCost
{
    std::uint64_t memoryKiB = 0;
    std::uint64_t passes = 0;
    std::uint64_t lanes = 0;

    // The cost of an Argon2id string of version 19 with its three numbers in
    // that order (decimal, no sign, no leading zero) followed by a salt and a
    // hash; nullopt for anything else.
    static std::optional<PasswordHashCost> of(const QByteArray &hash);

    // Only what rigsheet-passwd writes, with a small margin: up to 4 passes
    // and 320 MiB (its dearest setting takes 3 passes and 256 MiB), one lane.
    bool isUsable() const;
};

} // namespace rigsheet
