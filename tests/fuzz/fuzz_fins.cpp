// Fuzzes the handling of FINS replies: any datagram, of any length, may change only the
// bytes its SID names, only with bytes the datagram holds, and never reads past its end
// (the input buffer ends exactly at the datagram's end, so the sanitizer sees any overread).
// The same bytes also drive the request builders' fields and the address parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QStringList>

#include "clienteudp.h"
#include "enderezoip.h"
#include "fins.h"
#include "imaxees.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

int32_t word32(const uint8_t *d, size_t n, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | (at + i < n ? d[at + i] : 0);
    return int32_t(v);
}

void replies(const uint8_t *data, size_t size)
{
    const int len = int(size > size_t(Fins::MaxResposta) ? Fins::MaxResposta : size);
    ImaxeES io;
    for (int i = 1; i <= 11; ++i) {
        io.EntradasDixitais[i] = uint8_t(i);
        io.EntradasAnaloxicas[i] = uint8_t(0x20 + i);
        io.SaidasDixitais[i] = uint8_t(0x40 + i);
        io.SaidasAnaloxicas[i] = uint8_t(0x60 + i);
    }
    const ImaxeES before = io;
    const int fin = Fins::trataResposta(io, data, len);
    check(fin == Fins::codigoFin(data, len));
    // Only a reply with normal completion carries data.
    const int sid = fin == 0 ? data[Fins::PosSid] : -1;

    for (int i = 1; i <= 11; ++i) {
        check(io.EntradasDixitais[i] == before.EntradasDixitais[i]);
        check(io.EntradasAnaloxicas[i] == before.EntradasAnaloxicas[i]);
        // Which reply byte may land in this output byte, -1 for none.
        const int dPos = sid == Fins::SidLeeSaidasDixitais && i <= 2 ? Fins::PosDatos + 2 * i - 1 : -1;
        const int aPos = sid == Fins::SidLeeSaidasAnaloxicas && i <= 4 ? Fins::PosDatos + i - 1 : -1;
        check(io.SaidasDixitais[i] == (dPos >= 0 && dPos < len ? data[dPos] : before.SaidasDixitais[i]));
        check(io.SaidasAnaloxicas[i] == (aPos >= 0 && aPos < len ? data[aPos] : before.SaidasAnaloxicas[i]));
    }
    check(io.SaidasCodesys == before.SaidasCodesys && io.TramaSchneider == before.TramaSchneider);
}

void requests(const uint8_t *data, size_t size)
{
    ImaxeES io;
    io.DirEntradas = word32(data, size, 0);
    io.DirSaidas = word32(data, size, 4);
    io.DirEntradasAna = word32(data, size, 8);
    io.DirSaidasAna = word32(data, size, 12);
    io.NumSaidas = word32(data, size, 16);
    const struct {
        QByteArray frame;
        int length;
        int32_t address;
    } frames[] = {
        {Fins::tramaEscribeEntradasDixitais(io), 22, io.DirEntradas},
        {Fins::tramaLeeSaidasDixitais(io), 18, io.DirSaidas},
        {Fins::tramaEscribeEntradasAnaloxicas(io), 24, io.DirEntradasAna},
        {Fins::tramaLeeSaidasAnaloxicas(io), 18, io.DirSaidasAna},
    };
    for (const auto &f : frames) {
        check(f.frame.size() == f.length);
        check(uint8_t(f.frame[13]) == uint8_t(f.address / 256) && uint8_t(f.frame[14]) == uint8_t(f.address % 256));
    }
    check(uint8_t(frames[1].frame[17]) == uint8_t(io.NumSaidas & 0xFF));
}

void address(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    uint32_t a = 0;
    if (EnderezoIP::le(text, a)) {
        // Accepted text is four dot-separated decimal parts that give back the same address.
        const QStringList parts = text.split(QLatin1Char('.'));
        check(parts.size() == 4);
        for (int i = 0; i < 4; ++i)
            check(parts[i].toUInt() == ((a >> (24 - 8 * i)) & 0xFF));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    replies(data, size);
    requests(data, size);
    address(data, size);
    return 0;
}
