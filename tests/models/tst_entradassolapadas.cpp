// Analog input words over the digital input bytes: a plant's setup is refused at connect
// exactly where the family's exchange keeps both in one memory area of the PLC and a word
// would land on an input byte (the Codesys registers, the S7 inputs, the LOGO! V memory, the
// Schneider frame); M221 coils and registers, and VisualPLC's variables, never meet; Omron
// keeps its distance of two. On the real peers: an accepted setup next to the words loses no
// byte, and the same window with its check taken away shows the byte a refused one loses.
#include "modelstest.h"

#include "models/depositoanaloxico.h"
#include "models/embotella.h"
#include "models/mezclado.h"

using namespace modelstest;

namespace {
enum PlantaProba { embotelladora, mezclado, depositoAnaloxico };

// The window with every connect check taken away: it writes whatever its setup says.
template <class W> class SenComprobar : public W {
public:
    using W::W;

protected:
    QString rexeitamento() override { return QString(); }
};

std::unique_ptr<PlantWindow> crea(int planta, ImaxeES &io, bool comproba = true)
{
    switch (planta) {
    case embotelladora:
        return comproba ? std::make_unique<Tfrm_embotella>(nullptr, io)
                        : std::unique_ptr<PlantWindow>(new SenComprobar<Tfrm_embotella>(nullptr, io));
    case mezclado:
        return comproba ? std::make_unique<Tfrm_mezclado>(nullptr, io)
                        : std::unique_ptr<PlantWindow>(new SenComprobar<Tfrm_mezclado>(nullptr, io));
    default: return std::make_unique<Tfrm_depositoanaloxico>(nullptr, io);
    }
}

// Opened, every signal on its own bit, the start byte and word set, connected.
void conecta(PlantWindow &w, int ib, int iw, int ancho = 0)
{
    w.FormShow();
    bitsDistintos(w);
    w.SpinIB->setValue(ib);
    w.SpinIW->setValue(iw);
    if (w.SpinQW)
        w.SpinQW->setValue(9); // inside the Codesys registers
    if (ancho) {
        // Every word the same value, whatever the plant shows: L = H.
        w.SpinIWH->setValue(ancho);
        w.SpinIWL->setValue(ancho);
    }
    w.MnuConectarClick();
}

const QString &solape()
{
    static const QString m = Mensaxes::par(Mensaxes::rscadena1(), Mensaxes::rscadena2());
    return m;
}

// A word no input byte of the plants can be (bit 7 of the high byte, bit 6 of the low byte).
constexpr int Palabra = 0xC35A;
} // namespace

class tst_entradassolapadas : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_embotella::reiniciaModulo();
        Tfrm_mezclado::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    // Bottling plant: one input byte and one word; mixing station: one byte and three words.
    void refusedWhereAWordLandsOnAnInputByte_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("plant");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<bool>("refused");
        const auto fila = [](const char *nome, int familia, int planta, int ib, int iw, bool rexeita) {
            QTest::newRow(nome) << familia << planta << ib << iw << rexeita;
        };
        // Codesys: PLC byte n in the registers at n xor 1, word w over PLC bytes 2w and 2w + 1.
        fila("Codesys bottling 0/0, on word 0", drvCodesys, embotelladora, 0, 0, true);
        fila("Codesys bottling 1/0, on word 0", drvCodesys, embotelladora, 1, 0, true);
        fila("Codesys bottling 2/0, after word 0", drvCodesys, embotelladora, 2, 0, false);
        fila("Codesys bottling 3/2, before word 2", drvCodesys, embotelladora, 3, 2, false);
        fila("Codesys bottling 10/0, clear", drvCodesys, embotelladora, 10, 0, false);
        fila("Codesys mixing 0/0, on word 0", drvCodesys, mezclado, 0, 0, true);
        fila("Codesys mixing 5/0, on word 2", drvCodesys, mezclado, 5, 0, true);
        fila("Codesys mixing 6/0, after word 2", drvCodesys, mezclado, 6, 0, false);
        fila("Codesys mixing 1/1, before word 1", drvCodesys, mezclado, 1, 1, false);
        fila("Codesys mixing 19/0, clear", drvCodesys, mezclado, 19, 0, false);
        fila("Codesys analog tank 3/1, on word 1", drvCodesys, depositoAnaloxico, 3, 1, true);
        // S7 and LOGO!: the words' bytes from IW in the same byte area as the input byte.
        for (const auto &[nome, familia] : {std::pair{"S7-1200", drvS7_1200}, {"S7-300", drvS7_300}, {"LOGO!", drvLogo}}) {
            const auto f = [&](const char *caso, int planta, int ib, int iw, bool rexeita) {
                QTest::addRow("%s %s", nome, caso) << int(familia) << planta << ib << iw << rexeita;
            };
            f("bottling 0/0, on the word", embotelladora, 0, 0, true);
            f("bottling 1/0, on the word", embotelladora, 1, 0, true);
            f("bottling 2/0, after the word", embotelladora, 2, 0, false);
            f("bottling 0/1, before the word", embotelladora, 0, 1, false);
            f("mixing 5/0, on word 2", mezclado, 5, 0, true);
            f("mixing 6/0, after word 2", mezclado, 6, 0, false);
            f("mixing 0/1, before word 0", mezclado, 0, 1, false);
            f("mixing 40/30, clear", mezclado, 40, 30, false);
        }
        // The analog tank keeps its distance of two in every family, also where no byte is lost.
        fila("S7-1200 analog tank 0/1, one apart", drvS7_1200, depositoAnaloxico, 0, 1, true);
        // Schneider frame: input byte at IB - 4, the four analog bytes at 2 IW - 5 .. 2 IW - 2.
        for (int planta : {embotelladora, mezclado}) {
            const char *nome = planta == embotelladora ? "bottling" : "mixing";
            const auto f = [&](const char *caso, int ib, int iw, bool rexeita) {
                QTest::addRow("Schneider %s %s", nome, caso) << int(drvSchneider) << planta << ib << iw << rexeita;
            };
            f("19/10, on the first analog byte", 19, 10, true);
            f("22/10, on the last analog byte", 22, 10, true);
            f("23/10, after them (the unused second byte under them)", 23, 10, false);
            f("18/10, before them", 18, 10, false);
            f("30/10, clear", 30, 10, false);
        }
        // Coils and holding registers, or variables by name: never the same memory.
        for (int planta : {embotelladora, mezclado}) {
            const char *nome = planta == embotelladora ? "bottling" : "mixing";
            QTest::addRow("M221 %s 0/0", nome) << int(drvSchneiderM221) << planta << 0 << 0 << false;
            QTest::addRow("VisualPLC %s 0/0", nome) << int(drvVisualPLC) << planta << 0 << 0 << false;
        }
        // Omron as before: refused within one channel of each other.
        fila("Omron bottling 0/1", drvOmron, embotelladora, 0, 1, true);
        fila("Omron bottling 0/2, after the two input channels", drvOmron, embotelladora, 0, 2, false);
        fila("Omron mixing 1/0", drvOmron, mezclado, 1, 0, true);
        fila("Omron mixing 3/0, after the three words", drvOmron, mezclado, 3, 0, false);
    }
    void refusedWhereAWordLandsOnAnInputByte()
    {
        QFETCH(int, family);
        QFETCH(int, plant);
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(bool, refused);
        Conexion c{uint8_t(family)};
        const auto w = crea(plant, c.io);
        conecta(*w, ib, iw);
        QCOMPARE(w->conectado(), !refused);
        QCOMPARE(caixas(), refused ? QStringList{solape()} : QStringList{});
        // A refusal leaves the image's counts and addresses as they were.
        if (refused) {
            QCOMPARE(c.io.NumEntradas, 0);
            QCOMPARE(c.io.DirEntradas, 0);
            QCOMPARE(c.io.DirEntradasAna, 0);
            QVERIFY(!c.io.UsaAnaloxicas);
        }
    }

    // On the real peer: the window's input byte and words as the PLC holds them after the
    // exchange. The checked window is refused exactly where the same setup, written without
    // the check, leaves the PLC another byte than the window packed.
    void refusedExactlyWhereTheWireLosesAByte_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("plant");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<bool>("lost");
        QTest::newRow("Codesys bottling 0/0") << int(drvCodesys) << int(embotelladora) << 0 << 0 << true;
        QTest::newRow("Codesys mixing 0/0") << int(drvCodesys) << int(mezclado) << 0 << 0 << true;
        QTest::newRow("Codesys mixing 5/0") << int(drvCodesys) << int(mezclado) << 5 << 0 << true;
        QTest::newRow("Codesys bottling 2/0, after the word") << int(drvCodesys) << int(embotelladora) << 2 << 0 << false;
        QTest::newRow("Codesys mixing 6/0, after the words") << int(drvCodesys) << int(mezclado) << 6 << 0 << false;
        QTest::newRow("Codesys mixing 1/1, before the words") << int(drvCodesys) << int(mezclado) << 1 << 1 << false;
        QTest::newRow("S7-1200 bottling 0/0") << int(drvS7_1200) << int(embotelladora) << 0 << 0 << true;
        QTest::newRow("S7-1200 mixing 5/0") << int(drvS7_1200) << int(mezclado) << 5 << 0 << true;
        QTest::newRow("S7-1200 bottling 2/0, after the word") << int(drvS7_1200) << int(embotelladora) << 2 << 0 << false;
        QTest::newRow("S7-1200 bottling 0/1, before the word") << int(drvS7_1200) << int(embotelladora) << 0 << 1 << false;
        QTest::newRow("S7-1200 mixing 6/0, after the words") << int(drvS7_1200) << int(mezclado) << 6 << 0 << false;
    }
    void refusedExactlyWhereTheWireLosesAByte()
    {
        QFETCH(int, family);
        QFETCH(int, plant);
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(bool, lost);
        const int palabras = plant == mezclado ? 3 : 1;
        TestClock clock;
        std::unique_ptr<PLCModbus> modbus;
        std::unique_ptr<PLCS7> s7;
        ImaxeES *io = nullptr;
        if (family == drvCodesys) {
            modbus = std::make_unique<PLCModbus>();
            QVERIFY(modbus->conecta(uint8_t(family)));
            io = &modbus->io;
        } else {
            s7 = std::make_unique<PLCS7>();
            QString why;
            QVERIFY2(s7->conecta(uint8_t(family), &why), qPrintable(why));
            io = &s7->io;
        }
        // What the PLC holds at the input byte and at each word.
        const auto noPLC = [&](uint8_t &byte, QVector<int> &words) {
            words.clear();
            if (modbus) {
                const QByteArray hr = modbus->peer.le("hr", 0, 10);
                QCOMPARE(hr.size(), 20);
                byte = uint8_t(hr[ib ^ 1]);
                for (int k = 0; k < palabras; ++k)
                    words << (uint8_t(hr[2 * (iw + k)]) << 8 | uint8_t(hr[2 * (iw + k) + 1]));
            } else {
                byte = uint8_t(s7->peer.get(QStringLiteral("PE"), ib, 1).at(0));
                const QByteArray a = s7->peer.get(QStringLiteral("PE"), iw, 2 * palabras);
                QCOMPARE(a.size(), 2 * palabras);
                for (int k = 0; k < palabras; ++k)
                    words << (uint8_t(a[2 * k]) << 8 | uint8_t(a[2 * k + 1]));
            }
        };

        // The window as the student has it: refused where the wire would lose a byte.
        {
            const auto w = crea(plant, *io);
            conecta(*w, ib, iw, Palabra);
            QCOMPARE(w->conectado(), !lost);
            QCOMPARE(caixas(), lost ? QStringList{solape()} : QStringList{});
            if (!lost) {
                clock.advance(100);
                uint8_t byte = 0;
                QVector<int> words;
                noPLC(byte, words);
                QCOMPARE(int(byte), int(w->estado().ByteEntradas));
                QCOMPARE(words, QVector<int>(palabras, Palabra));
                w->MnuDesconectarClick();
            }
        }
        caixas().clear();
        // The same setup with the check taken away: what the PLC would get.
        const auto w = crea(plant, *io, false);
        conecta(*w, ib, iw, Palabra);
        QVERIFY(w->conectado());
        clock.advance(100);
        uint8_t byte = 0;
        QVector<int> words;
        noPLC(byte, words);
        QVERIFY(w->estado().ByteEntradas != 0); // Paro or the mushroom at rest
        QCOMPARE(byte != w->estado().ByteEntradas, lost);
        QCOMPARE(words, QVector<int>(palabras, Palabra)); // the words are written last and stand
        w->MnuDesconectarClick();
    }
};

QBOX_TEST(tst_entradassolapadas)
#include "tst_entradassolapadas.moc"
