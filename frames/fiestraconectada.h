#pragma once
// The connected window: what every plant window and every trainer panel has in common. A
// window of either kind is a modal dialog with a menu of "&Conectar", "&Desconectar" and
// "&Salir", a client area with a plant (or PLC) panel that can be clicked only while
// connected and a configuration panel that is locked while connected, a data tick, its
// settings section, and the caption suffix that tells where it is connected.
//
// The connect, disconnect and leave sequences are written here once; a frame or a window
// takes part through the hooks, never through a copy of a sequence. Where the two frames
// behave differently it is an option of OpcionsFiestra.
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "link/disposicion.h"
#include "widgets/ttimer.h"

class QAction;
class QColor;
class QLabel;
class QMenuBar;
class QSpinBox;
class TBGRAPanel;
struct ImaxeES;

// Where the timers a window names are stopped besides the data tick.
enum Paro : unsigned {
    ParoDesconectar = 1, // "&Desconectar"
    ParoSalir = 2,       // "&Salir"
    ParoPecha = 4,       // the close box
    ArrancaConectar = 8, // started by the connect, after the data tick
    ParoSempre = ParoDesconectar | ParoSalir | ParoPecha,
};

// How a window of one frame differs from one of the other.
struct OpcionsFiestra {
    const char *contexto = nullptr; // translation context of the window's own texts
    const char *caption = nullptr;  // source text of the caption, in that context
    QString seccion;                // section of the settings file
    int altoCliente = 742;          // the client area below the menu, 1024 wide
    int fontePx = 0;                // the program's font at this pixel size; 0: as it is
    bool fondo = true;              // the stretched background picture over the client area
    QString nomeFondo = QStringLiteral("Fondo");
    // The caption suffix names the emulator when the family is VisualPLC (plant windows), or
    // always the PLC's address (panels).
    bool sufixoNomeaVisualPLC = true;
    int intervaloDatos = 10;
    // The settings are written once more when the window is destroyed.
    bool gardaAoPechar = true;
    QString nomeMenu = QStringLiteral("MainMenu");
    QString nomeConectar = QStringLiteral("MnuConectar");
    QString nomeDesconectar = QStringLiteral("MnuDesconectar");
    QString nomeSalir = QStringLiteral("MnuSalir");
    QString nomeMaqueta = QStringLiteral("Panel_Maqueta");
    QString nomeConfiguracion = QStringLiteral("Panel_Configuracion");
    QRect geoMaqueta{15, 16, 664, 711};
    QRect geoConfiguracion{704, 248, 304, 479};
};

class FiestraConectada : public QDialog {
    Q_OBJECT
public:
    static constexpr int SC_CLOSE = 0xF060;

    FiestraConectada(QWidget *owner, ImaxeES &io, const OpcionsFiestra &opcions);
    // FormDestroy: the settings once more (where the window does so), with what was typed
    // into the spins; no handler of the window's controls or timers runs any more.
    ~FiestraConectada() override;

    const OpcionsFiestra &opcions() const { return op_; }
    ImaxeES &io() { return io_; }
    bool conectado() const { return conectado_; }

    QAction *MnuConectar = nullptr;
    QAction *MnuDesconectar = nullptr;
    QAction *MnuSalir = nullptr;
    TTimer *TimerDatos = nullptr;

    // The area behind the panels, below the menu, and the menu bar.
    QWidget *cliente() const { return cliente_; }
    QMenuBar *menu() const { return menu_; }
    TBGRAPanel *panelMaqueta() const { return maqueta_; }
    TBGRAPanel *panelConfiguracion() const { return configuracion_; }

    // A control of the window found by its object name (looked up once, then kept).
    template <typename T> T *control(const QString &name) const { return qobject_cast<T *>(busca(name)); }

    // The settings keys in reading and writing order, each with its control.
    struct Clave {
        QString clave;
        QPointer<QWidget> control;
    };
    QVector<Clave> claves() const;
    // Keys named in an order that no control answers, and controls whose key the order
    // leaves out: empty when the declaration is whole.
    QStringList clavesSenControl() const;

public Q_SLOTS:
    virtual void FormShow() {}
    void FormDestroy();
    void LeeIni();
    // Whether the file was written; a failure has been reported to the user.
    bool EscribeIni();
    void ActivaComponentes();
    void DesactivaComponentes();
    void PonCaption();
    void MnuConectarClick();
    void MnuDesconectarClick();
    void MnuSalirClick();
    // The system menu's commands: the close box (SC_CLOSE) stops what "&Salir" stops and
    // closes the window; other commands change nothing here.
    void WMSysCommand(int command = SC_CLOSE);
    virtual void TimerDatosTimer() {}

protected:
    // ---- hooks of the sequences, in the order they run
    // After the link test: the message of a refusal, or empty to go on.
    virtual QString rexeitamento() { return QString(); }
    // Counts, start addresses and the analog flag of the I/O image.
    virtual void EscribeImaxeConexion() {}
    // Where the exchange of `familia` would put this window's bytes and words once connected:
    // what EscribeImaxeConexion writes, looked at and put back, so a refusal changes nothing.
    Disposicion::Ocupacion ocupacionConexion(int familia);
    // The window's own connect steps: after the image's counts and addresses, before the
    // window's inputs are written.
    virtual void PasosConexion() {}
    // The window's inputs from its state as it stands, into the I/O image: nothing of the
    // plant moves. Before the exchange is switched on, so that its first exchange carries
    // this window's inputs and nothing the window used before left in the image.
    virtual void EscribeEntradasConexion() {}
    // The window's own disconnect steps: after the plant panel is disabled, before PonCaption.
    virtual void PasosDesconexion() {}
    // However the window closes, once its timers are stopped (a worker of its own, say).
    virtual void PasosPeche() {}
    // Extra controls locked on connect and unlocked on disconnect.
    virtual void BloqueaExtra(bool bloqueado) { Q_UNUSED(bloqueado); }
    // After LeeIni has set every control.
    virtual void trasLeeIni() {}
    // Stored values that a radio group cannot take (outside -1 .. its last item), each as
    // key and value, once the whole section is read; the groups are left as they were.
    virtual void valoresRexeitados(const QVector<QPair<QString, int>> &valores) { Q_UNUSED(valores); }
    // The frame's texts, and under them the window's, on every language change.
    virtual void retranslateMarco() {}

    // ---- declarations
    // A setting: its key and the control that holds it (a combo's item index, a spin edit's
    // value, a radio group's item index). Locked while connected unless `bloqueado` is false.
    void rexistraClave(const QString &clave, QWidget *control, bool bloqueado = true);
    // A configuration control without a key, locked while connected.
    void rexistraBloqueable(QWidget *control);
    // The order in which the keys are read and written, where it is not the order they were
    // declared in; every key must name a declared one (see clavesSenControl).
    void ponOrdeClaves(const QStringList &orde) { ordeClaves_ = orde; }
    // The panel the connect enables and the disconnect disables (the plant panel by default).
    void ponPanelConectado(QWidget *panel) { panelConectado_ = panel; }

    // ---- building blocks of the layout, one signature each
    TBGRAPanel *panel(QWidget *parent, const QString &nome, const QRect &geo);
    // A label with one of the window's texts (source text in its translation context, or in
    // `contexto`), translated again on each language change.
    QLabel *texto(QWidget *parent, const char *source, const QRect &geo, const char *nome = nullptr,
                  const char *contexto = nullptr);
    // A label with a text that is not translated (an address), sized to it.
    QLabel *etiqueta(QWidget *parent, const QString &nome, int left, int top, const QString &text = QString());
    // A picture of the resources stretched over its place; it takes no clicks.
    QWidget *imaxe(QWidget *parent, const QString &picture, const QRect &geo, const QString &nome = QString());
    // A spin edit that clamps a typed number to its range when the typing ends (qbox::SpinEdit).
    QSpinBox *spin(QWidget *parent, const char *nome, const QRect &geo, int min, int max);
    // A thin wire from (x1, y1) to (x2, y2), horizontal or vertical, 1 px wide.
    void cable(QWidget *parent, int x1, int y1, int x2, int y2, const QColor &colour);
    // A menu item between "&Desconectar" and "&Salir", with a text of the window's context.
    QAction *engadeMenu(const char *nome, const char *source);
    // A timer of the window, stopped as `paro` says. `tick` runs at each timeout; with
    // `atendePendentes` the pending messages are handled first (a motion tick that lets the
    // window repaint and take clicks between steps).
    TTimer *creaTimer(const char *nome, int intervalMs, unsigned paro, std::function<void()> tick = {},
                      bool atendePendentes = false);

    // One of the window's own texts, translated in its context.
    QString trFiestra(const char *source) const;
    // Every text of the window from the catalogs: at the end of a window's constructor and
    // on each language change.
    void retranslateUi();

    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

    ImaxeES &io_;

private:
    bool escribeIni(QWidget *parent);
    void paraTimers(Paro paro);
    void bloqueaConfiguracion(bool bloqueado);
    QWidget *busca(const QString &name) const;

    OpcionsFiestra op_;
    QMenuBar *menu_ = nullptr;
    QWidget *cliente_ = nullptr;
    TBGRAPanel *maqueta_ = nullptr;
    TBGRAPanel *configuracion_ = nullptr;
    QPointer<QWidget> panelConectado_;
    bool conectado_ = false;
    bool centrado_ = false;
    bool saindo_ = false; // "&Salir" has stopped the timers its way

    QVector<Clave> claves_;
    QStringList ordeClaves_;
    QVector<QPointer<QWidget>> bloqueables_;
    struct Texto {
        QPointer<QLabel> label;
        const char *contexto;
        const char *source;
    };
    QVector<Texto> textos_;
    struct Menu {
        QAction *accion;
        const char *source;
    };
    QVector<Menu> menus_;
    struct TimerFiestra {
        TTimer *timer;
        unsigned paro;
    };
    QVector<TimerFiestra> timers_;
    mutable QHash<QString, QPointer<QWidget>> controis_;
};
