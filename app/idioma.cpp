#include "idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace Idioma {
namespace {
std::vector<std::unique_ptr<QTranslator>> &instalados()
{
    static std::vector<std::unique_ptr<QTranslator>> t;
    return t;
}
QString &enVigor()
{
    static QString c = QStringLiteral("es");
    return c;
}

QString codigoDoSistema()
{
    const QLocale::Language l = QLocale::system().language();
    if (l == QLocale::Galician)
        return QStringLiteral("gl");
    if (l == QLocale::English)
        return QStringLiteral("en");
    return QStringLiteral("es");
}

void instala(const QString &dir, const QString &file)
{
    auto t = std::make_unique<QTranslator>();
    if (t->load(file, dir)) {
        QCoreApplication::installTranslator(t.get());
        instalados().push_back(std::move(t));
    }
}
} // namespace

QString cartafol() { return QCoreApplication::applicationDirPath() + QStringLiteral("/languages"); }

QString actual() { return enVigor(); }

QString aplica(const QString &pedido)
{
    QString code = pedido;
    if (code != QLatin1String("es") && code != QLatin1String("gl") && code != QLatin1String("en"))
        code = codigoDoSistema();

    for (auto &t : instalados())
        QCoreApplication::removeTranslator(t.get());
    instalados().clear();

    // Qt's own texts (standard buttons, dialogs) in the same language, where Qt ships them.
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (code != QLatin1String("en"))
        instala(qtDir, QStringLiteral("qtbase_") + code);
    if (code != QLatin1String("es")) {
        const QDir dir(cartafol());
        const QStringList files = dir.entryList({QStringLiteral("quarnelbox_*_") + code + QStringLiteral(".qm")},
                                                QDir::Files, QDir::Name);
        for (const QString &f : files)
            instala(dir.path(), f);
    }
    enVigor() = code;
    return code;
}
} // namespace Idioma
