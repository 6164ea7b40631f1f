// The graph window's recorder: create, then write; appending; stop and go on; numbering;
// files that cannot be created or written, a disk that fills. The window beside the analog
// tank that the launcher runs modally, driven by clicks through the window system.

#include "modelstest.h"

#include "models/depositoanaloxico.h"
#include "models/grafica.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <cerrno>
#include <unistd.h>

using namespace modelstest;

namespace {
QByteArray contido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Gravadora {
    Contorno contorno;
    TestClock clock;
    ImaxeES io;
    Tfrm_grafica g{nullptr, io};
    void grava(const QString &path)
    {
        g.Ed_NomeArchivo->setText(path);
        g.Chk_Rec->setChecked(true);
    }
    void segundos(int n) { clock.advance(1000 * n); }
};

// A file system of four memory pages of the test's own, mounted in its temporary folder
// (root only). A file takes whole pages of it.
struct DiscoPequeno {
    const int bloque = int(sysconf(_SC_PAGESIZE));
    QString dir = qboxtest::tempDir() + QStringLiteral("/disco");
    bool montado = false;
    DiscoPequeno()
    {
        QDir().mkpath(dir);
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=%1").arg(4 * bloque), QStringLiteral("tmpfs"), dir});
        montado = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~DiscoPequeno()
    {
        if (montado)
            QProcess::execute(QStringLiteral("umount"), {dir});
    }
    // Takes every byte still free.
    bool enche() const
    {
        QFile f(dir + QStringLiteral("/recheo"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray recheo(bloque, 'x');
        while (f.write(recheo) > 0) {
        }
        return true;
    }
};

// Whole lines of `n` bytes in all, as earlier recordings leave them.
QByteArray lineasDe(int n)
{
    QByteArray b;
    while (n - b.size() >= 20)
        b += "12\t34.5\t56.25\r\n";
    return b + QByteArray(n - b.size() - 2, '7') + "\r\n";
}

// What the launcher holds: the graph window it created, and the analog tank opened from it,
// run modally as the launcher runs it; linked to a PLC with the exchange on the test clock.
struct XuntoAoTanque {
    Contorno contorno;
    TestClock clock;
    Conexion c;
    QWidget lanzador;
    Tfrm_grafica *g = nullptr;
    std::unique_ptr<Tfrm_depositoanaloxico> w;
    XuntoAoTanque()
    {
        lanzador.setObjectName(QStringLiteral("frm_prinicipal"));
        lanzador.resize(215, 543);
        lanzador.show();
        g = new Tfrm_grafica(&lanzador, c.io);
        w = std::make_unique<Tfrm_depositoanaloxico>(&lanzador, c.io);
        w->setObjectName(QStringLiteral("frm_depositoanaloxico"));
    }
    // A click where the user would click, handed by the window system to the widget's window:
    // the way a modal window blocks the others (a click sent to the widget itself is not).
    static void preme(QWidget *widget, QPoint onde = {})
    {
        QWidget *fiestra = widget->window();
        QVERIFY(fiestra->windowHandle());
        const QPoint p = widget->mapTo(fiestra, onde.isNull() ? widget->rect().center() : onde);
        QTest::mouseClick(fiestra->windowHandle(), Qt::LeftButton, {}, p);
    }
    void premeMenu(QAction *a)
    {
        auto *barra = w->findChild<QMenuBar *>();
        QVERIFY(barra);
        preme(barra, barra->actionGeometry(a).center());
    }
    // Answers the file chooser that "..." opens with `nome`, once it shows.
    static void respondeDialogo(const QString &nome, int intentos = 50)
    {
        QMetaObject::invokeMethod(
            qApp,
            [nome, intentos] {
                if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                    d->selectFile(nome);
                    static_cast<QDialog *>(d)->accept(); // as its "Save" button does
                } else if (intentos > 0) {
                    respondeDialogo(nome, intentos - 1);
                }
            },
            Qt::QueuedConnection);
    }
};
} // namespace

class tst_grafica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linea_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<double>("nivel");
        QTest::addColumn<double>("valvula");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("whole values without decimals") << 1 << 50.0 << 100.0 << "1\t50\t100";
        QTest::newRow("decimals as stored") << 12 << 25.5 << 0.25 << "12\t25.5\t0.25";
        QTest::newRow("fifteen significant digits") << 3 << 1.0 / 3.0 << 0.0 << "3\t0.333333333333333\t0";
    }
    void linea()
    {
        QFETCH(int, numero);
        QFETCH(double, nivel);
        QFETCH(double, valvula);
        QFETCH(QString, esperada);
        QCOMPARE(Tfrm_grafica::linea(numero, nivel, valvula), esperada);
    }

    // A new file is created empty on the first tick; line 1 comes with the second.
    void creaEDespoisEscribe()
    {
        Gravadora r;
        const QString path = qboxtest::tempDir() + QStringLiteral("/datos.csv");
        r.g.DatoNivel = 25.5;
        r.g.DatoValvula = 50;
        r.grava(path);
        QVERIFY(r.g.Temporizador->isActive());
        QVERIFY(!QFile::exists(path));
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray());
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray("1\t25.5\t50\r\n"));
        r.g.DatoNivel = 26;
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray("1\t25.5\t50\r\n2\t26\t50\r\n"));
        QCOMPARE(r.g.ContadorMostras, 3);
        QVERIFY(caixas().isEmpty());
    }

    // An existing file keeps its content; clearing "Registrar" stops the lines, checking it
    // again goes on with the numbering; showing the window again restarts it at 1.
    void engadeParaEContinua()
    {
        Gravadora r;
        const QString path = qboxtest::tempDir() + QStringLiteral("/vello.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("7\t1\t2\r\n");
        }
        r.g.DatoNivel = 10;
        r.g.DatoValvula = 20;
        r.grava(path);
        r.segundos(2);
        QCOMPARE(contido(path), QByteArray("7\t1\t2\r\n1\t10\t20\r\n2\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(false);
        QVERIFY(!r.g.Temporizador->isActive());
        r.segundos(3);
        QCOMPARE(contido(path), QByteArray("7\t1\t2\r\n1\t10\t20\r\n2\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(true);
        r.segundos(1);
        QVERIFY(contido(path).endsWith("2\t10\t20\r\n3\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(false);
        r.g.FormShow();
        QCOMPARE(r.g.ContadorMostras, 1);
        r.g.Chk_Rec->setChecked(true);
        r.segundos(1);
        QVERIFY(contido(path).endsWith("3\t10\t20\r\n1\t10\t20\r\n"));
    }

    void senFicheiro()
    {
        Gravadora r;
        r.grava(QString());
        QCOMPARE(caixas(), QStringList{QStringLiteral("Seleccione un ficheiro onde gardar os datos")});
        QVERIFY(!r.g.Chk_Rec->isChecked());
        QVERIFY(!r.g.Temporizador->isActive());
    }

    // A file that cannot be created or written: one message naming the file and the reason,
    // "Registrar" cleared, every line before complete.
    void fallos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("folder that is a file: cannot be created") << "nonCarpeta";
        QTest::newRow("disk full") << "discoCheo";
        QTest::newRow("folder gone while recording") << "carpetaMarcha";
    }
    void fallos()
    {
        QFETCH(QString, caso);
        Gravadora r;
        const QString base = qboxtest::tempDir();
        QString path, ondeQueda;
        if (caso == "nonCarpeta") {
            QFile f(base + QStringLiteral("/ficheiro"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            path = base + QStringLiteral("/ficheiro/datos.csv");
        } else if (caso == "discoCheo") {
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            path = QStringLiteral("/dev/full");
        } else {
            QVERIFY(QDir(base).mkpath(QStringLiteral("rexistro")));
            path = base + QStringLiteral("/rexistro/datos.csv");
            ondeQueda = base + QStringLiteral("/movido/datos.csv");
        }
        r.g.DatoNivel = 40;
        r.g.DatoValvula = 60;
        r.grava(path);
        if (caso == "carpetaMarcha") {
            r.segundos(3); // created, then lines 1 and 2
            QVERIFY(QDir(base).rename(QStringLiteral("rexistro"), QStringLiteral("movido")));
        }
        r.segundos(3);
        QCOMPARE(caixas().size(), 1);
        QVERIFY2(caixas().first().startsWith(QStringLiteral("Erro no acceso ao arquivo de datos. Detalles: ") + path +
                                             QStringLiteral("/")),
                 qPrintable(caixas().first()));
        QVERIFY(caixas().first().size() > (QStringLiteral("Erro no acceso ao arquivo de datos. Detalles: ") + path + "/").size());
        QVERIFY(!r.g.Chk_Rec->isChecked());
        QVERIFY(!r.g.Temporizador->isActive());
        if (!ondeQueda.isEmpty())
            QCOMPARE(contido(ondeQueda), QByteArray("1\t40\t60\r\n2\t40\t60\r\n"));
    }

    // The disk fills while recording: the line that did not fit is cut back, so the file ends
    // with a whole line; what was there before stays byte for byte; the system's reason is shown.
    void discoCheo_data()
    {
        QTest::addColumn<int>("libres"); // bytes left in the file's one block by its earlier lines
        QTest::newRow("the first line cut at the last free bytes") << 6;
        QTest::newRow("no byte left for the first line") << 0;
        QTest::newRow("lines, until one does not fit") << 96;
    }
    void discoCheo()
    {
        QFETCH(int, libres);
        DiscoPequeno disco;
        if (!disco.montado)
            QSKIP("a small file system cannot be mounted here (needs root)");
        const QString path = disco.dir + QStringLiteral("/datos.csv");
        const QByteArray vello = lineasDe(disco.bloque - libres);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(vello), qint64(vello.size()));
        }
        QVERIFY(disco.enche());
        Gravadora r;
        r.g.DatoNivel = 40;
        r.g.DatoValvula = 60.5;
        r.grava(path);
        r.segundos(30);
        // The file keeps what fits in its block: the earlier lines, then whole new lines.
        QByteArray esperado = vello;
        for (int n = 1;; ++n) {
            const QByteArray l = (Tfrm_grafica::linea(n, 40, 60.5) + QStringLiteral("\r\n")).toUtf8();
            if (esperado.size() + l.size() > disco.bloque)
                break;
            esperado += l;
        }
        QCOMPARE(contido(path), esperado);
        QCOMPARE(caixas(), QStringList{QStringLiteral("Erro no acceso ao arquivo de datos. Detalles: ") + path +
                                       QStringLiteral("/") + qt_error_string(ENOSPC)});
        QVERIFY(!r.g.Chk_Rec->isChecked());
        QVERIFY(!r.g.Temporizador->isActive());
    }

    // Beside the tank the launcher runs modally, the graph takes the user's clicks, can be
    // moved, stands in the middle of the screen, and keeps its curves and numbering across a
    // minimise and restore; shown again after being hidden it starts over.
    void xuntoAoTanqueModal()
    {
        XuntoAoTanque t;
        bool feito = false;
        QMetaObject::invokeMethod(
            t.w.get(),
            [&] {
                pasosXuntoAoTanque(t);
                feito = true;
                t.w->close();
            },
            Qt::QueuedConnection);
        t.w->exec();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(feito);
        // The tank gone, the graph is hidden and back with the launcher; the recorder goes on.
        t.w.reset();
        QVERIFY(!t.g->isVisible());
        QCOMPARE(t.g->parentWidget(), &t.lanzador);
        QVERIFY(t.g->Temporizador->isActive());
    }

    // Showing the window clears the curves.
    void mostraLimpa()
    {
        Gravadora r;
        r.g.Serie1->append(0, 1);
        r.g.Serie2->append(0, 2);
        r.g.ContadorMostras = 9;
        r.g.show();
        QCOMPARE(r.g.Serie1->count(), 0);
        QCOMPARE(r.g.Serie2->count(), 0);
        QCOMPARE(r.g.ContadorMostras, 1);
        QVERIFY(r.g.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(r.g.windowTitle(), QStringLiteral("Gráfica"));
    }

private:
    void pasosXuntoAoTanque(XuntoAoTanque &t)
    {
        Tfrm_grafica *g = t.g;
        QCOMPARE(QApplication::activeModalWidget(), t.w.get());
        t.premeMenu(t.w->MnuGrafica);
        QVERIFY(g->isVisible());
        const QRect pantalla = g->screen()->availableGeometry();
        QCOMPARE(g->frameGeometry().center(), pantalla.center());
        QVERIFY(g->windowFlags() & Qt::WindowTitleHint);

        // "Registrar" with no file: its message, and the box stays clear.
        t.preme(g->Chk_Rec);
        QCOMPARE(caixas(), QStringList{QStringLiteral("Seleccione un ficheiro onde gardar os datos")});
        QVERIFY(!g->Chk_Rec->isChecked());
        // "..." chooses the file; "Registrar" then records.
        const QString path = qboxtest::tempDir() + QStringLiteral("/xunto.csv");
        t.respondeDialogo(path);
        t.preme(g->Btn_Archivo);
        QCOMPARE(g->Ed_NomeArchivo->text(), path);
        t.preme(g->Chk_Rec);
        QVERIFY(g->Chk_Rec->isChecked());
        QVERIFY(g->Temporizador->isActive());

        // Connected, the tank feeds the curves; two seconds give lines 1 and 2.
        t.w->Cmb_S(2)->setCurrentIndex(1);
        t.w->SpinIW->setValue(64);
        t.w->MnuConectarClick();
        QVERIFY(t.w->conectado());
        t.clock.advance(3000);
        const int puntos = g->Serie1->count();
        QVERIFY(puntos > 0);
        QCOMPARE(g->ContadorMostras, 3);

        // Minimised and restored: the window system shows it again, as nothing new.
        g->setWindowState(Qt::WindowMinimized);
        g->setWindowState(Qt::WindowNoState);
        QVERIFY(g->isVisible());
        QCOMPARE(g->Serie1->count(), puntos);
        QCOMPARE(g->ContadorMostras, 3);
        t.clock.advance(1000);
        QVERIFY(g->Serie1->count() > puntos);
        QCOMPARE(contido(path).count('\n'), 3);
        QVERIFY(contido(path).startsWith("1\t"));
        QVERIFY(contido(path).split('\n').at(2).startsWith("3\t"));

        // Hidden, then shown again from the tank: the curves and the numbering start over,
        // centred again.
        g->close();
        QVERIFY(!g->isVisible());
        t.premeMenu(t.w->MnuGrafica);
        QVERIFY(g->isVisible());
        QCOMPARE(g->frameGeometry().center(), pantalla.center());
        QCOMPARE(g->Serie1->count(), 0);
        QCOMPARE(g->ContadorMostras, 1);
        t.clock.advance(1000);
        QVERIFY(contido(path).split('\n').at(3).startsWith("1\t"));
        QCOMPARE(caixas().size(), 1);
    }
};

QBOX_TEST(tst_grafica)
#include "tst_grafica.moc"
