#pragma once
// The frame every plant window is built on: the three panels, the menu, the settings, the
// bit-assignment checks, the connect, disconnect and leave sequences, the caption suffix,
// packing and unpacking of the PLC bytes, the Codesys register addressing, analog scaling,
// the push-button pulses, the latching mushroom and the three-position selector.
//
// A plant window declares what is its own as data (a PlantDefinition and its module state)
// and overrides only the hooks where its rules differ.
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "widgets/imaxe.h"
#include "widgets/ttimer.h"

class QAction;
class QComboBox;
class QMenuBar;
class QSpinBox;
class QWidget;
class TBGRAPanel;
struct ImaxeES;

// Signals of a plant, indexed 1..n as the windows are described. An index out of range
// fails loudly in debug builds and never touches memory outside the set.
class Sinais {
public:
    explicit Sinais(int n = 0) : v_(size_t(n), 0) {}
    int count() const { return int(v_.size()); }
    int32_t &operator[](int i)
    {
        Q_ASSERT_X(i >= 1 && i <= count(), "Sinais", "index out of range");
        if (i < 1 || i > count())
            return scratch_ = 0;
        return v_[size_t(i - 1)];
    }
    int32_t operator[](int i) const { return i >= 1 && i <= count() ? v_[size_t(i - 1)] : 0; }
    void fill(int32_t v) { std::fill(v_.begin(), v_.end(), v); }

private:
    std::vector<int32_t> v_;
    int32_t scratch_ = 0;
};

// The module state of a plant window: it lives as long as the program, so it survives from
// one opening of the window to the next. Each window class owns one and hands it to the frame.
struct EstadoMaqueta {
    EstadoMaqueta(int lidas, int producidas) : SinalE(lidas), SinalS(producidas) {}
    Sinais SinalE;             // read signals: output word masked with the bit's weight
    Sinais SinalS;             // produced signals: 0 or 1
    uint8_t ByteSaidas = 0;    // PLC output byte of the last data tick
    uint16_t PalabraSaidas = 0; // two-byte windows: first output byte low, second high
    uint8_t ByteEntradas = 0;  // produced signals packed at the last data tick
    uint16_t PalabraEntradas = 0; // two-byte windows: first input byte low, second high
    bool SetaPulsada = false;  // latching mushroom held down
    // Back to the program's start (tests).
    void reinicia()
    {
        SinalE.fill(0);
        SinalS.fill(0);
        ByteSaidas = ByteEntradas = 0;
        PalabraSaidas = PalabraEntradas = 0;
        SetaPulsada = false;
    }
};

// What a plant window declares about itself.
struct PlantDefinition {
    const char *contexto = nullptr; // translation context of the window's own texts (its class name)
    const char *caption = nullptr;  // source text of the caption
    QString seccion;                // section of the settings file
    int alturaCliente = 742;
    int fontePx = 13;
    bool fondo = true; // the stretched background picture over the client area

    // Signals: key-less captions of the combos Cmb_E1..n (read) and Cmb_S1..m (produced).
    struct Sinal {
        const char *texto;
    };
    QVector<Sinal> lidas;
    QVector<Sinal> producidas;

    // Settings keys in reading and writing order, each with the object name of its control
    // (a combo, a spin edit or a radio group).
    struct Clave {
        const char *clave;
        const char *control;
    };
    QVector<Clave> claves;

    // Combo groups by prefix ("Cmb_E" / "Cmb_S") and number range, for the bit check and
    // for the sixteen-item relabelling.
    struct Grupo {
        const char *prefixo;
        int primeiro;
        int ultimo;
    };
    QVector<Grupo> grupos;
    QVector<Grupo> remarcados;

    // Bytes the data tick reads (0, 1, 2) and writes (1, 2), and the counts written on connect.
    int bytesSaidas = 1;
    int bytesEntradas = 1;
    int NumSaidas = 1;
    int NumEntradas = 1;
    bool escribeDirSaidas = true;
    // Analog words: inputs sent to the PLC (0..3) and outputs read from it (0..1).
    int palabrasEntrada = 0;
    int palabrasSaida = 0;
    enum class Solapamento { nunca, soOmron, sempre };
    Solapamento compruebaEntradas = Solapamento::nunca;

    int intervaloDatos = 10;
    int maxByte = 1024; // maximum of SpinIB and SpinQB

    // Momentary push buttons: the produced signal and its value at rest (pressed is the other).
    struct Momentaneo {
        int sinal;
        int32_t repouso;
    };
    QVector<Momentaneo> momentaneos;
    // Latching mushroom: the produced signal it opens (0: none). Selector: its two signals.
    int sinalSeta = 0;
    int sinalSelector1 = 0;
    int sinalSelector2 = 0;

    // Object names of the panels and the menu items where a window spells them its own way.
    const char *nomePanelMaqueta = "Panel_Maqueta";
    const char *nomePanelMando = "Panel_Mando";
    const char *nomePanelConfiguracion = "Panel_Configuracion";
    const char *nomeMenu = "MainMenu";
    const char *nomeConectar = "MnuConectar";
    const char *nomeDesconectar = "MnuDesconectar";
    const char *nomeSalir = "MnuSalir";
    const char *nomeTimerPulsadores = "TimerPulsadores";
    QRect geoMaqueta{15, 16, 664, 711};
    QRect geoMando{703, 16, 304, 224};
    QRect geoConfiguracion{704, 248, 304, 479};
};

// Where the timers a window names are stopped besides the data tick.
enum Paro : unsigned {
    ParoDesconectar = 1, // "&Desconectar"
    ParoSalir = 2,       // "&Salir"
    ParoPecha = 4,       // the close box
    ArrancaConectar = 8, // started by the connect, after the data tick
    ParoSempre = ParoDesconectar | ParoSalir | ParoPecha,
};

class PlantWindow : public QDialog {
    Q_OBJECT
public:
    PlantWindow(QWidget *owner, ImaxeES &io, const PlantDefinition &def, EstadoMaqueta &estado);
    // FormDestroy: the settings are stored once more.
    ~PlantWindow() override;

    const PlantDefinition &definicion() const { return def_; }
    EstadoMaqueta &estado() { return estado_; }
    bool conectado() const { return conectado_; }

    // Item index to bit weight: trunc(2^index) computed in floating point; -1 gives 0.
    static int32_t peso(int itemIndex);
    // PLC byte n in a Codesys register image: image byte n xor 1.
    static int enderezoCodesys(int plcByte) { return plcByte ^ 1; }

    // Controls of the frame, also found by name.
    TBGRAPanel *Panel_Maqueta = nullptr;
    TBGRAPanel *Panel_Mando = nullptr;
    TBGRAPanel *Panel_Configuracion = nullptr;
    QSpinBox *SpinIB = nullptr;
    QSpinBox *SpinQB = nullptr;
    QSpinBox *SpinIW = nullptr, *SpinIWL = nullptr, *SpinIWH = nullptr;
    QSpinBox *SpinQW = nullptr, *SpinQWL = nullptr, *SpinQWH = nullptr;
    QAction *MnuConectar = nullptr;
    QAction *MnuDesconectar = nullptr;
    QAction *MnuSalir = nullptr;
    TTimer *TimerDatos = nullptr;
    TTimer *TimerPulsadores = nullptr;

    QComboBox *combo(const char *prefixo, int i) const;
    // The signal combos, looked up by name once (the data tick reads them every 10 ms).
    QComboBox *Cmb_E(int i) const { return comboSinal(cmbE_, "Cmb_E", i); }
    QComboBox *Cmb_S(int i) const { return comboSinal(cmbS_, "Cmb_S", i); }

public Q_SLOTS:
    virtual void FormShow();
    void LeeIni();
    // Whether the file was written; a failure has been reported to the user.
    bool EscribeIni();
    bool CompruebaDigitales();
    bool CompruebaEntradas();
    // With the Codesys family: every byte and word addressed lies in the register images.
    bool CompruebaEnderezos();
    virtual void PonMarcaPLC();
    void ActivaComponentes();
    void DesactivaComponentes();
    void PonCaption();
    // The sequences. A window with steps of its own overrides one and calls the frame's.
    virtual void MnuConectarClick();
    virtual void MnuDesconectarClick();
    virtual void MnuSalirClick();
    // The close box: the plant timers it names and the exchange stop before the window closes.
    virtual void WMSysCommand();
    virtual void TimerDatosTimer();
    virtual void TimerPulsadoresTimer();
    void Img_setaClick();
    void SelectorChange();

protected:
    // Hooks. The data tick runs RegrasAntes, reads and unpacks, RegrasMaqueta, packs and
    // writes, RegrasDespois.
    virtual void RegrasAntes() {}
    virtual void RegrasMaqueta() {}
    virtual void RegrasDespois() {}
    // Extra controls locked on connect and unlocked on disconnect.
    virtual void BloqueaExtra(bool bloqueado) { Q_UNUSED(bloqueado); }
    // Counts and addresses into the I/O image (connect step 5).
    virtual void EscribeImaxeConexion();
    // The window's own connect steps, before the data tick starts.
    virtual void PasosConexion() {}
    // Texts of the window beyond those the frame keeps.
    virtual void retranslatePlanta() {}

    // Steps of the data tick, for windows that order them their own way.
    void LeSaidas();
    void Desempaqueta();
    void Empaqueta();
    void EscribeEntradas();
    // Analog word k (0-based): plant value in percent to the PLC, and from it.
    void ponEntradaAnaloxica(int k, double percent);
    double saidaAnaloxica(int k) const;
    // A push-button click: its signal to the pressed value and the shared release timer on.
    void Pulsa(int sinal);

    // Building blocks of the layout.
    QWidget *cliente() const { return cliente_; }
    // The menu bar, for a window with an item of its own.
    QMenuBar *menu() const { return menu_; }
    TTimer *creaTimer(const char *nome, int intervalMs, unsigned paro);
    QLabel *texto(QWidget *parent, const char *source, const QRect &geo, const char *nome = nullptr);
    QWidget *imaxe(QWidget *parent, const QString &picture, const QRect &geo, const char *nome = nullptr);
    QSpinBox *spin(QWidget *parent, const char *nome, const QRect &geo, int min, int max);
    // The configuration panel drawn from the signal tables: the output byte with its combos,
    // then the input byte with its, then the analog words.
    virtual void construeConfiguracion();
    // One of the window's own texts, translated in its context.
    QString trPlanta(const char *source) const;

    ImaxeES &io_;

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    // Every text of the window from the catalogs: at the end of a window's constructor and
    // on each language change.
    void retranslateUi();

private:
    bool escribeIni(QWidget *parent);
    void paraTimers(Paro paro);
    void mostraPar(const QString &a, const QString &b);
    uint8_t leByteSaida(int k) const;
    void escribeByteEntrada(int k, uint8_t v);
    QWidget *control(const char *nome) const;
    void bloqueaConfiguracion(bool bloqueado);
    QComboBox *comboSinal(QVector<QPointer<QComboBox>> &cache, const char *prefixo, int i) const;

    PlantDefinition def_;
    EstadoMaqueta &estado_;
    QMenuBar *menu_ = nullptr;
    QWidget *cliente_ = nullptr;
    bool conectado_ = false;
    bool centrado_ = false;
    struct Plantexto {
        QLabel *label;
        const char *source;
        bool frame;
    };
    QVector<Plantexto> textos_;
    struct TimerPlanta {
        TTimer *timer;
        unsigned paro;
    };
    QVector<TimerPlanta> timers_;
    mutable QVector<QPointer<QComboBox>> cmbE_, cmbS_;
};
