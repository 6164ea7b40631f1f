// The VisualPLC variable file loader on arbitrary bytes. The first two bytes choose the size
// of the memory (1 to 4096 bytes, a heap block of exactly that size so that the sanitizer
// sees any byte outside it) and the limit of names; the rest is the file. After the load
// every name of the table is read and written at both widths.
#include "varvpud.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t tamano = 1 + ((std::size_t(data[0]) << 4) | (data[1] & 0x0f));
    VarVpuD::Opcions op;
    op.maxNomes = 1 + (data[1] >> 4) * 64;
    VarVpuD vpu(op);
    vpu.ponAviso([](const QString &, const QString &) {});
    std::unique_ptr<uint8_t[]> memoria(new uint8_t[tamano]());
    vpu.usaMemoria(memoria.get(), tamano);

    QByteArray ficheiro(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QBuffer b(&ficheiro);
    b.open(QIODevice::ReadOnly);
    vpu.cargaDe(b);

    const QList<VpuNome> nomes = vpu.VpuNomes();
    if (nomes.size() > op.maxNomes)
        std::abort();
    int64_t anterior = 1;
    for (const VpuNome &n : nomes) {
        // Offsets never go back and never pass the end of the memory.
        if (n.endereco < anterior || n.endereco > tamano)
            std::abort();
        anterior = n.endereco;
    }
    if (!nomes.isEmpty() && !nomes.last().nome.isEmpty())
        std::abort(); // a table always ends with its marker

    for (const VpuNome &n : nomes) {
        const uint8_t b8 = vpu.VpuLeeByte(n.nome);
        const uint16_t w16 = vpu.VpuLeeWord(n.nome);
        vpu.VpuEscribeByte(n.nome, uint8_t(b8 + 1));
        vpu.VpuEscribeWord(n.nome, uint16_t(w16 + 1));
    }
    if (memoria[0] != 0)
        std::abort(); // the reload flag is cleared by the load and no variable lies on it
    return 0;
}
