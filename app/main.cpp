// Program entry: hand-over to a running instance, splash, the long-lived windows, the loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "acercade.h"
#include "caixamensaxe.h"
#include "aparencia.h"
#include "instanciaunica.h"
#include "prinicipal.h"
#include "varvpud.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Module initialisation first: the VisualPLC link looks for the emulator and, when it is
    // installed, maps its memory and loads its variables. Refusals, failures, the link's
    // reports and the VisualPLC link's warnings are shown in the program's message boxes.
    VarVpuD vpu;
    instalaCaixas(vpu);
    vpu.inicia();

    QApplication::setApplicationName(QStringLiteral("QuarnelboxTCP"));
    QApplication::setFont(fonteDoPrograma());

    // A second start only wakes the running program. The hand-over comes before the splash,
    // so a second start shows nothing of its own.
    InstanciaUnica unica(qEnvironmentVariableIsSet("QBOX_INSTANCE_NAME") ? qEnvironmentVariable("QBOX_INSTANCE_NAME")
                                                                          : QStringLiteral("QuarnelboxTCP"));
    if (unica.entregaAOutra())
        return 0;

    // The about window as a splash for 3000 ms. Events are processed meanwhile so that it is
    // painted, but user input is held back, as nothing else may run during it.
    auto *splash = new Tfrm_acercade(nullptr);
    splash->show();
    splash->repaint();
    QElapsedTimer clock;
    clock.start();
    const int splashMs = 3000;
    while (clock.elapsed() < splashMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }

    Tfrm_prinicipal frm_prinicipal(vpu);
    frm_prinicipal.creaFiestrasPermanentes();
    QObject::connect(&unica, &InstanciaUnica::outraInstancia, &frm_prinicipal,
                     &Tfrm_prinicipal::UniqueInstance1OtherInstance);

    splash->close();
    delete splash;
    frm_prinicipal.show();
    return app.exec();
}
