#include "disposicion.h"

#include "imaxees.h"

#include <algorithm>

namespace {

// Positions are worked out in 64 bits: a start address from a damaged settings file may be
// anything an int holds, and start + k or 2·(start + k) must not wrap round into the array.
template <class Bytes>
bool dentro(int64_t i)
{
    return i >= Bytes::low && i <= Bytes::high;
}

template <class Bytes>
uint8_t le(const Bytes &b, int64_t i)
{
    return dentro<Bytes>(i) ? b.get(int(i)) : 0;
}

template <class Bytes>
void escribe(Bytes &b, int64_t i, uint8_t v)
{
    if (dentro<Bytes>(i))
        b.set(int(i), v);
}

// A word is read or written whole or not at all: half a word would be a value nobody sent.
template <class Bytes>
uint16_t lePalabra(const Bytes &b, int64_t alto)
{
    if (!dentro<Bytes>(alto) || !dentro<Bytes>(alto + 1))
        return 0;
    return uint16_t(b.get(int(alto)) << 8 | b.get(int(alto + 1)));
}

template <class Bytes>
void escribePalabra(Bytes &b, int64_t alto, uint16_t v)
{
    if (!dentro<Bytes>(alto) || !dentro<Bytes>(alto + 1))
        return;
    b.set(int(alto), uint8_t(v >> 8));
    b.set(int(alto + 1), uint8_t(v & 0xff));
}

// PLC byte n of a Codesys register image: the low byte of a register carries the even PLC
// byte, so n sits at n xor 1. A byte outside the image gives an index outside it.
int64_t byteCodesys(int inicio, int k)
{
    const int64_t n = int64_t(inicio) + k;
    return dentro<CodesysRegisters>(n) ? (n ^ 1) : -1;
}

// The high byte of register w = inicio + k.
int64_t palabraCodesys(int inicio, int k) { return 2 * (int64_t(inicio) + k); }

} // namespace

namespace Disposicion {

uint8_t leByteSaida(const ImaxeES &io, int familia, int inicio, int k)
{
    if (k < 0)
        return 0;
    if (familia == drvCodesys)
        return le(io.SaidasCodesys, byteCodesys(inicio, k));
    return le(io.SaidasDixitais, 1 + int64_t(k));
}

void escribeByteEntrada(ImaxeES &io, int familia, int inicio, int k, uint8_t v)
{
    if (k < 0)
        return;
    if (familia == drvCodesys)
        escribe(io.EntradasCodesys, byteCodesys(inicio, k), v);
    else
        escribe(io.EntradasDixitais, 1 + int64_t(k), v);
}

uint16_t lePalabraSaida(const ImaxeES &io, int familia, int inicio, int k)
{
    if (k < 0)
        return 0;
    if (familia == drvCodesys)
        return lePalabra(io.SaidasCodesys, palabraCodesys(inicio, k));
    if (familia == drvSchneiderM221)
        return lePalabra(io.SaidasDixitais, 3 + 2 * int64_t(k));
    return lePalabra(io.SaidasAnaloxicas, 1 + 2 * int64_t(k));
}

void escribePalabraEntrada(ImaxeES &io, int familia, int inicio, int k, uint16_t v)
{
    if (k < 0)
        return;
    if (familia == drvCodesys)
        escribePalabra(io.EntradasCodesys, palabraCodesys(inicio, k), v);
    else if (familia == drvSchneiderM221)
        escribePalabra(io.EntradasDixitais, 4 + 2 * int64_t(k), v);
    else
        escribePalabra(io.EntradasAnaloxicas, 1 + 2 * int64_t(k), v);
}

namespace {

// The PLC's memory areas, one number each, as the exchange of each family reaches them.
enum Area {
    CodesysEscritos, CodesysLidos,   // holding and input registers 0..9, in PLC bytes
    SchneiderTrama, SchneiderReposta, // positions in the register frame and in the coil reply
    M221Bobinas, M221Rexistros,       // coils and holding registers
    OmronW, OmronCIO,                 // words
    S7Entradas, S7Saidas, LogoV,      // bytes
    VpuI, VpuIW, VpuQ, VpuQW,         // variables by number
};

// An address space with no edge the exchange could reach first.
constexpr int64_t SenLimite = int64_t(1) << 40;

struct Engade {
    QVector<Tramo> &tramos;
    int area;
    int64_t min, max;
    void operator()(int64_t inicio, int64_t cantos) const
    {
        if (cantos > 0)
            tramos.push_back({area, inicio, inicio + cantos - 1, min, max});
    }
};

int64_t contaImaxe(int32_t n) { return std::clamp<int64_t>(n, 0, ImaxeES::MaxBytes); }

} // namespace

Ocupacion ocupacion(const ImaxeES &io, int familia)
{
    Ocupacion o;
    const int64_t ib = io.DirEntradas, iw = io.DirEntradasAna, qb = io.DirSaidas, qw = io.DirSaidasAna;
    auto &w = o.escritos;
    auto &r = o.lidos;
    switch (familia) {
    case drvCodesys: {
        // The register images are sent and read whole; the window fills its input bytes and
        // then its words (a panel two of each, a plant its own counts), so a word that falls
        // on an input byte is what the PLC gets there. The outputs: the panel's two and two.
        const int64_t last = CodesysRegisters::high;
        Engade{w, CodesysEscritos, 0, last}(ib, contaImaxe(io.NumEntradas));
        if (io.UsaAnaloxicas)
            Engade{w, CodesysEscritos, 0, last}(2 * iw, contaImaxe(io.NumEntradasAna));
        Engade{r, CodesysLidos, 0, last}(qb, 2);
        Engade{r, CodesysLidos, 0, last}(2 * qw, 4);
        break;
    }
    case drvSchneider: {
        // Frame bytes 0..12 are the header, rewritten before each send. Input byte 1 goes to
        // IB - 4 and byte 2 to IB - 5; the four analog bytes go after them, whatever the window
        // filled of them.
        const Engade trama{w, SchneiderTrama, ImaxeES::SchneiderFrameDataFirst, SchneiderFrame::high};
        const int64_t bytes = std::clamp<int64_t>(io.NumEntradas, 0, 2);
        trama(ib - 3 - bytes, bytes);
        if (io.UsaAnaloxicas)
            trama(2 * iw - 5, 4);
        const Engade reposta{r, SchneiderReposta, ImaxeES::SchneiderReplyDataFirst, ImaxeES::SchneiderReplyDataLast};
        reposta(qb + 9, 2);
        reposta(qw + 11, 4);
        break;
    }
    case drvSchneiderM221: {
        // Fixed sizes: 24 coils and 3 registers written, 16 coils and 2 registers read.
        Engade{w, M221Bobinas, 0, 0xffff}(ib, 24);
        Engade{w, M221Rexistros, 0, 0xffff}(iw, 3);
        Engade{r, M221Bobinas, 0, 0xffff}(qb, 16);
        Engade{r, M221Rexistros, 0, 0xffff}(qw, 2);
        break;
    }
    case drvOmron:
        Engade{w, OmronW, 0, 0xffff}(ib, 2);
        if (io.UsaAnaloxicas)
            Engade{w, OmronW, 0, 0xffff}(iw, 3);
        Engade{r, OmronCIO, 0, 0xffff}(qb, io.NumSaidas & 0xff);
        Engade{r, OmronCIO, 0, 0xffff}(qw, io.NumSaidas & 0xff);
        break;
    case drvS7_1200:
    case drvS7_300:
    case drvLogo: {
        const int entradas = familia == drvLogo ? LogoV : S7Entradas;
        Engade{w, entradas, 0, SenLimite}(ib, contaImaxe(io.NumEntradas));
        if (io.UsaAnaloxicas)
            Engade{w, entradas, 0, SenLimite}(iw, contaImaxe(io.NumEntradasAna));
        Engade{r, S7Saidas, 0, SenLimite}(qb, contaImaxe(io.NumSaidas));
        if (familia == drvLogo)
            Engade{r, LogoV, 0, SenLimite}(1072 + qw, 4); // the analog outputs in V memory
        else
            Engade{r, S7Saidas, 0, SenLimite}(qw, familia == drvS7_1200 ? 2 : 4);
        break;
    }
    case drvVisualPLC:
        Engade{w, VpuI, 0, SenLimite}(ib, 3);
        Engade{w, VpuIW, 0, SenLimite}(iw, 3);
        Engade{r, VpuQ, 0, SenLimite}(qb, 2);
        Engade{r, VpuQW, 0, SenLimite}(qw, 1);
        break;
    default: break;
    }
    return o;
}

namespace {
bool tocan(const Tramo &a, const Tramo &b)
{
    return a.area == b.area && a.primeiro <= b.ultimo && b.primeiro <= a.ultimo;
}
} // namespace

bool entradasSolapadas(const Ocupacion &o)
{
    // Only the cells the exchange reaches: outside them neither run gets to the PLC anyway.
    const auto alcanzado = [](Tramo t) {
        t.primeiro = std::max(t.primeiro, t.alcanceMin);
        t.ultimo = std::min(t.ultimo, t.alcanceMax);
        return t;
    };
    for (qsizetype i = 0; i < o.escritos.size(); ++i)
        for (qsizetype j = i + 1; j < o.escritos.size(); ++j)
            if (tocan(alcanzado(o.escritos[i]), alcanzado(o.escritos[j])))
                return true;
    return false;
}

Perda perda(const Ocupacion &o)
{
    const auto alcanza = [](const Tramo &t) { return t.primeiro >= t.alcanceMin && t.ultimo <= t.alcanceMax; };
    if (!std::all_of(o.escritos.begin(), o.escritos.end(), alcanza))
        return Perda::entradaFora;
    if (!std::all_of(o.lidos.begin(), o.lidos.end(), alcanza))
        return Perda::saidaFora;
    if (entradasSolapadas(o))
        return Perda::entradasSolapadas;
    for (const Tramo &e : o.escritos)
        for (const Tramo &l : o.lidos)
            if (tocan(e, l))
                return Perda::entradaSobreSaida;
    return Perda::ningunha;
}

QStringList marcasBits(int familia)
{
    const bool numeros = familia == drvOmron || familia == drvSchneiderM221;
    QStringList items;
    for (int i = 0; i < 16; ++i)
        items << (numeros ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1.%2").arg(i / 8).arg(i % 8));
    return items;
}

} // namespace Disposicion
