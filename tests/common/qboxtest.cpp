#include "qboxtest.h"

#include <QApplication>

#include "widgets/aparencia.h"
#include <QTemporaryDir>
#include <cstring>

namespace qboxtest {
std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}

QString tempDir()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}
} // namespace qboxtest

int main(int argc, char **argv)
{
    // "--class X" picks one class; every other argument goes to Qt Test.
    QString only;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = int(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(n, args.data());
    QApplication::setFont(fonteDoPrograma()); // the face the windows are laid out for
    int failed = 0;
    int ran = 0;
    for (const auto &e : qboxtest::registry()) {
        if (!only.isEmpty() && only != QLatin1String(e.name))
            continue;
        std::unique_ptr<QObject> t(e.make());
        failed += QTest::qExec(t.get(), n, args.data());
        ++ran;
    }
    if (ran == 0) {
        fprintf(stderr, "no test class named %s\n", qPrintable(only));
        return 2;
    }
    return failed ? 1 : 0;
}
