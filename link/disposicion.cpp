#include "disposicion.h"

#include "imaxees.h"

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
