#include "qboxtest.h"

#include <QBuffer>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <vector>

#include "caixamensaxe.h"
#include "emuladorvpu.h"
#include "enlace.h"
#include "mensaxes.h"
#include "varvpud.h"

#include <chrono>

namespace {
// The title and text of the next message box shown, closed once read.
struct CaixaVista {
    QString titulo, texto;
    QTimer busca;
    CaixaVista()
    {
        busca.setInterval(5);
        QObject::connect(&busca, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible()) {
                    titulo = box->windowTitle();
                    texto = box->text();
                    busca.stop();
                    box->accept();
                    return;
                }
            }
        });
        busca.start();
    }
};
} // namespace

class tst_caixamensaxe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Mensaxes::ponPresentador(nullptr);
        Mensaxes::ponPresentadorAviso(nullptr);
    }

    // The boxes the program installs at start-up: its own texts under its name, and the
    // VisualPLC link's warning of a variable file of another version under the warning's
    // own title, the text alone inside.
    void boxesCarryTheirTitles_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("program's message") << "mensaxe" << "" << "No puedo establecer conexión..."; // the program's name
        QTest::newRow("VisualPLC invalid Version") << "vpu" << "Error" << "MVarglob.VPU invalid Version";
    }
    void boxesCarryTheirTitles()
    {
        QFETCH(QString, que);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        if (titulo.isEmpty())
            titulo = QCoreApplication::applicationName();
        VarVpuD vpu;
        instalaCaixas(vpu);
        CaixaVista vista;
        if (que == QLatin1String("mensaxe")) {
            Mensaxes::mostra(nullptr, QStringLiteral("No puedo establecer conexión..."));
        } else {
            std::vector<uint8_t> memoria(64, 0);
            vpu.usaMemoria(memoria.data(), memoria.size());
            QByteArray ficheiro("VPU01 and the rest");
            QBuffer b(&ficheiro);
            QVERIFY(b.open(QIODevice::ReadOnly));
            vpu.cargaDe(b);
            QCOMPARE(vpu.ultimaCarga(), VarVpuD::Carga::VersionInvalida);
        }
        QCOMPARE(vista.titulo, titulo);
        QCOMPARE(vista.texto, texto);
    }

    // A report of the link while its box is open: a new text shows in the same box, and the
    // box closes by itself when the report ends. One that ended before it could be shown
    // shows no box at all.
    void linkReportBoxFollowsIt()
    {
        VarVpuD vpu;
        instalaCaixas(vpu);
        auto aviso = std::make_shared<Mensaxes::Aviso>();
        aviso->texto = QStringLiteral("El PLC en 10.0.0.1 no responde: se ha perdido la comunicación.");
        QStringList vistos;
        QMessageBox *aberta = nullptr;
        QTimer paso;
        paso.setInterval(5);
        int fase = 0;
        QObject::connect(&paso, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                    aberta = box;
            if (!aberta)
                return;
            vistos << aberta->text();
            if (fase++ == 0) {
                aviso->texto = QStringLiteral("El PLC en 10.0.0.1 responde demasiado despacio.");
                aviso->cambiou();
            } else {
                paso.stop();
                aviso->rematado = true;
                aviso->cambiou();
            }
        });
        paso.start();
        Mensaxes::mostraAviso(nullptr, aviso); // returns once the box has closed
        QCOMPARE(vistos, (QStringList{QStringLiteral("El PLC en 10.0.0.1 no responde: se ha perdido la comunicación."),
                                      QStringLiteral("El PLC en 10.0.0.1 responde demasiado despacio.")}));
        QVERIFY(!aviso->cambiou); // nothing follows a box that is gone

        CaixaVista vista;
        auto rematado = std::make_shared<Mensaxes::Aviso>();
        rematado->texto = QStringLiteral("ended");
        rematado->rematado = true;
        Mensaxes::mostraAviso(nullptr, rematado);
        Mensaxes::mostra(nullptr, QStringLiteral("next"));
        QCOMPARE(vista.texto, QStringLiteral("next"));
    }

    // The link's report in the program's own box, on a VisualPLC whose memory goes: the box
    // opens about 3 s in, once; it closes by itself when the memory is back; a box the user
    // closes (OK) does not come back while the same loss goes on, and a new loss after the
    // link was good opens a new one. The exchange ticks from a timer, as in the program, so
    // they run on while the box is open.
    void linkReportInTheProgramsBox()
    {
        qboxtest::EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(qboxtest::VarGlobVpu().bloque("Programa", 2).daTroca().bytes());
        VarVpuD vpu(emu.opcions());
        vpu.inicia();
        QVERIFY(vpu.mapeada());
        instalaCaixas(vpu);
        ImaxeES io;
        io.DriverPLC = drvVisualPLC;
        EnlacePLC link(io, vpu);
        auto reloxo = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
        link.ponFonteTempo([&reloxo] { return reloxo; });
        const QString perda = QStringLiteral("El PLC en VisualPLC no responde: se ha perdido la comunicación.");
        const auto caixa = []() -> QMessageBox * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                    return box;
            return nullptr;
        };
        // The test's steps run in the exchange's timer: the box's own loop runs it too.
        int ticks = 0, fase = 0, desde = 0;
        QStringList vistos;
        QString erro;
        QTimer intercambio;
        intercambio.setInterval(1);
        QObject::connect(&intercambio, &QTimer::timeout, [&] {
            link.TiempoLecturaEscrituraTimer();
            reloxo += std::chrono::milliseconds(50);
            ++ticks;
            QMessageBox *box = caixa();
            const auto falla = [&](const char *porque) {
                erro = QStringLiteral("step %1, tick %2: %3").arg(fase).arg(ticks - desde).arg(QLatin1String(porque));
                fase = 99;
            };
            const auto seguinte = [&] {
                ++fase;
                desde = ticks;
            };
            switch (fase) {
            case 0: // memory there: no box
                if (box)
                    falla("a box while the link is good");
                else if (ticks >= 5 && emu.redimensionaMemoria(1))
                    seguinte();
                break;
            case 1: // lost: the box about 3 s in, not before
                if (box) {
                    if (ticks - desde < 59)
                        falla("the box came before 3 s");
                    vistos << box->text();
                    QVERIFY(emu.redimensionaMemoria(VarVpuD::kTamanoMemoria));
                    seguinte();
                } else if (ticks - desde > 70)
                    falla("no box in 3.5 s");
                break;
            case 2: // back: it closes by itself
                if (!box && emu.redimensionaMemoria(1))
                    seguinte();
                else if (ticks - desde > 5)
                    falla("the box stayed once the link was back");
                break;
            case 3: // lost again: a new box, closed by the user
                if (box) {
                    vistos << box->text();
                    box->button(QMessageBox::Ok)->click();
                    seguinte();
                } else if (ticks - desde > 70)
                    falla("no second box");
                break;
            case 4: // the same loss for 5 s more: no box
                if (box)
                    falla("a box closed by hand came back while the same loss went on");
                else if (ticks - desde >= 100 && emu.redimensionaMemoria(VarVpuD::kTamanoMemoria))
                    seguinte();
                break;
            case 5: // good again for a moment, then a new loss: a new box
                if (ticks - desde == 5 && !emu.redimensionaMemoria(1))
                    falla("the memory did not go");
                if (box) {
                    vistos << box->text();
                    box->button(QMessageBox::Ok)->click();
                    seguinte();
                } else if (ticks - desde > 80)
                    falla("no box for the new loss");
                break;
            default: break;
            }
        });
        intercambio.start();
        QTRY_VERIFY_WITH_TIMEOUT(fase >= 6, 60000);
        intercambio.stop();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(vistos, QStringList({perda, perda, perda}));
    }
};

QBOX_TEST(tst_caixamensaxe)
#include "tst_caixamensaxe.moc"
