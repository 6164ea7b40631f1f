#pragma once
// The texts shared by the plant windows, the panels and the shell, translated in the
// catalogs under the context "Mensaxes".
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace Mensaxes {
QString rscadena1();      // "Las entradas digitales y analógicas pueden interferirse."
QString rscadena2();      // "Aumente el offset de una de ellas."
QString rscadena3();      // "No está conectado a ningún PLC"
QString rscadena4();      // "Establezca la comunicación antes de conectarse a la maqueta en Menu.Configuración"
QString rscadena5();      // "Seleccione algún PLC, por favor"
QString rsasignacininc(); // "Asignación incorrecta."
QString rsreviseeldire(); // "Revise el direccionamiento de Entradas/Salidas"
QString rselnmerodepue(); // "El número de puerto no puede quedar vacío"

// The menu and area captions every plant window and trainer panel carries.
QString conectar();      // "&Conectar"
QString desconectar();   // "&Desconectar"
QString salir();         // "&Salir"
QString maqueta();       // "Maqueta"
QString configuracion(); // "Configuración"

// The caption suffix of a connected window: " - Conectado con PLC en " and the PLC's address,
// or " - Conectado con PLC en VisualPLC" where the window names the emulator instead.
QString sufixoConectado(const QString &ipPLC, bool visualPLC = false);
// A caption without its suffix: the part before the blank that precedes the first dash;
// a caption without a dash stays as it is.
QString senSufixo(const QString &caption);

// Two texts shown in one message box: the first, a line feed and a carriage return, the second.
QString par(const QString &first, const QString &second);

// A modal message box as the program shows its refusals and failures: title = application
// name, one OK button. The box is the program's: app/ installs it at start-up through
// ponPresentador; without a presenter a text goes to the log. Tests replace the presenter
// to collect the texts instead.
void mostra(QWidget *parent, const QString &text);
using Presentador = void (*)(QWidget *parent, const QString &text);
// Returns the previous presenter; nullptr restores the log.
Presentador ponPresentador(Presentador p);

// A report of the link that may change while it is on screen: the link gives it a new text
// or ends it (the link is back). Whoever shows it sets `cambiou` for as long as it is shown
// and follows both; when the user closes it, it calls `pechada`, which the link sets.
struct Aviso {
    QString texto;
    bool rematado = false;
    std::function<void()> cambiou;
    std::function<void()> pechada;
};
// Shows a report as a message box that follows its changes, and returns once it is closed.
// Without a presenter of its own the report is shown through mostra, as it stands, unless it
// has already ended; where mostra only writes to the log, the report and its changes go to
// the log and it stays open for as long as the link keeps it.
void mostraAviso(QWidget *parent, const std::shared_ptr<Aviso> &aviso);
using PresentadorAviso = void (*)(QWidget *parent, const std::shared_ptr<Aviso> &aviso);
// Returns the previous presenter; nullptr restores the plain one.
PresentadorAviso ponPresentadorAviso(PresentadorAviso p);
} // namespace Mensaxes
