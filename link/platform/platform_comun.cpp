#include "platform_comun.h"

#include <QSettings>

namespace Plataforma {

namespace {
QString &chaveMovida()
{
    static QString onde;
    return onde;
}
} // namespace

QString ChaveVisualPLC()
{
    if (!chaveMovida().isEmpty())
        return chaveMovida();
    const QString env = qEnvironmentVariable("QBOX_VISUALPLC_CHAVE");
    if (!env.isEmpty())
        return env;
    return chaveVisualPLCPorDefecto();
}

void PonChaveVisualPLC(const QString &onde) { chaveMovida() = onde; }

void listaChave(QSettings &chave, QList<ValorChave> &valores)
{
    const QStringList nomes = chave.childKeys();
    for (const QString &n : nomes)
        valores.push_back({n == QLatin1String(".") ? QString() : n, chave.value(n).toString()});
}

MemoriaNomeada::~MemoriaNomeada() { pecha(); }

bool MemoriaNomeada::abre(const QString &nome, std::size_t tamano) { return mapea(nome, tamano, true, true); }

bool MemoriaNomeada::crea(const QString &nome, std::size_t tamano) { return mapea(nome, tamano, false, true); }

bool MemoriaNomeada::abreExistente(const QString &nome) { return mapea(nome, 0, true, false); }

} // namespace Plataforma
