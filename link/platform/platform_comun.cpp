#include "platform_comun.h"

#include <QSettings>

#include "cancelacion.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

namespace Plataforma {

namespace {
QString &chaveMovida()
{
    static QString onde;
    return onde;
}

std::atomic<EscrituraProba> escrituraMovida{nullptr};
} // namespace

#ifndef __linux__
// No descriptor a socket notifier can watch: the worker posts its result to the loop.
int abreAviso() { return -1; }
void pechaAviso(int) {}
void sinalaAviso(int) {}
void recolleAviso(int) {}

// std::atomic's wait and notify: WaitOnAddress and WakeByAddressSingle on Windows.
void agardaPalabra(const std::atomic<uint32_t> &palabra, uint32_t vista) { palabra.wait(vista); }
void espertaPalabra(std::atomic<uint32_t> &palabra) { palabra.notify_one(); }
#endif

EscrituraProba escrituraProba() { return escrituraMovida.load(); }

EscrituraProba PonEscrituraProba(EscrituraProba proba) { return escrituraMovida.exchange(proba); }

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

// The system's text for an error number (errno, or a Winsock error on Windows).
QString textoErroSocket(int erro) { return qt_error_string(erro); }

int agardaSocket(int fd, int eventos, int ms)
{
    using Reloxo = std::chrono::steady_clock;
    const Cancelacion *c = Cancelacion::actual();
    const auto limite = Reloxo::now() + std::chrono::milliseconds(std::max(ms, 0));
    const auto restante = [&] {
        const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloxo::now()).count();
        return r > 0 ? int(r) : 0;
    };
    for (int resto = std::max(ms, 0);; resto = restante()) {
        if (c && c->pedida())
            return -1;
        const int r = sondaSocket(fd, eventos, c ? std::min(resto, Cancelacion::FatiaMs) : resto);
        if (r != 0)
            return r;
        if (resto == 0 || restante() == 0)
            return 0;
    }
}

long recibeAta(int fd, void *dest, std::size_t max, int ms, int &tempoPosto)
{
    using Reloxo = std::chrono::steady_clock;
    const Cancelacion *c = Cancelacion::actual();
    // The end of the wait is read off the clock once the first slice has run out: a reply
    // within it costs no clock read, and a long wait lasts what it was asked for, however
    // much longer than a slice each of its slices takes (the system rounds a socket's
    // time-out up to its timer's tick).
    std::optional<Reloxo::time_point> fin;
    for (int resto = std::max(ms, 0);;) {
        if (c && c->pedida())
            return RecepcionCancelada;
        // Always the same slice while the end is far, so that the socket's time-out is set
        // once and each wait is the receive alone.
        const int fatia = std::min(resto, Cancelacion::FatiaMs);
        const long n = fatia > 0 ? recibeAgardando(fd, dest, max, fatia, tempoPosto) : recibeSocket(fd, dest, max);
        if (n >= 0)
            return n;
        if (!erroTenteDeNovo(ultimoErroSocket()))
            return -1;
        if (fatia == 0)
            return RecepcionSenDatos;
        const auto agora = Reloxo::now();
        if (!fin)
            fin = agora + std::chrono::milliseconds(resto - fatia);
        if (agora >= *fin)
            return RecepcionSenDatos;
        resto = int(std::chrono::duration_cast<std::chrono::milliseconds>(*fin - agora).count()) + 1;
    }
}

} // namespace Plataforma
