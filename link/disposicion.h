#pragma once
// Where each PLC family's bytes and words sit in the I/O image. Written once here, so the
// plant windows and the trainer panels agree on it: the Codesys register images with PLC
// byte n at n xor 1, the Schneider M221 analog words after its digital bytes, the analog
// arrays of every other family. A request that falls outside an array is a legal one (a
// start address from the settings file may be anything): it reads 0 and writes nothing.
// A negative k names no byte or word of the window: it reads 0 and writes nothing, so an
// M221 analog word can never land on the digital bytes before it.
#include <QStringList>
#include <QVector>
#include <cstdint>
struct ImaxeES;
namespace Disposicion {
// Where the exchange of the family `familia` (a TDriverPLC code) puts a window's inputs in the PLC and takes
// its outputs from, for the start addresses, counts and analog flag the window wrote on
// connect: runs of cells of one memory area of the PLC, in that area's own units (bytes, bits
// or words), each bounded by the area's first and last cell the exchange can reach.
struct Tramo {
    int area;
    int64_t primeiro, ultimo;       // the cells written or read
    int64_t alcanceMin, alcanceMax; // the cells of the area the exchange reaches
};
struct Ocupacion {
    QVector<Tramo> escritos;
    QVector<Tramo> lidos;
};
Ocupacion ocupacion(const ImaxeES &io, int familia);
// What the exchange would lose of the window, the first found in this order: a run written
// or a run read beyond its reach, two runs written sharing a cell, a run written sharing a
// cell with a run read (the window would show what it wrote, not what the PLC put there).
enum class Perda { ningunha, entradaFora, saidaFora, entradasSolapadas, entradaSobreSaida };
Perda perda(const Ocupacion &o);
// Whether two runs written share a cell the exchange reaches: the one written later is what
// the PLC finds there (the analog input words over the digital input bytes, where a family
// keeps both in one memory area).
bool entradasSolapadas(const Ocupacion &o);
// Whether the exchange loses nothing of the window.
inline bool senPerdas(const Ocupacion &o) { return perda(o) == Perda::ningunha; }

// Digital byte k (0 = the window's first byte, 1 = its second ...) of a window whose bytes start at
// PLC byte `inicio`, for the family `familia` (a TDriverPLC code):
//  - Codesys ControlWin (0): PLC byte n = inicio + k lies in the register image at index n xor 1
//    (SaidasCodesys to read, EntradasCodesys to write); a byte outside 0..19 reads 0 and is not written.
//  - every other family (also 255, none): SaidasDixitais[1 + k] / EntradasDixitais[1 + k] (the exchange
//    places them by the start addresses); outside 1..11: reads 0, not written.
uint8_t leByteSaida(const ImaxeES &io, int familia, int inicio, int k);
void escribeByteEntrada(ImaxeES &io, int familia, int inicio, int k, uint8_t v);
// Analog word k (0-based) of a window whose words start at PLC word `inicio`, high byte first:
//  - Codesys: register w = inicio + k, image bytes 2w (high) and 2w + 1 (low); a word not wholly
//    inside 0..19 reads 0 and is not written;
//  - Schneider M221 (3): in the digital arrays after the digital bytes: inputs at
//    EntradasDixitais[4 + 2k] (high), [5 + 2k] (low); outputs at SaidasDixitais[3 + 2k], [4 + 2k];
//  - every other family: EntradasAnaloxicas[1 + 2k], [2 + 2k] and SaidasAnaloxicas[1 + 2k], [2 + 2k].
//  Outside the arrays (either byte of the word): reads 0, not written.
uint16_t lePalabraSaida(const ImaxeES &io, int familia, int inicio, int k);
void escribePalabraEntrada(ImaxeES &io, int familia, int inicio, int k, uint16_t v);
// The sixteen items of a relabelled bit combo: "00", "01" .. "15" for Omron (1) and Schneider M221 (3);
// "0.0" .. "0.7", "1.0" .. "1.7" for every other value, also 255 (none configured).
QStringList marcasBits(int familia);
} // namespace Disposicion
