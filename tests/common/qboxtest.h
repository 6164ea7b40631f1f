#pragma once
// Test registry: every folder's tests form one executable; each class registers itself
// and "--class tst_x" runs one of them (CTest runs each class as its own test).
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace qboxtest {
struct Entry {
    const char *name;
    std::function<QObject *()> make;
};
std::vector<Entry> &registry();
struct Registrar {
    Registrar(const char *name, std::function<QObject *()> make) { registry().push_back({name, std::move(make)}); }
};

// A folder removed when the test ends.
QString tempDir();
// The source tree and the folder holding the built peers.
inline QString sourceDir() { return QStringLiteral(QBOX_SOURCE_DIR); }
inline QString peersBinDir() { return QStringLiteral(QBOX_PEERS_BIN_DIR); }
} // namespace qboxtest

#define QBOX_TEST(Class) static qboxtest::Registrar qboxRegistrar_##Class(#Class, [] { return new Class; });
