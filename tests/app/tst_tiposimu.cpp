// The panel chooser: with no link, the launcher's panel button opens it; the family picked
// gets its own panel, owned by the chooser, that can be looked at but not connected.
#include "qboxtest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QTranslator>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "ficheiroini.h"
#include "fiestras.h"
#include "imaxees.h"
#include "mensaxes.h"
#include "prinicipal.h"
#include "tiposimu.h"
#include "varvpud.h"

namespace {
QStringList textos;
void recolle(QWidget *, const QString &t) { textos << t; }

QPushButton *boton(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

// What the window on top of the modal stack was when a step ran.
struct Visto {
    QString nome, clase;
    QObject *dono = nullptr;
    bool conectouse = false;
};
} // namespace

class tst_tiposimu : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        textos.clear();
        Mensaxes::ponPresentador(&recolle);
    }
    void cleanup() { Mensaxes::ponPresentador(nullptr); }

    void layout()
    {
        ImaxeES io;
        Tfrm_tiposimu t(nullptr, io, {});
        QCOMPARE(t.objectName(), QStringLiteral("frm_tiposimu"));
        QCOMPARE(t.size(), QSize(328, 305));
        QVERIFY(t.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(t.windowTitle(), QStringLiteral("Simulador"));
        QWidget *rg = t.findChild<QWidget *>(QStringLiteral("Rg_Simulador"));
        QVERIFY(rg);
        QCOMPARE(rg->geometry(), QRect(19, 8, 288, 224));
        QCOMPARE(boton(&t, "Btn_Aceptar")->geometry(), QRect(19, 246, 144, 48));
        QCOMPARE(boton(&t, "Btn_Cancelar")->geometry(), QRect(163, 246, 144, 48));
        QCOMPARE(boton(&t, "Btn_Aceptar")->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(t.ItemIndex(), -1); // nothing picked at start
        const QStringList expected{"Codesys ControlWin", "Omron",           "Schneider",     "Schneider M221 (Sim.)",
                                   "Siemens S7 1200",    "Siemens S7 300", "Siemens LOGO!", "VisualPLC"};
        const QList<QAbstractButton *> items = rg->findChildren<QAbstractButton *>();
        QCOMPARE(items.size(), expected.size());
        t.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(items[i]->text(), expected[i]);
            QVERIFY(items[i]->geometry().bottom() < rg->height()); // inside the group
            if (i > 0)
                QVERIFY(items[i]->y() > items[i - 1]->geometry().bottom()); // one per line
        }
    }

    void position_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << QPoint(761, 225);
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QPoint(1401, 281);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(2681, 225);
        // Where the offsets would put it above or left of the screen, it stays on the screen.
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QPoint(505, 0);
        QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QPoint(121, 0);
        QTest::newRow("smaller than the chooser") << QRect(0, 0, 300, 200) << QPoint(0, 0);
    }
    void position()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(Tfrm_tiposimu::posicion(screen, QSize(328, 305)), expected);
    }

    // "&Aceptar" with nothing picked says so and stays; picked, the panel opens owned by the
    // chooser under its instance name, and once it is closed the chooser is gone too.
    void acceptTwiceThenThePanel()
    {
        ImaxeES io;
        int creados = 0;
        QPointer<QDialog> aberto;
        Visto visto;
        std::vector<FiestraPanel> paneis(8);
        paneis[5] = {QStringLiteral("frm_simulador300"), [&](QWidget *o, ImaxeES &) -> QDialog * {
                         ++creados;
                         auto *d = new QDialog(o);
                         aberto = d;
                         return d;
                     }};
        Tfrm_tiposimu t(nullptr, io, paneis);
        bool stillShownAfterFirst = false, hiddenWhilePanel = false;
        QTimer::singleShot(0, &t, [&] {
            boton(&t, "Btn_Aceptar")->click();
            stillShownAfterFirst = t.isVisible() && QApplication::activeModalWidget() == &t;
            t.setItemIndex(5);
            QTimer::singleShot(0, &t, [&] {
                QWidget *top = QApplication::activeModalWidget();
                visto = {top ? top->objectName() : QString(), QString(), top ? top->parent() : nullptr};
                hiddenWhilePanel = !t.isVisible();
                if (top)
                    top->close();
            });
            boton(&t, "Btn_Aceptar")->click();
        });
        t.exec();
        QCOMPARE(textos, QStringList{QStringLiteral("Seleccione algún PLC, por favor")});
        QVERIFY(stillShownAfterFirst);
        QCOMPARE(creados, 1);
        QCOMPARE(visto.nome, QStringLiteral("frm_simulador300"));
        QCOMPARE(visto.dono, &t);
        QVERIFY(hiddenWhilePanel);
        QVERIFY(aberto.isNull()); // freed once closed
        QVERIFY(!t.isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(t.ItemIndex(), 5); // kept for the next opening
    }

    // Through the launcher: with no link the panel button opens the chooser; each family picked
    // opens its own panel, which refuses to connect; the chooser keeps the choice, and the
    // launcher takes input again once the panel and the chooser are closed.
    void everyFamilyFromTheLauncher_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<QString>("clase");
        const char *const rows[][2] = {
            {"frm_simuladorcode", "Tfrm_simuladorcode"},     {"frm_simuladoromron", "Tfrm_simuladoromron"},
            {"frm_simuladorschneider", "Tfrm_simuladorschneider"}, {"frm_simuladorm221", "Tfrm_simuladorm221"},
            {"frm_simulador", "Tfrm_simulador"},             {"frm_simulador300", "Tfrm_simulador300"},
            {"frm_simuladorlogo", "Tfrm_simuladorlogo"},     {"frm_simuladorvplc", "Tfrm_simuladorvplc"}};
        for (int k = 0; k < 8; ++k)
            QTest::newRow(rows[k][1]) << k << QString::fromLatin1(rows[k][0]) << QString::fromLatin1(rows[k][1]);
    }
    void everyFamilyFromTheLauncher()
    {
        QFETCH(int, family);
        QFETCH(QString, instancia);
        QFETCH(QString, clase);
        QVERIFY2(fiestrasPaneis()[size_t(family)].crea, "the family's panel is in the launcher's table");
        VarVpuD vpu; // never probed: no emulator
        Tfrm_prinicipal w(vpu);
        w.creaFiestrasPermanentes(); // as the program's start does
        auto *t = qobject_cast<Tfrm_tiposimu *>(w.frm_tiposimu());
        QVERIFY(t);
        QCOMPARE(t->parentWidget(), &w);
        w.io().PLCConectado = false;
        w.io().DriverPLC = uint8_t((family + 1) % 8); // the configured family plays no part
        QVERIFY(w.accion(QStringLiteral("Acc_Simulador"))->isEnabled());

        Visto visto;
        QPointer<QWidget> panel;
        QTimer::singleShot(0, &w, [&] {
            if (QApplication::activeModalWidget() != t)
                return;
            t->setItemIndex(family);
            QTimer::singleShot(0, &w, [&] {
                panel = QApplication::activeModalWidget();
                if (!panel || panel == t)
                    return;
                visto.nome = panel->objectName();
                visto.clase = QString::fromLatin1(panel->metaObject()->className());
                visto.dono = panel->parent();
                textos.clear();
                QMetaObject::invokeMethod(panel, "MnuConectarClick");
                visto.conectouse = w.TiempoLecturaEscritura().isOn()
                                   || panel->windowTitle().contains(QStringLiteral("Conectado"));
                panel->close();
            });
            boton(t, "Btn_Aceptar")->click();
        });
        w.TiempoLecturaEscritura().switchOn();
        w.accion(QStringLiteral("Acc_Simulador"))->trigger();
        QVERIFY(!w.TiempoLecturaEscritura().isOn());
        QCOMPARE(visto.nome, instancia);
        QCOMPARE(visto.clase, clase);
        QCOMPARE(visto.dono, t);
        QVERIFY(!visto.conectouse);
        QVERIFY(textos.contains(Mensaxes::par(Mensaxes::rscadena3(), Mensaxes::rscadena4())));
        QVERIFY(panel.isNull()); // freed once closed
        QVERIFY(!t->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // The next opening shows the same choice; "&Cancelar" closes the chooser.
        int kept = -2;
        QTimer::singleShot(0, &w, [&] {
            if (QApplication::activeModalWidget() != t)
                return;
            kept = t->ItemIndex();
            boton(t, "Btn_Cancelar")->click();
        });
        w.accion(QStringLiteral("Acc_Simulador"))->trigger();
        QCOMPARE(kept, family);
        QVERIFY(!t->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // With a link standing, the panel button goes past the chooser to the configured family.
    void notOpenedWhileLinked()
    {
        VarVpuD vpu;
        Tfrm_prinicipal w(vpu);
        w.creaFiestrasPermanentes();
        w.io().PLCConectado = true;
        w.io().DriverPLC = uint8_t(drvS7_1200);
        QString top;
        QTimer::singleShot(0, &w, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                top = m->objectName();
                m->close();
            }
        });
        w.accion(QStringLiteral("Acc_Simulador"))->trigger();
        QCOMPARE(top, QStringLiteral("frm_simulador"));
        QVERIFY(!w.frm_tiposimu()->isVisible());
    }

    void retranslated()
    {
        ImaxeES io;
        Tfrm_tiposimu t(nullptr, io, {});
        QTranslator en;
        QVERIFY(en.load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_app_en.qm")));
        QCoreApplication::installTranslator(&en);
        QCoreApplication::processEvents(); // the language change reaches the windows as an event
        const QString modelo = t.findChild<QGroupBox *>(QStringLiteral("Rg_Simulador"))->title();
        const QString cancelar = boton(&t, "Btn_Cancelar")->text();
        QCoreApplication::removeTranslator(&en);
        QCoreApplication::processEvents();
        QCOMPARE(modelo, QStringLiteral("Model"));
        QCOMPARE(cancelar, QStringLiteral("&Cancel"));
        QCOMPARE(t.findChild<QGroupBox *>(QStringLiteral("Rg_Simulador"))->title(), QStringLiteral("Modelo"));
    }
};

QBOX_TEST(tst_tiposimu)
#include "tst_tiposimu.moc"
