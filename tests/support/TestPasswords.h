#pragma once
#include <QString>

// The stored form of a fixture user's password: an Argon2id string like the program's own, made at
// libsodium's minimum cost so that fixtures and logins stay quick. The verification reads the cost
// from the string, so the program checks it as any other; only tests of the hashing itself need
// HashPassword's real cost. Cached per password for the test program's life.
QString FixturePasswordHash(const QString& password);
