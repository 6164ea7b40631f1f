#pragma once
// Helpers for tests of the I/O image: a snapshot of every byte the link may touch, and an
// image whose bytes are all known and none is zero.
#include <QByteArray>

#include "imaxees.h"

namespace qboxtest {
inline QByteArray imaxe(const ImaxeES &io)
{
    QByteArray b;
    for (int i = 1; i <= 11; ++i)
        b += char(io.EntradasDixitais[i]), b += char(io.SaidasDixitais[i]), b += char(io.EntradasAnaloxicas[i]),
            b += char(io.SaidasAnaloxicas[i]);
    for (int i = 0; i <= 19; ++i)
        b += char(io.EntradasCodesys[i]), b += char(io.SaidasCodesys[i]);
    for (int i = 0; i <= 32; ++i)
        b += char(io.TramaSchneider[i]);
    return b + '|' + io.RespostaSchneider;
}

inline void encheImaxe(ImaxeES &io)
{
    for (int i = 1; i <= 11; ++i) {
        io.EntradasDixitais[i] = uint8_t(0xa0 + i);
        io.SaidasDixitais[i] = uint8_t(0xb0 + i);
        io.EntradasAnaloxicas[i] = uint8_t(0xc0 + i);
        io.SaidasAnaloxicas[i] = uint8_t(0xd0 + i);
    }
    for (int i = 0; i <= 19; ++i) {
        io.EntradasCodesys[i] = uint8_t(0x40 + i);
        io.SaidasCodesys[i] = uint8_t(0x60 + i);
    }
    for (int i = 0; i <= 32; ++i)
        io.TramaSchneider[i] = uint8_t(0x80 + i);
}
} // namespace qboxtest
