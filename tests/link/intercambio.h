#pragma once
// The PLC of each family on its test peer, as the exchange tests reach it through the
// launcher's link: start, stop and restart the peer, connect with the connection dialog's
// steps, put output values into the PLC's memory and read back what the inputs left there.
// Each family says which image bytes its tick sends and fills and where they sit in the
// PLC, by the addresses the windows are described with:
//   Codesys         registers 0-9 both ways (input registers read, holding registers written)
//   Schneider       the 33-byte register frame (input bytes at DirEntradas-4 and -5, analog
//                   bytes from 2*DirEntradasAna-5), the 64-coil reply (output bytes from
//                   coil byte DirSaidas, analog bytes from coil byte DirSaidasAna+2, each
//                   pair swapped)
//   Schneider M221  24 coils and 3 registers written, 16 coils and 2 registers read
//   Omron           work words written (byte 2 high, byte 1 low; then 0, byte 3), CIO words
//                   read (the low bytes of two words; two analog words high byte first)
//   S7              inputs and outputs areas; the LOGO! writes and reads V memory (DB 1)
//   VisualPLC       byte variables I<n>, Q<n> and word variables IW<n>, QW<n>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "emuladorvpu.h"
#include "imaxetest.h"
#include "enlace.h"
#include "qboxtest.h"
#include "varvpud.h"
#include "../peers/fins_responder/finsresponderprocess.h"
#include "../peers/modbus_server/modbuspeer.h"
#include "../peers/s7_server/s7peer.h"

namespace intercambio {

// One byte of the I/O image.
enum class Campo { ED, SD, EA, SA, EC, SC };
struct Ref {
    Campo campo;
    int i;
};

inline uint8_t &byteDe(ImaxeES &io, Ref r)
{
    switch (r.campo) {
    case Campo::ED: return io.EntradasDixitais[r.i];
    case Campo::SD: return io.SaidasDixitais[r.i];
    case Campo::EA: return io.EntradasAnaloxicas[r.i];
    case Campo::SA: return io.SaidasAnaloxicas[r.i];
    case Campo::EC: return io.EntradasCodesys[r.i];
    case Campo::SC: break;
    }
    return io.SaidasCodesys[r.i];
}

inline QByteArray valores(ImaxeES &io, const QList<Ref> &refs)
{
    QByteArray b;
    for (Ref r : refs)
        b += char(byteDe(io, r));
    return b;
}

inline QList<Ref> serie(Campo c, int primeiro, int ultimo)
{
    QList<Ref> l;
    for (int i = primeiro; i <= ultimo; ++i)
        l.push_back({c, i});
    return l;
}

// The image's byte arrays (not the Schneider frame and reply, which the exchange keeps).
inline QByteArray arrays(const ImaxeES &io)
{
    QByteArray b;
    for (int i = 1; i <= 11; ++i)
        b += char(io.EntradasDixitais[i]), b += char(io.SaidasDixitais[i]), b += char(io.EntradasAnaloxicas[i]),
            b += char(io.SaidasAnaloxicas[i]);
    for (int i = 0; i <= 19; ++i)
        b += char(io.EntradasCodesys[i]), b += char(io.SaidasCodesys[i]);
    return b;
}

// n bytes, none zero, differing from seed to seed.
inline QByteArray patron(int n, int semente)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(uint8_t(1 + (semente * 37 + i * 11) % 254));
    return b;
}

// Every input byte of the image, from a seed.
inline void ponEntradas(ImaxeES &io, int semente)
{
    const QByteArray p = patron(11 + 11 + 20, semente);
    for (int i = 1; i <= 11; ++i) {
        io.EntradasDixitais[i] = uint8_t(p[i - 1]);
        io.EntradasAnaloxicas[i] = uint8_t(p[10 + i]);
    }
    for (int i = 0; i <= 19; ++i)
        io.EntradasCodesys[i] = uint8_t(p[22 + i]);
}

// Addresses and counts as a window writes them on "Conectar".
struct Enderezos {
    int dirEntradas = 0, numEntradas = 0, dirSaidas = 0, numSaidas = 0;
    int dirEntradasAna = 0, numEntradasAna = 0, dirSaidasAna = 0;
    bool usaAnaloxicas = true;
    void aplica(ImaxeES &io) const
    {
        io.DirEntradas = dirEntradas;
        io.NumEntradas = numEntradas;
        io.DirSaidas = dirSaidas;
        io.NumSaidas = numSaidas;
        io.DirEntradasAna = dirEntradasAna;
        io.NumEntradasAna = numEntradasAna;
        io.DirSaidasAna = dirSaidasAna;
        io.UsaAnaloxicas = usaAnaloxicas;
    }
};

const QString kLocal = QStringLiteral("127.0.0.1");

class Planta {
public:
    explicit Planta(int familia) : familia_(familia) {}
    virtual ~Planta() = default;
    int familia() const { return familia_; }

    virtual bool arranca(QString *why) = 0;
    // The VisualPLC link the launcher's link is built with.
    virtual VarVpuD &vpu() { return vpuBaleiro_; }
    // The dialog's connect steps for the family; then the link state as the launcher's
    // settings read leaves it after a successful connect.
    virtual bool conecta(EnlacePLC &link, ImaxeES &io) = 0;
    // The PLC switched off, and on again (same address and port).
    virtual bool para() = 0;
    virtual bool rearranca() = 0;
    // Whether the exchange takes a restarted PLC up again by itself.
    virtual bool retomaSo() const = 0;
    // The PLC stops answering, and answers again.
    virtual bool cala() = 0;
    virtual bool fala() = 0;
    // The PLC holds its answers back, and then gives them (late) and answers as before.
    virtual bool retenRespostas() { return cala(); }
    virtual bool soltaRespostas() { return fala(); }
    // The address the connect steps use, as the user typed it.
    QString enderezo = QStringLiteral("127.0.0.1");
    // Ticks one whole exchange takes.
    virtual int ticks() const { return 1; }
    // The image bytes the tick sends, and those it fills.
    virtual QList<Ref> entradas(const ImaxeES &io) const = 0;
    virtual QList<Ref> saidas(const ImaxeES &io) const = 0;
    // Puts one value for each of saidas() into the PLC's memory.
    virtual bool poeSaidas(const ImaxeES &io, const QByteArray &v) = 0;
    // What the PLC's memory holds where each of entradas() goes.
    virtual QByteArray entradasNoPLC(const ImaxeES &io) = 0;
    // The addresses of a typical window of the family.
    virtual Enderezos tipicos() const = 0;
    // The PLC's memory over the first places of its input areas, where the windows of a test
    // put their inputs; and the same cleared.
    virtual QByteArray zonaEntradas() = 0;
    virtual bool limpaZonaEntradas() = 0;

protected:
    void ponEstado(ImaxeES &io, int porto) const
    {
        io.IPPLC = enderezo;
        io.PortoPLC = porto;
        io.IDPLC = 1;
        io.DriverPLC = uint8_t(familia_);
    }

private:
    int familia_;
    VarVpuD vpuBaleiro_;
};

// ---------------------------------------------------------------------------------------

class PlantaModbus : public Planta {
public:
    explicit PlantaModbus(int familia) : Planta(familia) {}
    static QString programa() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }

    bool arranca(QString *why) override
    {
        if (peer.arranca())
            return true;
        *why = QStringLiteral("the Modbus server did not start: ") + programa();
        return false;
    }
    bool conecta(EnlacePLC &link, ImaxeES &io) override
    {
        ponEstado(io, peer.porto());
        return link.conectaModbus(enderezo, peer.porto());
    }
    bool para() override
    {
        peer.para();
        return true;
    }
    bool rearranca() override { return peer.rearranca(); }
    bool retomaSo() const override { return familia() != drvSchneider; }
    bool cala() override { return peer.modo("silent"); }
    bool fala() override { return peer.modo("normal"); }
    bool retenRespostas() override { return peer.modo("late"); }
    bool soltaRespostas() override { return peer.solta() && peer.modo("normal"); }

    QList<Ref> entradas(const ImaxeES &) const override
    {
        if (familia() == drvCodesys)
            return serie(Campo::EC, 0, 19);
        if (familia() == drvSchneider)
            return QList<Ref>{{Campo::ED, 1}, {Campo::ED, 2}} + serie(Campo::EA, 1, 4);
        return serie(Campo::ED, 1, 9);
    }
    QList<Ref> saidas(const ImaxeES &) const override
    {
        if (familia() == drvCodesys)
            return serie(Campo::SC, 0, 19);
        if (familia() == drvSchneider)
            return QList<Ref>{{Campo::SD, 1}, {Campo::SD, 2}} + serie(Campo::SA, 1, 4);
        return serie(Campo::SD, 1, 6);
    }
    bool poeSaidas(const ImaxeES &io, const QByteArray &v) override
    {
        if (familia() == drvCodesys)
            return peer.pon("ir", 0, v);
        if (familia() == drvSchneider) {
            // The 64 coils read: coil byte b is reply byte 9 + b.
            QByteArray c = patron(8, 99);
            const int posicions[6] = {io.DirSaidas, io.DirSaidas + 1, io.DirSaidasAna + 3,
                                      io.DirSaidasAna + 2, io.DirSaidasAna + 5, io.DirSaidasAna + 4};
            for (int k = 0; k < 6; ++k)
                c[posicions[k]] = v[k];
            return peer.pon("coils", 0, c);
        }
        return peer.pon("coils", io.DirSaidas, v.left(2)) && peer.pon("hr", io.DirSaidasAna, v.mid(2, 4));
    }
    QByteArray entradasNoPLC(const ImaxeES &io) override
    {
        if (familia() == drvCodesys)
            return peer.le("hr", 0, 10);
        if (familia() == drvSchneider) {
            // Registers 0-9 carry frame bytes 13-32, high byte first.
            const QByteArray r = peer.le("hr", 0, 10);
            const auto trama = [&r](int pos) { return r.mid(pos - 13, 1); };
            QByteArray b = trama(io.DirEntradas - 4) + trama(io.DirEntradas - 5);
            for (int k = 0; k < 4; ++k)
                b += trama(2 * io.DirEntradasAna - 5 + k);
            return b;
        }
        return peer.le("coils", io.DirEntradas, 24) + peer.le("hr", io.DirEntradasAna, 3);
    }
    Enderezos tipicos() const override
    {
        if (familia() == drvSchneider)
            return {.dirEntradas = 24, .dirSaidas = 0, .dirEntradasAna = 10, .dirSaidasAna = 0};
        // Inputs and outputs share the coil and register tables: the ranges must not overlap,
        // since the two clients' requests may be served in either order.
        return {.dirEntradas = 16, .dirSaidas = 48, .dirEntradasAna = 100, .dirSaidasAna = 200};
    }
    // The ten registers the Codesys and Schneider writes fill; the M221's coils 0-127 and
    // holding registers 0-15.
    QByteArray zonaEntradas() override
    {
        if (familia() == drvSchneiderM221)
            return peer.le("coils", 0, 128) + peer.le("hr", 0, 16);
        return peer.le("hr", 0, 10);
    }
    bool limpaZonaEntradas() override
    {
        if (familia() == drvSchneiderM221)
            return peer.pon("coils", 0, QByteArray(16, '\0')) && peer.pon("hr", 0, QByteArray(32, '\0'));
        return peer.pon("hr", 0, QByteArray(20, '\0'));
    }

    ModbusPeer peer{programa()};
};

// ---------------------------------------------------------------------------------------

class PlantaOmron : public Planta {
public:
    PlantaOmron() : Planta(drvOmron) {}

    bool arranca(QString *why) override
    {
        if (!fins.start(why))
            return false;
        porto = fins.port();
        return true;
    }
    bool conecta(EnlacePLC &link, ImaxeES &io) override
    {
        ponEstado(io, porto);
        if (!link.enviaSondaOmron(enderezo, porto))
            return false;
        const QByteArray r = link.recibeOmron(3000);
        return r.size() > 9 && uint8_t(r[9]) == 0xFF;
    }
    bool para() override
    {
        fins.stop();
        return true;
    }
    bool rearranca() override
    {
        QString why;
        return fins.start(&why, porto);
    }
    bool retomaSo() const override { return true; }
    // A responder that hangs: its process stopped, the datagrams wait in its socket.
    bool cala() override { return fins.suspend(true); }
    bool fala() override { return fins.suspend(false); }
    int ticks() const override { return 4; }

    static int palabras(const ImaxeES &io) { return io.NumSaidas & 0xFF; }
    QList<Ref> entradas(const ImaxeES &io) const override
    {
        QList<Ref> l = serie(Campo::ED, 1, 3);
        if (io.UsaAnaloxicas)
            l += serie(Campo::EA, 1, 6);
        return l;
    }
    QList<Ref> saidas(const ImaxeES &io) const override
    {
        const int n = std::min(palabras(io), 2);
        return serie(Campo::SD, 1, n) + serie(Campo::SA, 1, 2 * n);
    }
    bool poeSaidas(const ImaxeES &io, const QByteArray &v) override
    {
        // Words are set whole; the high bytes of the digital words must not reach the image.
        QHash<int, uint16_t> cio;
        const QList<Ref> refs = saidas(io);
        for (int k = 0; k < refs.size(); ++k) {
            const Ref r = refs[k];
            const uint8_t b = uint8_t(v[k]);
            if (r.campo == Campo::SD) {
                const int w = io.DirSaidas + r.i - 1;
                cio[w] = uint16_t((0xE0 + k) << 8 | b);
            } else {
                const int w = io.DirSaidasAna + (r.i - 1) / 2;
                const uint16_t old = cio.value(w, 0);
                cio[w] = (r.i % 2) ? uint16_t(b << 8 | (old & 0xFF)) : uint16_t((old & 0xFF00) | b);
            }
        }
        for (auto it = cio.cbegin(); it != cio.cend(); ++it)
            if (!fins.set(QStringLiteral("CIO"), it.key(), {it.value()}))
                return false;
        return true;
    }
    QByteArray entradasNoPLC(const ImaxeES &io) override
    {
        const QList<quint16> d = fins.get(QStringLiteral("W"), io.DirEntradas, 2);
        if (d.size() != 2)
            return QByteArray();
        QByteArray b;
        b += char(d[0] & 0xFF);
        b += char(d[0] >> 8);
        b += char(d[1] & 0xFF);
        if (io.UsaAnaloxicas) {
            for (quint16 w : fins.get(QStringLiteral("W"), io.DirEntradasAna, 3))
                b += char(w >> 8), b += char(w & 0xFF);
        }
        return b;
    }
    Enderezos tipicos() const override
    {
        return {.dirEntradas = 100, .dirSaidas = 0, .numSaidas = 2, .dirEntradasAna = 200, .dirSaidasAna = 10};
    }
    // Work words W0-W31, high byte first.
    QByteArray zonaEntradas() override
    {
        QByteArray b;
        for (quint16 w : fins.get(QStringLiteral("W"), 0, 32))
            b += char(w >> 8), b += char(w & 0xFF);
        return b;
    }
    bool limpaZonaEntradas() override { return fins.set(QStringLiteral("W"), 0, QList<quint16>(32, 0)); }

    FinsResponderProcess fins;
    quint16 porto = 0;
};

// ---------------------------------------------------------------------------------------

// The connection dialog's S7 steps for a family, to a port; true when connected.
inline bool conectaS7(EnlacePLC &link, const QString &enderezo, int porto, int familia)
{
    if (link.abreSocketS7(porto, enderezo) <= 0)
        return false;
    link.creaInterfaceS7(familia);
    link.creaConexionS7(familia);
    return link.conectaS7() == 0;
}

class PlantaS7 : public Planta {
public:
    explicit PlantaS7(int familia) : Planta(familia) {}
    static QString cartafol() { return qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"); }

    bool arranca(QString *why) override { return peer.start(why); }
    bool conecta(EnlacePLC &link, ImaxeES &io) override
    {
        ponEstado(io, peer.port());
        return conectaS7(link, enderezo, peer.port(), familia());
    }
    bool para() override { return peer.stopServer(); }
    // The server's process killed, and a new one started on the same port.
    bool mata()
    {
        porto_ = peer.port();
        peer.kill();
        return true;
    }
    bool resucita()
    {
        QString why;
        return peer.start(&why, porto_);
    }
    bool rearranca() override { return peer.startServer(); }
    bool retomaSo() const override { return false; }
    // The server's worker waits on locked areas: requests are taken and never answered.
    bool cala() override { return bloquea(QStringLiteral("lock")); }
    bool fala() override { return bloquea(QStringLiteral("unlock")); }

    bool logo() const { return familia() == drvLogo; }
    int bytesSaidasAna() const { return familia() == drvS7_1200 ? 2 : 4; }
    QString areaEntradas() const { return logo() ? QStringLiteral("DB1") : QStringLiteral("PE"); }

    QList<Ref> entradas(const ImaxeES &io) const override
    {
        return serie(Campo::ED, 1, io.NumEntradas) + serie(Campo::EA, 1, io.NumEntradasAna);
    }
    QList<Ref> saidas(const ImaxeES &io) const override
    {
        return serie(Campo::SD, 1, io.NumSaidas) + serie(Campo::SA, 1, bytesSaidasAna());
    }
    bool poeSaidas(const ImaxeES &io, const QByteArray &v) override
    {
        const QByteArray ana = v.mid(io.NumSaidas);
        return peer.set(QStringLiteral("PA"), io.DirSaidas, v.left(io.NumSaidas))
               && (logo() ? peer.set(QStringLiteral("DB1"), 1072 + io.DirSaidasAna, ana)
                          : peer.set(QStringLiteral("PA"), io.DirSaidasAna, ana));
    }
    QByteArray entradasNoPLC(const ImaxeES &io) override
    {
        return peer.get(areaEntradas(), io.DirEntradas, io.NumEntradas)
               + peer.get(areaEntradas(), io.DirEntradasAna, io.NumEntradasAna);
    }
    Enderezos tipicos() const override
    {
        return {.dirEntradas = 0, .numEntradas = 2, .dirSaidas = 0, .numSaidas = 2,
                .dirEntradasAna = 64, .numEntradasAna = 6, .dirSaidasAna = 64};
    }
    // Bytes 0-63 of the inputs area (the LOGO!'s V memory).
    QByteArray zonaEntradas() override { return peer.get(areaEntradas(), 0, 64); }
    bool limpaZonaEntradas() override { return peer.set(areaEntradas(), 0, QByteArray(64, '\0')); }

    S7Peer peer{cartafol()};

private:
    int porto_ = 0;
    bool bloquea(const QString &orde)
    {
        for (const char *a : {"PA", "PE", "DB1"})
            if (peer.command(orde + QLatin1Char(' ') + QLatin1String(a)).isNull())
                return false;
        return true;
    }
};

// ---------------------------------------------------------------------------------------

// The emulator on the same computer. The program is started first and creates the shared
// memory; the emulator opens it, and after a restart opens it again and asks for its
// variable file (with another layout) to be loaded again.
class PlantaVpu : public Planta {
public:
    PlantaVpu() : Planta(drvVisualPLC) {}
    ~PlantaVpu() override
    {
        vpu_.reset();
        emu_.reset();
    }

    bool arranca(QString *why) override
    {
        emu_ = std::make_unique<qboxtest::EmuladorVpu>();
        emu_->rexistra();
        emu_->escribeVarGlob(variables(false));
        VarVpuD::Opcions o;
        o.memoria = emu_->nomeMemoria();
        o.cartafolActual = emu_->cartafolActual();
        vpu_ = std::make_unique<VarVpuD>(o);
        vpu_->inicia();
        if (!vpu_->VpuInstalado() || !vpu_->mapeada()) {
            *why = QStringLiteral("the link did not find the emulator");
            return false;
        }
        return emu_->memoria.abre(emu_->nomeMemoria(), VarVpuD::kTamanoMemoria);
    }
    VarVpuD &vpu() override { return *vpu_; }
    bool conecta(EnlacePLC &link, ImaxeES &io) override
    {
        ponEstado(io, 0);
        return link.visualPLCInstalado();
    }
    bool para() override
    {
        emu_->memoria.pecha();
        return true;
    }
    bool rearranca() override
    {
        if (!emu_->memoria.abre(emu_->nomeMemoria(), VarVpuD::kTamanoMemoria))
            return false;
        emu_->escribeVarGlob(variables(true));
        emu_->ponRecarga();
        return true;
    }
    bool retomaSo() const override { return true; }
    bool cala() override { return false; } // the memory never keeps the tick waiting
    bool fala() override { return false; }

    QList<Ref> entradas(const ImaxeES &) const override { return serie(Campo::ED, 1, 3) + serie(Campo::EA, 1, 6); }
    QList<Ref> saidas(const ImaxeES &) const override { return serie(Campo::SD, 1, 2) + serie(Campo::SA, 1, 2); }
    bool poeSaidas(const ImaxeES &io, const QByteArray &v) override
    {
        emu_->escribe8(onde(QLatin1String("Q"), io.DirSaidas), uint8_t(v[0]));
        emu_->escribe8(onde(QLatin1String("Q"), io.DirSaidas + 1), uint8_t(v[1]));
        emu_->escribe16(onde(QLatin1String("QW"), io.DirSaidasAna), uint16_t(uint8_t(v[2]) << 8 | uint8_t(v[3])));
        return true;
    }
    QByteArray entradasNoPLC(const ImaxeES &io) override
    {
        QByteArray b;
        for (int k = 0; k < 3; ++k)
            b += char(emu_->le8(onde(QLatin1String("I"), io.DirEntradas + k)));
        for (int k = 0; k < 3; ++k) {
            const uint16_t w = emu_->le16(onde(QLatin1String("IW"), io.DirEntradasAna + k));
            b += char(w >> 8), b += char(w & 0xFF);
        }
        return b;
    }
    Enderezos tipicos() const override
    {
        return {.dirEntradas = 4, .dirSaidas = 2, .dirEntradasAna = 1, .dirSaidasAna = 6};
    }
    // I0-I15, then IW0-IW15 high byte first.
    QByteArray zonaEntradas() override
    {
        QByteArray b;
        for (int n = 0; n < 16; ++n)
            b += char(emu_->le8(onde(QLatin1String("I"), n)));
        for (int n = 0; n < 16; ++n) {
            const uint16_t w = emu_->le16(onde(QLatin1String("IW"), n));
            b += char(w >> 8), b += char(w & 0xFF);
        }
        return b;
    }
    bool limpaZonaEntradas() override
    {
        for (int n = 0; n < 16; ++n) {
            emu_->escribe8(onde(QLatin1String("I"), n), 0);
            emu_->escribe16(onde(QLatin1String("IW"), n), 0);
        }
        return true;
    }

    qboxtest::EmuladorVpu &emulador() { return *emu_; }

private:
    // Bytes I0..I15 and Q0..Q15, words IW0..IW15 and QW0..QW15, with a few others between
    // them; `outra` gives another order and another padding, so every offset moves.
    QByteArray variables(bool outra)
    {
        offsets_.clear();
        qboxtest::VarGlobVpu f;
        int cursor = 1;
        const auto engade = [&](const QByteArray &nome, int tamano) {
            f.escalar(nome, tamano);
            offsets_[QString::fromLatin1(nome)] = cursor;
            cursor += tamano;
        };
        if (outra)
            engade("ARRANQUE", 7);
        const char *orde[4] = {"I", "Q", "IW", "QW"};
        const char *outraOrde[4] = {"QW", "IW", "Q", "I"};
        for (int g = 0; g < 4; ++g) {
            const QByteArray p = (outra ? outraOrde : orde)[g];
            for (int n = 0; n < 16; ++n)
                engade(p + QByteArray::number(n), p.endsWith('W') ? 2 : 1);
            engade("HUECO" + p, outra ? 3 : 5);
        }
        return f.bytes();
    }
    int onde(QLatin1String prefixo, int n) const { return offsets_.value(prefixo + QString::number(n), -1); }

    std::unique_ptr<qboxtest::EmuladorVpu> emu_;
    std::unique_ptr<VarVpuD> vpu_;
    QHash<QString, int> offsets_;
};

inline std::unique_ptr<Planta> creaPlanta(int familia)
{
    switch (familia) {
    case drvCodesys:
    case drvSchneider:
    case drvSchneiderM221: return std::make_unique<PlantaModbus>(familia);
    case drvOmron: return std::make_unique<PlantaOmron>();
    case drvS7_1200:
    case drvS7_300:
    case drvLogo: return std::make_unique<PlantaS7>(familia);
    default: return std::make_unique<PlantaVpu>();
    }
}

// ---------------------------------------------------------------------------------------

// One plant, the I/O image and the launcher's link, with the reports of lasting faults.
struct Banco {
    std::unique_ptr<Planta> planta;
    ImaxeES io;
    std::unique_ptr<EnlacePLC> link;
    QStringList informes;
    // The driven time of each report, in ms from the bench's start.
    QList<qint64> instantesInformes;
    // What the link changed in the report of a silence while it stood: a new text, or an
    // empty one when it ended.
    QStringList cambios;
    int ticks = 0;
    static constexpr int PeriodoTickMs = 50;
    // The driven clock: it moves by the exchange timer's period at each tick. Atomic, since
    // the Modbus clients read it on the link's worker while the test ticks.
    const std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
    std::atomic<std::chrono::steady_clock::time_point> tempo{inicio};
    qint64 ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(tempo.load() - inicio).count(); }
    void avanza(int ms) { tempo.store(tempo.load() + std::chrono::milliseconds(ms)); }

    explicit Banco(int familia) : planta(creaPlanta(familia)) {}
    ~Banco()
    {
        link.reset(); // the link goes before its VisualPLC link and the peers
    }

    bool arranca(QString *why)
    {
        qboxtest::encheImaxe(io);
        if (!planta->arranca(why))
            return false;
        arrancaLink();
        return true;
    }
    // The launcher's link alone, for a PLC stand-in of the test's own.
    void arrancaLink()
    {
        link = std::make_unique<EnlacePLC>(io, planta->vpu());
        link->ponInforme([this](const QString &t) {
            informes << t;
            instantesInformes << ms();
        });
        link->ponCambioInforme([this](const QString &t) { cambios << t; });
        // The Modbus clients see the time pass by the exchange timer's period at each tick,
        // however fast the ticks run here.
        for (ClienteTCP *c : {&link->ClienteTCP1, &link->ClienteTCP2})
            c->ponFonteTempo([this] { return tempo.load(); });
    }
    // The link alone, with a typical window's addresses, to a PLC stand-in of the test's own
    // listening on this computer at `porto`.
    void arrancaConSubstituto(int porto)
    {
        arrancaLink();
        planta->tipicos().aplica(io);
        io.IPPLC = kLocal;
        io.PortoPLC = porto;
        io.DriverPLC = uint8_t(planta->familia());
    }
    // The link judges its health by the driven clock too.
    void conduceSaude()
    {
        link->ponFonteTempo([this] { return tempo.load(); });
    }
    // Starts the plant, connects as the dialog does and sets the addresses as a window does.
    bool arrancaEConecta(QString *why, const Enderezos &e)
    {
        if (!arranca(why))
            return false;
        e.aplica(io);
        if (!planta->conecta(*link, io)) {
            *why = QStringLiteral("the connect steps failed");
            return false;
        }
        return true;
    }

    // One tick and its result.
    void tick()
    {
        link->tickCompleto();
        ++ticks;
        avanza(PeriodoTickMs);
    }
    // One tick of the timer that does not wait for the exchange (skipped while the last one
    // runs), then the results that have come back are applied, as the interface's event
    // loop does between ticks.
    void tickSenEspera()
    {
        link->TiempoLecturaEscrituraTimer();
        ++ticks;
        QCoreApplication::processEvents();
        avanza(PeriodoTickMs);
    }
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

    // Both ways have crossed: the PLC holds the image's inputs, the image the PLC's outputs.
    bool cruzado(const QByteArray &saidasPLC)
    {
        return planta->entradasNoPLC(io) == valores(io, planta->entradas(io))
               && valores(io, planta->saidas(io)) == saidasPLC;
    }

    // New inputs in the image and new outputs in the PLC; then ticks until both have
    // crossed, at most maxTicks. The ticks it took, or -1.
    int intercambia(int semente, int maxTicks, QByteArray *saidasPLC = nullptr)
    {
        ponEntradas(io, semente);
        const QByteArray v = patron(int(planta->saidas(io).size()), semente + 500);
        if (saidasPLC)
            *saidasPLC = v;
        if (!planta->poeSaidas(io, v))
            return -1;
        for (int t = 1; t <= maxTicks; ++t) {
            tick();
            if (cruzado(v))
                return t;
        }
        return -1;
    }
};

} // namespace intercambio
