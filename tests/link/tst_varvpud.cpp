/*
 * Checks how VarVpuD reads and writes a VisualPLC emulator's shared memory by variable name. It
 * covers loading the variable table from MVARGLOB.VPU, finding the emulator through its settings
 * key and folder, case-blind name lookup through a cache, and reloading when the emulator raises
 * its reload flag. It also covers memory that is removed, shrunk or cut in the middle of a batch.
 * Most tests follow one order: an EmuladorVpu creates the memory, registers itself and writes the
 * file, and only then does arrinca start the link. The test then changes bytes through the
 * emulator and compares what the link reads, writes, lists and caches.
 */
#include "qboxtest.h"

#include <chrono>

#include "emuladorvpu.h"
#include "enlace.h"
#include "varvpud.h"

#include <QBuffer>
#include <climits>
#include <memory>

using qboxtest::EmuladorVpu;
using qboxtest::VarGlobVpu;

// Registering the load-result enum lets QTest::addColumn and QFETCH carry it as a column of the
// data rows in loadsTheTable.
Q_DECLARE_METATYPE(VarVpuD::Carga)

namespace {

// "NAME@offset" for every entry of the table, the end marker as "@offset".
QString plano(const QList<VpuNome> &nomes)
{
    // Flattens the table in its own order so one string comparison checks both names and offsets.
    // For example, A at 1, B at 2 and the end marker, whose name is empty, at 4 give "A@1 B@2 @4".
    QStringList o;
    for (const VpuNome &n : nomes)
        o << n.nome + QLatin1Char('@') + QString::number(n.endereco);
    return o.join(QLatin1Char(' '));
}

// Gathers every warning the link raises as "title|text", so a test can require none or exactly
// one.
struct Avisos {
    QStringList textos;
    VarVpuD::Aviso recolle()
    {
        // The lambda keeps a pointer to this Avisos, so the collector has to outlive every call
        // the link makes through it.
        return [this](const QString &titulo, const QString &texto) { textos << titulo + QLatin1Char('|') + texto; };
    }
};

// The link as the launcher starts it, against the stand-in.
std::unique_ptr<VarVpuD> arrinca(EmuladorVpu &emu, Avisos *avisos = nullptr, int maxNomes = VarVpuD::kMaxNomes)
{
    // Takes the emulator's options, that is its memory name and folders, and replaces only the
    // name limit, which is what lets loadsTheTable try small limits.
    VarVpuD::Opcions op = emu.opcions();
    op.maxNomes = maxNomes;
    auto vpu = std::make_unique<VarVpuD>(op);
    // The warning callback is set before inicia, so a warning raised by the first load, as
    // wrongSignature expects, reaches the collector.
    if (avisos)
        vpu->ponAviso(avisos->recolle());
    vpu->inicia();
    return vpu;
}

// The variables of the exchange: I0..I2 and Q0..Q1 bytes, IW0..IW2 and QW0 words.
QByteArray ficheiroDaTroca()
{
    // The nine variables I0, I1, I2, Q0, Q1 (one byte each) and IW0, IW1, IW2, QW0 (two bytes
    // each) are laid out from offset 1. That puts I1 at 2, Q0 at 4, IW0 at 6 and QW0 at 12, which
    // are the constants below.
    return VarGlobVpu().bloque("Programa", 2).daTroca().bytes();
}
// Their offsets in the memory.
constexpr int kI1 = 2, kQ0 = 4, kIW0 = 6, kQW0 = 12;

// The stand-in with its memory and the exchange's variables, and the link started on it
// (nullptr when the memory could not be made).
std::unique_ptr<VarVpuD> arrincaTroca(EmuladorVpu &emu)
{
    // Callers check for a null result with QVERIFY, so a memory that cannot be created fails the
    // test instead of running it against nothing.
    if (!emu.creaMemoria())
        return nullptr;
    // The registration and the file both have to be in place before the link starts, because
    // inicia is where the link finds the folder and loads the table.
    emu.rexistra();
    emu.escribeVarGlob(ficheiroDaTroca());
    return arrinca(emu);
}

} // namespace

// Each pair of _data and test slots runs the test body once per named row; the rest are single
// runs.
class tst_varvpud : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The table built from a file, well-formed or not, and how the load ended.
    void loadsTheTable_data()
    {
        QTest::addColumn<QByteArray>("ficheiro");
        QTest::addColumn<int>("maxNomes");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<VarVpuD::Carga>("carga");
        // The link's own default limit, so every row except the last two never hits the name
        // limit.
        const int max = VarVpuD::kMaxNomes;
        using C = VarVpuD::Carga;

        // T is a type-20 array (step 2 per element, as elementSizes shows) with indexes 0 to 2.
        // The header and T[0] share offset 2, T[1] and T[2] follow at 4 and 6, and B starts at 8.
        // B has size 4, so the end marker lands at 12. The two leading blocks take no place in the
        // memory.
        QTest::newRow("array of words, next variable 6 bytes after it")
            << VarGlobVpu().bloque("B1", 3).bloque("", 1).escalar("A", 1).matriz("T", 20, 0, 0, 2).escalar("B", 4).bytes()
            << max << "A@1 T@2 T[0]@2 T[1]@4 T[2]@6 B@8 @12" << C::Completa;
        // The third argument marks U as unused. It gets no entry and no bytes, so B follows A
        // straight away at 2.
        QTest::newRow("variable not used takes no place")
            << VarGlobVpu().escalar("A", 1).escalar("U", 4, false).escalar("B", 2).bytes() << max << "A@1 B@2 @4"
            << C::Completa;
        // An unused array is skipped whole: neither its header nor its ten elements take a name or
        // a byte.
        QTest::newRow("array not used takes no place")
            << VarGlobVpu().escalar("A", 1).matriz("T", 20, 0, 0, 9, false).escalar("B", 1).bytes() << max
            << "A@1 B@2 @3" << C::Completa;
        // In every row the first variable goes at offset 1, so a table with no variables holds
        // only the end marker at 1.
        QTest::newRow("no variables") << VarGlobVpu().bloque("B1", 2).bytes() << max << "@1" << C::Completa;
        // A negative count is read as zero records and still ends as a complete load.
        QTest::newRow("negative variable count")
            << VarGlobVpu().escalar("A", 1).contaDeclarada(-3).bytes() << max << "@1" << C::Completa;
        // A block name of 250 bytes and a block with no entries are stepped over without affecting
        // the variables' offsets.
        QTest::newRow("long and empty strings in the blocks")
            << VarGlobVpu().bloque(QByteArray(250, 'x'), 2).bloque("", 0).escalar("A", 2).escalar("B", 1).bytes()
            << max << "A@1 B@3 @4" << C::Completa;
        // With a low index of 3 above the high index of 2, the array has no elements. Its header
        // sits at 1 and takes no bytes, so B is at 1 too.
        QTest::newRow("array with no elements")
            << VarGlobVpu().matriz("T", 20, 0, 3, 2).escalar("B", 1).bytes() << max << "T@1 B@1 @2" << C::Completa;
        // Indexes may be negative: T[-1] is the first element, at the array's start, and each
        // following index is one byte on.
        QTest::newRow("negative indexes")
            << VarGlobVpu().matriz("T", 3, 0, -1, 1).bytes() << max << "T@1 T[-1]@1 T[0]@2 T[1]@3 @4" << C::Completa;
        // For type 1 the step comes from the file, and here it is 0. So every element, and B after
        // them, sits at 1, and only B's own byte moves the end marker to 2.
        QTest::newRow("elements of no size")
            << VarGlobVpu().matriz("T", 1, 0, 0, 2).escalar("B", 1).bytes() << max
            << "T@1 T[0]@1 T[1]@1 T[2]@1 B@1 @2" << C::Completa;

        // Cut short: the complete records before the cut stay.
        const QByteArray tres = VarGlobVpu().bloque("B1", 1).escalar("A", 1).escalar("B", 1).escalar("C", 1).bytes();
        // Every cut file loads without a warning and reports Cortada, keeping only the records
        // that were whole before the cut.
        QTest::newRow("cut in the header") << tres.left(12) << max << "@1" << C::Cortada;
        QTest::newRow("cut in a block") << tres.left(5 + 18 + 4 + 4) << max << "@1" << C::Cortada;
        // Dropping the last three bytes spoils only C's record, so A and B stay and the end marker
        // follows B at 3.
        QTest::newRow("cut in the last record") << tres.left(tres.size() - 3) << max << "A@1 B@2 @3" << C::Cortada;
        // The file declares five records but holds two. Running out early counts as a cut even
        // though nothing is truncated mid-record.
        QTest::newRow("fewer records than declared")
            << VarGlobVpu().escalar("A", 1).escalar("B", 1).contaDeclarada(5).bytes() << max << "A@1 B@2 @3"
            << C::Cortada;
        // A block count far beyond what the file holds ends the load as Cortada, leaving only the
        // end marker.
        QTest::newRow("absurd block count") << VarGlobVpu().contaBloques(INT_MAX).bytes() << max << "@1"
                                            << C::Cortada;
        QTest::newRow("absurd entry count in a block")
            << VarGlobVpu().bloque("B1", 2, INT_MAX).escalar("A", 1).bytes() << max << "@1" << C::Cortada;

        // Not fitting the mapping (400000 bytes) or the table: the load stops before it.
        QTest::newRow("variable beyond the mapping")
            << VarGlobVpu().escalar("A", 1).escalar("HUGE", INT_MAX).escalar("B", 1).bytes() << max << "A@1 @2"
            << C::NonCabe;
        // A negative size is refused in the same way as one that is too large, rather than moving
        // the next offset backwards.
        QTest::newRow("negative size")
            << VarGlobVpu().escalar("A", 1).escalar("NEG", -1).escalar("B", 1).bytes() << max << "A@1 @2"
            << C::NonCabe;
        // BIG covers offsets 1 to 399999, so the next offset is 400000, exactly the mapping's
        // length. Z, of size 0, still fits there. X would need byte 400000 and so stops the load,
        // leaving the end marker at 400000.
        QTest::newRow("filling the mapping exactly")
            << VarGlobVpu().escalar("BIG", 399999).escalar("Z", 0).escalar("X", 1).bytes() << max
            << "BIG@1 Z@400000 @400000" << C::NonCabe;
        // Type 9 steps 256 bytes. Indexes 0 to 1562 are 1563 elements, or 400128 bytes from offset
        // 2, which is past the 400000-byte mapping, so not even T's header is kept.
        QTest::newRow("array beyond the mapping")
            << VarGlobVpu().escalar("A", 1).matriz("T", 9, 0, 0, 1562).bytes() << max << "A@1 @2" << C::NonCabe;
        // The index range from INT_MIN to INT_MAX does not fit the mapping either. It is refused
        // before anything is kept, so A-less tables like this one show only the end marker.
        QTest::newRow("array of every index")
            << VarGlobVpu().matriz("T", 3, 0, INT_MIN, INT_MAX).bytes() << max << "@1" << C::NonCabe;
        QTest::newRow("negative element size")
            << VarGlobVpu().escalar("A", 1).matriz("T", 1, -4, 0, 1).bytes() << max << "A@1 @2" << C::NonCabe;
        // The elements take no bytes, so the mapping would hold them. What stops the load is the
        // count of names: a header plus 100000 element names against the default limit.
        QTest::newRow("elements of no size past the name limit")
            << VarGlobVpu().escalar("A", 1).matriz("T", 1, 0, 0, 99999).bytes() << max << "A@1 @2" << C::NonCabe;
        // With a limit of 5, the names are A, T, T[0], T[1] and the end marker. The end marker
        // counts toward the limit, and this load still completes.
        QTest::newRow("exactly as many names as the limit")
            << VarGlobVpu().escalar("A", 1).matriz("T", 3, 0, 0, 1).bytes() << 5 << "A@1 T@2 T[0]@2 T[1]@3 @4"
            << C::Completa;
        // B would make a sixth name, so the load stops at the limit with the same five names and
        // reports NonCabe.
        QTest::newRow("one name past the limit")
            << VarGlobVpu().escalar("A", 1).matriz("T", 3, 0, 0, 1).escalar("B", 1).bytes() << 5
            << "A@1 T@2 T[0]@2 T[1]@3 @4" << C::NonCabe;
    }
    // One path runs for every row. The reload flag is set before the start, the start's load has
    // to clear it, no row may warn, and the table never exceeds the limit given.
    void loadsTheTable()
    {
        QFETCH(QByteArray, ficheiro);
        QFETCH(int, maxNomes);
        QFETCH(QString, esperado);
        QFETCH(VarVpuD::Carga, carga);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria(400000));
        emu.rexistra();
        emu.escribeVarGlob(ficheiro);
        // Setting the flag before inicia checks that the first load clears it, which is the
        // recarga() of 0 expected below.
        emu.ponRecarga(1);
        Avisos avisos;
        auto vpu = arrinca(emu, &avisos, maxNomes);
        QVERIFY(vpu->VpuInstalado());
        // The link reports the emulator's full 400000 bytes even when the table stops short of the
        // mapping's end.
        QCOMPARE(vpu->tamanoMemoria(), std::size_t(400000));
        QCOMPARE(plano(vpu->VpuNomes()), esperado);
        QCOMPARE(vpu->ultimaCarga(), carga);
        QCOMPARE(emu.recarga(), uint8_t(0));
        QVERIFY(avisos.textos.isEmpty());
        QVERIFY(vpu->VpuNomes().size() <= maxNomes);
    }

    // The element size comes from the element type, or from the file for other types.
    void elementSizes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("paso");
        // Each pair is a type code and the step the link must use for it. The file's own field is
        // 99 in these rows and 99 is no step in the table, so a type that wrongly took the file's
        // field would show up as a step of 99.
        const int tabla[][2] = {{3, 1}, {6, 1}, {7, 1}, {4, 4}, {23, 4}, {24, 4}, {5, 10}, {9, 256}, {20, 2}, {26, 8}};
        for (const auto &t : tabla)
            QTest::addRow("type %d", t[0]) << t[0] << 99 << t[1];
        // Other types, among them 0 and 10, take the step from the file's field instead.
        QTest::newRow("other type, size of the file") << 1 << 12 << 12;
        QTest::newRow("type 0, size of the file") << 0 << 3 << 3;
        QTest::newRow("nested array type, size of the file") << 10 << 6 << 6;
    }
    void elementSizes()
    {
        QFETCH(int, tipo);
        QFETCH(int, campo);
        QFETCH(int, paso);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(VarGlobVpu().matriz("X", uint8_t(tipo), campo, 0, 2).escalar("N", 1).bytes());
        auto vpu = arrinca(emu);
        // With step p, X[0] is at 1, X[1] at 1+p, X[2] at 1+2p, N at 1+3p and the end at 2+3p. For
        // type 26 (p=8) that gives X[1]@9, X[2]@17, N@25 and @26.
        const QString esperado = QStringLiteral("X@1 X[0]@1 X[1]@%1 X[2]@%2 N@%3 @%4")
                                     .arg(1 + paso)
                                     .arg(1 + 2 * paso)
                                     .arg(1 + 3 * paso)
                                     .arg(2 + 3 * paso);
        QCOMPARE(plano(vpu->VpuNomes()), esperado);
    }

    void wrongSignature_data()
    {
        QTest::addColumn<QByteArray>("ficheiro");
        QTest::addColumn<bool>("aviso");
        // The builder's default signature is the accepted one, so this row is the control that
        // loads A with no warning.
        const QByteArray bo = VarGlobVpu().escalar("A", 1).bytes();
        QTest::newRow("VPU02") << bo << false;
        QTest::newRow("older version") << VarGlobVpu().sinatura("VPU01").escalar("A", 1).bytes() << true;
        QTest::newRow("lower case") << VarGlobVpu().sinatura("vpu02").escalar("A", 1).bytes() << true;
        QTest::newRow("four bytes") << QByteArray("VPU0") << true;
        QTest::newRow("empty file") << QByteArray() << true;
    }
    void wrongSignature()
    {
        QFETCH(QByteArray, ficheiro);
        QFETCH(bool, aviso);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiro);
        // A flag of 3 is cleared here too, whether the signature is accepted or refused.
        emu.ponRecarga(3);
        Avisos avisos;
        auto vpu = arrinca(emu, &avisos);
        QCOMPARE(emu.recarga(), uint8_t(0));
        if (aviso) {
            // Any signature other than the exact default, including a lower-case one, a short file
            // or an empty one, gives this one warning and an empty table. A later read of a name
            // from the file then gives 0.
            QCOMPARE(avisos.textos, QStringList{QStringLiteral("Error|MVarglob.VPU invalid Version")});
            QVERIFY(vpu->VpuNomes().isEmpty());
            QCOMPARE(vpu->ultimaCarga(), VarVpuD::Carga::VersionInvalida);
            QCOMPARE(vpu->VpuLeeByte(QStringLiteral("A")), uint8_t(0));
        } else {
            QVERIFY(avisos.textos.isEmpty());
            QCOMPARE(plano(vpu->VpuNomes()), QStringLiteral("A@1 @2"));
        }
        // The load only reads the file: a refused file is left byte for byte as it was written.
        QFile f(QDir(emu.cartafol()).filePath(QStringLiteral("MVARGLOB.VPU")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ficheiro); // the file is left as it was
    }

    // The current folder first, then the emulator's.
    void findsTheFile_data()
    {
        // One flag writes a file in the emulator's folder and the other writes one in the current
        // folder, each with its own variable name, so the loaded name shows which file was read.
        QTest::addColumn<bool>("noEmulador");
        QTest::addColumn<bool>("noActual");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("emulator's folder") << true << false << "EMU@1 @2";
        QTest::newRow("current folder") << false << true << "ACTUAL@1 @2";
        QTest::newRow("both: the current one") << true << true << "ACTUAL@1 @2";
        // With no file anywhere, the table is empty and the load reports SenFicheiro.
        QTest::newRow("neither") << false << false << "";
    }
    void findsTheFile()
    {
        QFETCH(bool, noEmulador);
        QFETCH(bool, noActual);
        QFETCH(QString, esperado);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        if (noEmulador)
            emu.escribeVarGlob(VarGlobVpu().escalar("EMU", 1).bytes());
        if (noActual)
            emu.escribeVarGlob(VarGlobVpu().escalar("ACTUAL", 1).bytes(), true);
        emu.ponRecarga();
        auto vpu = arrinca(emu);
        // The memory is mapped even in the "neither" row, so mapping does not depend on finding
        // the file.
        QVERIFY(vpu->mapeada());
        QCOMPARE(plano(vpu->VpuNomes()), esperado);
        QCOMPARE(vpu->ultimaCarga(), esperado.isEmpty() ? VarVpuD::Carga::SenFicheiro : VarVpuD::Carga::Completa);
        QCOMPARE(emu.recarga(), uint8_t(0));
    }

    void probesTheRegistry_data()
    {
        // porDefecto goes into the key's default value ("."), valores into named values. The
        // expected columns are whether the emulator counts as installed, the folder it reports and
        // the name of the value that matched.
        QTest::addColumn<QString>("porDefecto"); // "<emu>" for the emulator's folder, null for none
        QTest::addColumn<QStringList>("valores"); // name=data pairs
        QTest::addColumn<bool>("instalado");
        QTest::addColumn<QString>("directorio");
        QTest::addColumn<QString>("nomeValor");
        const QString emu = QStringLiteral("<emu>");
        QTest::newRow("no key") << QString() << QStringList() << false << QString() << QString();
        QTest::newRow("installed") << emu << QStringList{"VisualPLC=<emu>"} << true << emu << "VisualPLC";
        QTest::newRow("folder with a trailing separator")
            << "<emu>/" << QStringList{"VisualPLC=<emu>/"} << true << "<emu>/" << "VisualPLC";
        QTest::newRow("no value names the folder")
            << emu << QStringList{"VisualPLC=/elsewhere", "Idioma=es"} << false << emu << QString();
        // When two values name the folder, the one reported is the later in listing order.
        QTest::newRow("the last match in listing order")
            << emu << QStringList{"Alfa=<emu>", "Beta=<emu>", "Gamma=x"} << true << emu << "Beta";
        // A default value that points to a folder that no longer exists gives not installed, with
        // an empty folder and no value name.
        QTest::newRow("folder missing") << "<emu>/gone" << QStringList{"VisualPLC=<emu>/gone"} << false << QString()
                                        << QString();
        QTest::newRow("no default value, an empty value")
            << QString() << QStringList{"VisualPLC="} << false << QString() << QString();
    }
    void probesTheRegistry()
    {
        QFETCH(QString, porDefecto);
        QFETCH(QStringList, valores);
        QFETCH(bool, instalado);
        QFETCH(QString, directorio);
        QFETCH(QString, nomeValor);
        EmuladorVpu emu;
        // The string is taken by value, so replace works on a copy and the row's own placeholder
        // text is untouched.
        const auto troca = [&](QString s) { return s.replace(QStringLiteral("<emu>"), emu.cartafol()); };
        {
            // The block ends chave, and the QSettings destructor writes the values out before
            // VarVpuD reads the key.
            QSettings chave(emu.chave(), QSettings::NativeFormat);
            if (!porDefecto.isNull())
                chave.setValue(QStringLiteral("."), troca(porDefecto));
            for (const QString &v : valores)
                chave.setValue(v.section(QLatin1Char('='), 0, 0), troca(v.section(QLatin1Char('='), 1)));
        }
        // Built without emulator options, it reads only the key that emu registers.
        VarVpuD vpu;
        QCOMPARE(vpu.VpuLeeRexistro(), instalado);
        QCOMPARE(vpu.VpuDirectorio(), troca(directorio));
        QCOMPARE(vpu.VpuNomeValor(), nomeValor);
#ifndef Q_OS_WIN
        // Reading the key does not remove it; off Windows the key is a file that can be checked
        // for.
        QVERIFY(QFileInfo::exists(emu.chave())); // the key is there afterwards
#endif
    }

    void folderExists_data()
    {
        QTest::addColumn<QString>("cartafol");
        QTest::addColumn<bool>("existe");
        QTest::newRow("folder") << "<d>" << true;
        QTest::newRow("trailing separator") << "<d>/" << true;
        // The check accepts any existing path, so a plain file passes as a folder.
        QTest::newRow("a file") << "<d>/f.txt" << true;
        QTest::newRow("missing") << "<d>/gone" << false;
        // The path is taken literally, so "*" names a file called "*", which does not exist.
        QTest::newRow("wildcard is not expanded") << "<d>/*" << false;
        QTest::newRow("empty") << "" << false;
    }
    void folderExists()
    {
        QFETCH(QString, cartafol);
        QFETCH(bool, existe);
        const QString d = qboxtest::tempDir();
        // The file is created so that the "a file" row has a real path to find.
        QFile f(d + QStringLiteral("/f.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(VarVpuD::VpuDirectorioExiste(cartafol.replace(QStringLiteral("<d>"), d)), existe);
    }

    // An emulator that is not there, or cannot be reached: no memory, 0 on every read,
    // no write, even though its memory and its file are there.
    void absentEmulator_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("no registry entry") << "sen chave";
        QTest::newRow("registered folder gone") << "sen cartafol";
        QTest::newRow("memory cannot be mapped") << "sen memoria";
    }
    void absentEmulator()
    {
        QFETCH(QString, caso);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        // Both possible files and the memory are there, so the only thing missing in each row is
        // the one the row names.
        emu.escribeVarGlob(ficheiroDaTroca());
        emu.escribeVarGlob(ficheiroDaTroca(), true);
        // Outputs are set to values other than 0, so a read that gives 0 shows that nothing was
        // read.
        emu.escribe8(kQ0, 0x5a);
        emu.escribe16(kQW0, 0x1234);
        VarVpuD::Opcions op;
        op.memoria = emu.nomeMemoria();
        op.cartafolActual = emu.cartafolActual();
        // The folder registered here does not exist, so the key is found but the installation is
        // refused.
        if (caso == QLatin1String("sen cartafol"))
            emu.rexistraDatos(emu.cartafol() + QStringLiteral("/gone"), QStringLiteral("VisualPLC"),
                              emu.cartafol() + QStringLiteral("/gone"));
        // The registration is correct but the memory name matches nothing, so the link finds the
        // emulator and cannot map its memory.
        if (caso == QLatin1String("sen memoria")) {
            emu.rexistra();
            op.memoria = QStringLiteral("no/such/name");
        }
        VarVpuD vpu(op);
        vpu.inicia();
        QVERIFY(!vpu.VpuInstalado());
        QVERIFY(!vpu.mapeada());
        QVERIFY(vpu.VpuNomeValor().isEmpty()); // the connection dialog refuses it
        // Taken before the writes, so the comparison below proves that neither write reached the
        // emulator's memory.
        const QByteArray antes = emu.copia();
        QCOMPARE(vpu.VpuLeeByte(QStringLiteral("Q0")), uint8_t(0));
        QCOMPARE(vpu.VpuLeeWord(QStringLiteral("QW0")), uint16_t(0));
        vpu.VpuEscribeByte(QStringLiteral("I1"), 0x77);
        vpu.VpuEscribeWord(QStringLiteral("IW0"), 0x7777);
        QCOMPARE(emu.copia(), antes);
        QVERIFY(vpu.VpuNomes().isEmpty());
        QVERIFY(vpu.VpuCache().isEmpty());
    }

    // Each accessor moves its own width at the variable's offset, little-endian, and
    // nothing else in the memory.
    void readsAndWrites_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<int>("valor");
        QTest::newRow("byte read") << "le8" << "Q0" << kQ0 << 0xa5;
        QTest::newRow("word read") << "le16" << "QW0" << kQW0 << 0x1234;
        QTest::newRow("byte write") << "escribe8" << "I1" << kI1 << 0x3c;
        QTest::newRow("word write") << "escribe16" << "IW0" << kIW0 << 0xbeef;
    }
    void readsAndWrites()
    {
        QFETCH(QString, operacion);
        QFETCH(QString, nome);
        QFETCH(int, endereco);
        QFETCH(int, valor);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiroDaTroca());
        auto vpu = arrinca(emu);
        // Bytes 1 to 19 get the distinct values 0x81 to 0x93, so a write at the wrong offset or of
        // the wrong width changes a byte the expected copy does not.
        for (int i = 1; i < 20; ++i)
            emu.escribe8(std::size_t(i), uint8_t(0x80 + i));
        // For the write rows, the expected memory is this copy with only the target bytes changed.
        QByteArray esperado = emu.copia();
        if (operacion == QLatin1String("le8")) {
            emu.escribe8(std::size_t(endereco), uint8_t(valor));
            QCOMPARE(int(vpu->VpuLeeByte(nome)), valor);
        } else if (operacion == QLatin1String("le16")) {
            emu.escribe16(std::size_t(endereco), uint16_t(valor));
            QCOMPARE(int(vpu->VpuLeeWord(nome)), valor);
        } else if (operacion == QLatin1String("escribe8")) {
            esperado[endereco] = char(valor);
            vpu->VpuEscribeByte(nome, uint8_t(valor));
            QCOMPARE(emu.copia(), esperado);
        } else {
            // Little-endian: 0xbeef at IW0 (offset 6) puts 0xef at 6 and 0xbe at 7.
            esperado[endereco] = char(valor & 0xff);
            esperado[endereco + 1] = char(valor >> 8);
            vpu->VpuEscribeWord(nome, uint16_t(valor));
            QCOMPARE(emu.copia(), esperado);
        }
    }

    // Any spelling reaches the same variable through one cache entry.
    void namesIgnoreCase_data()
    {
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("segundo");
        QTest::addColumn<bool>("word");
        QTest::addColumn<int>("endereco");
        QTest::newRow("lower then upper") << "qw0" << "QW0" << true << kQW0;
        QTest::newRow("mixed") << "Qw0" << "qW0" << true << kQW0;
        QTest::newRow("upper then lower") << "QW0" << "qw0" << true << kQW0;
        QTest::newRow("byte name") << "i1" << "I1" << false << kI1;
    }
    void namesIgnoreCase()
    {
        QFETCH(QString, primeiro);
        QFETCH(QString, segundo);
        QFETCH(bool, word);
        QFETCH(int, endereco);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        // The file itself spells i1 and qW0 in mixed case, so matching has to ignore case on the
        // table's side as well as the caller's.
        emu.escribeVarGlob(VarGlobVpu()
                               .escalar("I0", 1)
                               .escalar("i1", 1)
                               .escalar("I2", 1)
                               .escalar("Q0", 1)
                               .escalar("Q1", 1)
                               .escalar("IW0", 2)
                               .escalar("IW1", 2)
                               .escalar("IW2", 2)
                               .escalar("qW0", 2)
                               .bytes());
        auto vpu = arrinca(emu);
        emu.escribe16(std::size_t(endereco), 0x4321);
        // The word 0x4321 at the byte variable's offset leaves 0x21 in its first byte, which is
        // all a byte read may give.
        const int esperado = word ? 0x4321 : 0x21;
        QCOMPARE(int(word ? vpu->VpuLeeWord(primeiro) : vpu->VpuLeeByte(primeiro)), esperado);
        QCOMPARE(int(word ? vpu->VpuLeeWord(segundo) : vpu->VpuLeeByte(segundo)), esperado);
        // A second list search would have added a second entry.
        QCOMPARE(vpu->VpuCache().size(), 1);
        const TVarDemande &e = vpu->VpuCache().first();
        // The entry keeps the first spelling upper-cased. Its type differs between a word first
        // access and a byte one, its bit is 0 and its pointer is the offset from the table.
        QCOMPARE(e.Nome, primeiro.toUpper());
        QCOMPARE(e.Tipo, uint8_t(word ? 8 : 4));
        QCOMPARE(e.Bit, 0);
        QCOMPARE(e.Punteiro, uint32_t(endereco));
    }

    // A name that does not exist reads 0, takes no write and never enters the cache.
    void missingNameNeverCached()
    {
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiroDaTroca());
        auto vpu = arrinca(emu);
        for (int i = 1; i < 20; ++i)
            emu.escribe8(std::size_t(i), 0xee);
        const QByteArray antes = emu.copia();
        // "QW" is a prefix of QW0 and must not match it. The empty name is also tried. Each name
        // is used twice, so a miss that had been cached would show on the second pass.
        for (const QString &nome : {QStringLiteral("Q9"), QStringLiteral("QW"), QString()}) {
            for (int vez = 0; vez < 2; ++vez) {
                QCOMPARE(vpu->VpuLeeByte(nome), uint8_t(0));
                QCOMPARE(vpu->VpuLeeWord(nome), uint16_t(0));
                vpu->VpuEscribeByte(nome, 1);
                vpu->VpuEscribeWord(nome, 1);
            }
        }
        QCOMPARE(emu.copia(), antes);
        QVERIFY(vpu->VpuCache().isEmpty());
        // A real name after all those misses reads its byte and becomes the cache's first and only
        // entry.
        QCOMPARE(vpu->VpuLeeByte(QStringLiteral("Q0")), uint8_t(0xee));
        QCOMPARE(vpu->VpuCache().size(), 1);
    }

    // The flag makes the next access reload and resolve anew; without it the old layout
    // stays in use.
    void reloadFlagReloads_data()
    {
        QTest::addColumn<QString>("acceso");
        QTest::newRow("byte read") << "le8";
        QTest::newRow("word read") << "le16";
        QTest::newRow("byte write") << "escribe8";
        QTest::newRow("word write") << "escribe16";
    }
    void reloadFlagReloads()
    {
        QFETCH(QString, acceso);
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(VarGlobVpu().escalar("A", 1).escalar("V", 2).bytes());
        auto vpu = arrinca(emu);
        // 0x1111 is placed at V's old offset and 0x2222 at its offset in the later layout, so a
        // read shows which layout it went through.
        emu.escribe16(2, 0x1111);
        emu.escribe16(5, 0x2222);
        // A read returns its value; a write returns -1 and is checked afterwards in the emulator's
        // memory.
        const auto usa = [&](uint16_t escrito) -> int {
            if (acceso == QLatin1String("le8"))
                return vpu->VpuLeeByte(QStringLiteral("v"));
            if (acceso == QLatin1String("le16"))
                return vpu->VpuLeeWord(QStringLiteral("v"));
            if (acceso == QLatin1String("escribe8"))
                vpu->VpuEscribeByte(QStringLiteral("v"), uint8_t(escrito));
            else
                vpu->VpuEscribeWord(QStringLiteral("v"), escrito);
            return -1;
        };
        const bool le = acceso.startsWith(QLatin1String("le"));
        // A byte access moves only the low byte, so the checks compare through this mask.
        const int mascara = acceso.endsWith(QLatin1Char('8')) ? 0xff : 0xffff;
        const int r1 = usa(0x0101);
        QCOMPARE(vpu->VpuCache().size(), 1);
        QCOMPARE(vpu->VpuCache().first().Punteiro, uint32_t(2));

        // The emulator writes a new layout: V moves to offset 5. Without the flag nothing
        // changes.
        emu.escribeVarGlob(VarGlobVpu().escalar("A", 1).escalar("B", 3).escalar("V", 2).bytes());
        const int r2 = usa(0x0202);
        QCOMPARE(vpu->VpuCache().first().Punteiro, uint32_t(2));

        // With the flag set, the next access reloads and clears the flag. It also resolves the
        // cached name again in place, so the cache still has one entry, now pointing at 5.
        emu.ponRecarga();
        const int r3 = usa(0x0303);
        QCOMPARE(emu.recarga(), uint8_t(0));
        QCOMPARE(plano(vpu->VpuNomes()), QStringLiteral("A@1 B@2 V@5 @7"));
        QCOMPARE(vpu->VpuCache().size(), 1);
        QCOMPARE(vpu->VpuCache().first().Punteiro, uint32_t(5));
        if (le) {
            QCOMPARE(r1, 0x1111 & mascara);
            QCOMPARE(r2, 0x1111 & mascara);
            QCOMPARE(r3, 0x2222 & mascara);
        } else {
            // The second write went to the old offset 2 before the reload, and the third to the
            // new offset 5.
            QCOMPARE(int(emu.le16(2)) & mascara, 0x0202 & mascara);
            QCOMPARE(int(emu.le16(5)) & mascara, 0x0303 & mascara);
        }
    }

    // A reload that finds no file: resolved names keep working, the others are gone.
    void reloadWithoutFileKeepsTheCache()
    {
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiroDaTroca());
        auto vpu = arrinca(emu);
        emu.escribe16(kQW0, 0x0a0b);
        emu.escribe8(kQ0, 0x0c);
        QCOMPARE(vpu->VpuLeeWord(QStringLiteral("QW0")), uint16_t(0x0a0b));
        // The file is gone when the flag asks for a reload, so the reload finds nothing to load.
        emu.borraVarGlob();
        emu.ponRecarga();
        // The lower-case spelling still reaches QW0 through its cache entry, kept from before the
        // reload.
        QCOMPARE(vpu->VpuLeeWord(QStringLiteral("qw0")), uint16_t(0x0a0b));
        QCOMPARE(emu.recarga(), uint8_t(0));
        QCOMPARE(vpu->ultimaCarga(), VarVpuD::Carga::SenFicheiro);
        QVERIFY(vpu->VpuNomes().isEmpty());
        // Q0 was never resolved before the table emptied, so it now reads 0 and adds no cache
        // entry.
        QCOMPARE(vpu->VpuLeeByte(QStringLiteral("Q0")), uint8_t(0));
        QCOMPARE(vpu->VpuCache().size(), 1);
    }

    // One name at both widths: each access moves its own width.
    void bothWidthsOnOneName()
    {
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiroDaTroca());
        auto vpu = arrinca(emu);
        emu.escribe16(kQW0, 0xa1b2);
        // A byte past the word's end, at 14, shows that no access reaches past two bytes.
        emu.escribe8(kQW0 + 2, 0xff); // the byte after the word
        // A byte access on a word variable reads the low byte at its offset (0xb2 of 0xa1b2).
        QCOMPARE(vpu->VpuLeeByte(QStringLiteral("QW0")), uint8_t(0xb2));
        QCOMPARE(vpu->VpuLeeWord(QStringLiteral("QW0")), uint16_t(0xa1b2));
        vpu->VpuEscribeByte(QStringLiteral("QW0"), 0x01);
        QCOMPARE(emu.le16(kQW0), uint16_t(0xa101));
        // A word written through a byte variable covers Q1 at 5 and the next byte at 6, which is
        // IW0's low byte; byte 14 stays 0xff.
        vpu->VpuEscribeWord(QStringLiteral("Q1"), 0x0203);
        QCOMPARE(emu.le16(kQ0 + 1), uint16_t(0x0203));
        QCOMPARE(emu.le8(kQW0 + 2), uint8_t(0xff));
    }

    // Variables at the very end of the memory: an access that would pass the end gives 0
    // and writes nothing. The memory here is a plain buffer with guard bytes after it.
    void accessStaysInsideTheMemory_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("word");
        QTest::addColumn<int>("lido");
        QTest::newRow("byte in the last byte") << "L" << false << 0x77;
        QTest::newRow("word over the end") << "L" << true << 0;
        QTest::newRow("word in the last two bytes") << "W" << true << 0x7766;
        QTest::newRow("byte past the end") << "Z" << false << 0;
        QTest::newRow("word past the end") << "Z" << true << 0;
    }
    void accessStaysInsideTheMemory()
    {
        QFETCH(QString, nome);
        QFETCH(bool, word);
        QFETCH(int, lido);
        constexpr int tamano = 64;
        // Four 0xee guard bytes follow the 64 bytes the link is given, so any access past the end
        // would change them.
        std::vector<uint8_t> memoria(tamano + 4, 0xee);
        VarVpuD vpu;
        vpu.usaMemoria(memoria.data(), tamano);
        QByteArray f = VarGlobVpu().escalar("BIG", tamano - 3).escalar("W", 1).escalar("L", 1).escalar("Z", 0).bytes();
        QBuffer b(&f);
        QVERIFY(b.open(QIODevice::ReadOnly));
        vpu.cargaDe(b);
        // BIG covers 1 to 61, so W sits at 62, L at 63, and Z, with size 0, at 64, which is the
        // memory's length.
        QCOMPARE(plano(vpu.VpuNomes()), QStringLiteral("BIG@1 W@62 L@63 Z@64 @64"));
        memoria[0] = 0;
        memoria[62] = 0x66;
        memoria[63] = 0x77;
        // W's word reads 62 and 63 as 0x7766. L's word would need byte 64, and Z has no byte
        // inside, so those read 0.
        QCOMPARE(int(word ? vpu.VpuLeeWord(nome) : vpu.VpuLeeByte(nome)), lido);
        const std::vector<uint8_t> antes = memoria;
        if (word)
            vpu.VpuEscribeWord(nome, 0x1234);
        else
            vpu.VpuEscribeByte(nome, 0x12);
        for (int i = tamano; i < tamano + 4; ++i)
            QCOMPARE(memoria[std::size_t(i)], uint8_t(0xee));
        // Only the rows with a non-zero read write anything, so any change to the memory tracks
        // the read exactly.
        QCOMPARE(memoria != antes, lido != 0); // a write lands exactly when a read does
    }
    // The emulator removes its memory, or shrinks it, while the link uses it: never a crash
    // (touching a page past the end of a shrunk memory would end the program). A memory
    // that no longer holds every variable is a loss, given once: meanwhile reads give 0 and
    // writes go nowhere. Once a memory of that name holds the variables again, the link
    // goes on with it. A memory shrunk with every variable still inside is simply used at
    // its new length.
    void memoryRemovedOrShrunk_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<bool>("perdida");
        QTest::newRow("shrunk below the variables") << "encolle" << 8 << true;
        QTest::newRow("shrunk to nothing") << "encolle" << 0 << true;
        QTest::newRow("shrunk, the variables inside") << "encolle" << 4096 << false;
        QTest::newRow("removed") << "elimina" << 0 << true;
    }
    void memoryRemovedOrShrunk()
    {
        QFETCH(QString, como);
        QFETCH(int, tamano);
        QFETCH(bool, perdida);
#ifdef Q_OS_WIN
        // Only removal is tried on Windows.
        if (como == QLatin1String("encolle"))
            QSKIP("a Windows mapping keeps its size");
#endif
        EmuladorVpu emu;
        auto vpu = arrincaTroca(emu);
        QVERIFY(vpu);
        emu.escribe8(kQ0, 0xa5);
        emu.escribe16(kQW0, 0x1234);
        QCOMPARE(int(vpu->VpuLeeByte(QStringLiteral("Q0"))), 0xa5);
        QVERIFY(!vpu->tomaPerda());

        if (como == QLatin1String("encolle"))
            QVERIFY(emu.redimensionaMemoria(std::size_t(tamano)));
        else
            emu.eliminaMemoria();
        // What the stand-in's own view may still show of the inputs.
        const bool visible = como == QLatin1String("elimina") || kIW0 + 2 <= tamano;
        const uint8_t i1Antes = visible ? emu.le8(kI1) : 0;
        int perdas = 0;
        // Five ticks of reads and writes. A loss has to be reported exactly once over them, and
        // reads give 0 on every one of them.
        for (int tick = 0; tick < 5; ++tick) {
            const int q0 = vpu->VpuLeeByte(QStringLiteral("Q0"));
            const int qw0 = vpu->VpuLeeWord(QStringLiteral("QW0"));
            vpu->VpuEscribeByte(QStringLiteral("I1"), uint8_t(0x40 + tick));
            vpu->VpuEscribeWord(QStringLiteral("IW0"), uint16_t(0xbe00 + tick));
            perdas += vpu->tomaPerda() ? 1 : 0;
            QCOMPARE(q0, perdida ? 0 : 0xa5);
            QCOMPARE(qw0, perdida ? 0 : 0x1234);
            // While lost, the emulator's I1 keeps its earlier value. When the variables still fit,
            // each tick's write lands in it.
            if (visible)
                QCOMPARE(int(emu.le8(kI1)), perdida ? int(i1Antes) : 0x40 + tick);
        }
        QCOMPARE(perdas, perdida ? 1 : 0);
        QCOMPARE(vpu->mapeada(), !perdida);

        // The emulator is back with its memory whole.
        if (como == QLatin1String("encolle"))
            QVERIFY(emu.redimensionaMemoria(400000));
        else
            QVERIFY(emu.creaMemoria());
        emu.escribe8(kQ0, 0x3c);
        QCOMPARE(int(vpu->VpuLeeByte(QStringLiteral("Q0"))), 0x3c);
        vpu->VpuEscribeWord(QStringLiteral("IW0"), 0xcafe);
        QCOMPARE(int(emu.le16(kIW0)), 0xcafe);
        QVERIFY(vpu->mapeada());
        QVERIFY(!vpu->tomaPerda());
    }

    // The memory cut to nothing after a batch has looked at it, before its accesses: each
    // access finds its bytes gone, never a fault. The first one is the loss, told once; the
    // others of the batch read 0 and write nothing, also once the memory is whole again (a
    // write does not lengthen the cut memory). The next batch finds the memory again.
    void memoryCutDuringABatch_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("valor"); // what a whole memory reads there, or what is written
        QTest::newRow("byte read") << "Q0" << 0xa5;
        QTest::newRow("word read") << "QW0" << 0xa5a5;
        QTest::newRow("byte write") << "I1" << 0x5c;
        QTest::newRow("word write") << "IW0" << 0x5c5c;
    }
    void memoryCutDuringABatch()
    {
        QFETCH(QString, nome);
        QFETCH(int, valor);
#ifdef Q_OS_WIN
        QSKIP("a Windows mapping keeps its size");
#endif
        EmuladorVpu emu;
        auto vpu = arrincaTroca(emu);
        QVERIFY(vpu);
        const bool le = nome.startsWith(QLatin1Char('Q'));
        const bool word = nome.contains(QLatin1Char('W'));
        const std::size_t onde = std::size_t(le ? (word ? kQW0 : kQ0) : (word ? kIW0 : kI1));
        // The access: a read gives its value, a write 0.
        const auto accede = [&] {
            if (le)
                return word ? int(vpu->VpuLeeWord(nome)) : int(vpu->VpuLeeByte(nome));
            if (word)
                vpu->VpuEscribeWord(nome, uint16_t(valor));
            else
                vpu->VpuEscribeByte(nome, uint8_t(valor));
            return 0;
        };
        // What the access moved: the value read, or what the emulator's (whole) memory holds.
        const auto movido = [&](int lido) { return le ? lido : word ? int(emu.le16(onde)) : int(emu.le8(onde)); };
        const auto ponSaidas = [&] {
            emu.escribe8(kQ0, 0xa5);
            emu.escribe16(kQW0, 0xa5a5);
        };
        ponSaidas();
        {
            // The batch is opened first, so the memory is cut after the batch has looked at it.
            const VarVpuD::Lote lote(*vpu);
            QVERIFY(emu.redimensionaMemoria(0));
            QCOMPARE(accede(), 0);
            // The memory is still 0 bytes long, so the failed access has not lengthened it.
            QCOMPARE(emu.tamanoActual(), 0LL);
            QVERIFY(vpu->tomaPerda());
            QVERIFY(!vpu->mapeada());
            // The outputs are set again after regrowing, so a read inside the same batch would see
            // 0xa5 if it reached the memory.
            QVERIFY(emu.redimensionaMemoria(400000));
            ponSaidas();
            // Inside the batch that saw the cut, the access still moves nothing, and the loss is
            // not reported a second time.
            QCOMPARE(movido(accede()), 0);
            QVERIFY(!vpu->mapeada());
            QVERIFY(!vpu->tomaPerda());
        }
        {
            // A new batch looks at the memory again, and the access moves its value.
            const VarVpuD::Lote lote(*vpu);
            QCOMPARE(movido(accede()), valor);
            QVERIFY(vpu->mapeada());
        }
        QVERIFY(!vpu->tomaPerda());
    }

    // The launcher's link tells the loss once per fault, through its report, and the
    // exchange goes on by itself once the emulator's memory is back; a second loss is told
    // again.
    void lostMemoryToldOncePerLoss()
    {
#ifdef Q_OS_WIN
        QSKIP("a Windows mapping keeps its size");
#endif
        EmuladorVpu emu;
        auto vpu = arrincaTroca(emu);
        QVERIFY(vpu);
        ImaxeES io;
        EnlacePLC link(io, *vpu);
        QStringList informes, cambios;
        link.ponInforme([&informes](const QString &t) { informes << t; });
        link.ponCambioInforme([&cambios](const QString &t) { cambios << t; });
        // The link's clock moves one exchange period a tick.
        auto reloxo = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
        link.ponFonteTempo([&reloxo] { return reloxo; });
        const auto tick = [&](int n) {
            for (int i = 0; i < n; ++i) {
                link.tickCompleto();
                reloxo += std::chrono::milliseconds(50);
            }
        };
        io.DriverPLC = drvVisualPLC;
        // The VisualPLC driver with every address at 0, so Q0 from the emulator shows in
        // io.SaidasDixitais[1] after one tick.
        io.DirEntradas = io.DirSaidas = io.DirEntradasAna = io.DirSaidasAna = 0;
        emu.escribe8(kQ0, 0x5a);
        tick(1);
        QCOMPARE(int(io.SaidasDixitais[1]), 0x5a);

        // Each loss of 4 s is told once, about 3 s in; the memory back, its box closes.
        const QStringList umaVez{QStringLiteral("El PLC en VisualPLC no responde: se ha perdido la comunicación.")};
        for (int perda = 1; perda <= 2; ++perda) {
            QVERIFY(emu.redimensionaMemoria(1));
            // 58 ticks is 2900 ms with the memory cut to one byte, and no report yet. By 22 more
            // ticks (4000 ms in all) exactly one report has been added.
            tick(2900 / 50);
            QCOMPARE(informes.size(), perda - 1);
            tick(1100 / 50);
            QCOMPARE(informes.size(), perda);
            QCOMPARE(informes.mid(perda - 1), umaVez);
            // While the memory is lost, the outputs read 0.
            QCOMPARE(int(io.SaidasDixitais[1]), 0);

            QVERIFY(emu.redimensionaMemoria(400000));
            emu.escribe8(kQ0, uint8_t(0x60 + perda));
            // Three ticks after the memory is restored, the new output comes through and no extra
            // report is made. The change callback has fired once per loss, each time with an empty
            // text.
            tick(3);
            QCOMPARE(int(io.SaidasDixitais[1]), 0x60 + perda);
            QCOMPARE(informes.size(), perda);
            QCOMPARE(cambios.size(), perda);
            QCOMPARE(cambios.back(), QString());
        }
    }
};

QBOX_TEST(tst_varvpud)
#include "tst_varvpud.moc"
