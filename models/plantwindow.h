#pragma once
// The frame every plant window is built on, over the connected-window base: the operator
// panel, the configuration drawn from the signal tables, the bit-assignment checks, packing
// and unpacking of the PLC bytes through the family layouts, analog scaling, the push-button
// pulses, the latching mushroom, the selector and push buttons with release timers of their
// own that can latch.
//
// A plant window declares what is its own as data (a PlantDefinition) and overrides only
// the hooks where its rules differ.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "frames/fiestraconectada.h"
#include "widgets/imaxe.h"

class QComboBox;
class QSpinBox;
class QToolButton;
class TuESelector;

// Signals of a plant, indexed 1..n as the windows are described. An index out of range
// fails loudly in debug builds and never touches memory outside the set.
class Sinais {
public:
    explicit Sinais(int n = 0) : v_(size_t(std::max(n, 0)), 0) {}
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

// What a plant window declares about itself.
struct PlantDefinition {
    const char *contexto = nullptr; // translation context of the window's own texts (its class name)
    const char *caption = nullptr;  // source text of the caption
    QString seccion;                // section of the settings file
    int alturaCliente = 742;
    int fontePx = 13;
    bool fondo = true; // the stretched background picture over the client area

    // A signal: the caption beside its combo (Cmb_E<i> for a read signal, Cmb_S<i> for a
    // produced one), its settings key (the caption itself when none is given), and for a
    // read signal the output byte it is masked against: 0 the whole output word (items
    // 0..15 over both bytes), 1 or 2 that byte alone, its items counted from 8 (byte - 1).
    struct Sinal {
        const char *texto;
        const char *clave = nullptr;
        int byte = 0;
    };
    QVector<Sinal> lidas;
    QVector<Sinal> producidas;
    // The order keys are read and written in, where the window's own order is not the
    // derived one (read signals, produced signals, IB, QB, IW, IWL, IWH, QW, QWL, QWH, then
    // the window's own keys as it declares them). Checked: every key must resolve.
    QStringList ordeClaves;

    // Combo groups for the bit check (none given: all read signals, all produced signals)
    // and for the sixteen-item relabelling.
    enum class Tipo { lidas, producidas };
    struct Grupo {
        Tipo tipo;
        int primeiro;
        int ultimo;
    };
    QVector<Grupo> grupos;
    QVector<Grupo> remarcados;
    // Items of the combos in the layout: up to 8 read "0".."7"; more read "0.0".."0.7", "1.0"...
    int itemsLidas = 8;
    int itemsProducidas = 8;

    // Bytes the data tick reads (0, 1, 2) and writes (1, 2), and the counts written on connect.
    int bytesSaidas = 1;
    int bytesEntradas = 1;
    int NumSaidas = 1;
    int NumEntradas = 1;
    bool escribeDirSaidas = true;
    // Analog words: inputs sent to the PLC (0..3) and outputs read from it (0..1).
    int palabrasEntrada = 0;
    int palabrasSaida = 0;
    // The distance |IB - IW| >= 2 asked of the input byte and the analog input words: never,
    // with Omron only, with every family. Besides it, with every family but Omron, analog
    // words that would land on the input bytes in the PLC's memory are refused.
    enum class Solapamento { nunca, soOmron, sempre };
    Solapamento compruebaEntradas = Solapamento::nunca;

    int intervaloDatos = 10;
    // Ranges and first values of the address spins.
    struct Rango {
        int min, max, inicio;
    };
    Rango rangoIB{0, 1024, 0};
    Rango rangoQB{0, 1024, 0};
    Rango rangoIW{0, 1024, 0};
    Rango rangoQW{0, 1024, 0};
    // Captions of the address spins, in the window's context (null: the frame's own).
    const char *tituloQB = nullptr;
    const char *tituloIB = nullptr;
    const char *tituloIW = nullptr;
    const char *tituloQW = nullptr;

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

    // The key of a signal as stored.
    static QString claveDe(const Sinal &s) { return QLatin1String(s.clave ? s.clave : s.texto); }
};

// The module state of a plant window: it lives as long as the program, so it survives from
// one opening of the window to the next. Each window class owns one, sized from its
// definition, and hands it to the frame.
struct EstadoMaqueta {
    explicit EstadoMaqueta(const PlantDefinition &d)
        : SinalE(int(d.lidas.size())), SinalS(int(d.producidas.size()))
    {
    }
    Sinais SinalE;                // read signals: output byte or word masked with the bit's weight
    Sinais SinalS;                // produced signals: 0 or 1
    uint8_t ByteSaidas = 0;       // PLC output byte of the last data tick
    uint8_t ByteSaidas2 = 0;      // two-byte windows: the second output byte
    uint16_t PalabraSaidas = 0;   // two-byte windows: first output byte low, second high
    uint8_t ByteEntradas = 0;     // produced signals packed at the last data tick
    uint16_t PalabraEntradas = 0; // two-byte windows: first input byte low, second high
    bool SetaPulsada = false;     // latching mushroom held down
    // Back to the program's start (tests).
    void reinicia()
    {
        SinalE.fill(0);
        SinalS.fill(0);
        ByteSaidas = ByteSaidas2 = ByteEntradas = 0;
        PalabraSaidas = PalabraEntradas = 0;
        SetaPulsada = false;
    }
};

class PlantWindow : public FiestraConectada {
    Q_OBJECT
public:
    PlantWindow(QWidget *owner, ImaxeES &io, const PlantDefinition &def, EstadoMaqueta &estado);

    const PlantDefinition &definicion() const { return def_; }
    EstadoMaqueta &estado() { return estado_; }

    // Item index to bit weight: trunc(2^index) computed in floating point; -1 gives 0. A
    // negative power (an item of the other byte) truncates to 0 as well.
    static int32_t peso(int itemIndex);

    // Controls of the frame, also found by name.
    TBGRAPanel *Panel_Maqueta = nullptr;
    TBGRAPanel *Panel_Mando = nullptr;
    TBGRAPanel *Panel_Configuracion = nullptr;
    QSpinBox *SpinIB = nullptr;
    QSpinBox *SpinQB = nullptr;
    QSpinBox *SpinIW = nullptr, *SpinIWL = nullptr, *SpinIWH = nullptr;
    QSpinBox *SpinQW = nullptr, *SpinQWL = nullptr, *SpinQWH = nullptr;
    TTimer *TimerPulsadores = nullptr;
    TImage *Img_seta = nullptr;
    TuESelector *Selector = nullptr;

    // The signal combos, made by construeConfiguracion and looked up by number.
    QComboBox *Cmb_E(int i) const { return i >= 1 && i <= cmbE_.size() ? cmbE_[i - 1] : nullptr; }
    QComboBox *Cmb_S(int i) const { return i >= 1 && i <= cmbS_.size() ? cmbS_[i - 1] : nullptr; }

    // Push buttons with a release timer of their own (index from 0, in the order made).
    struct BotonPropio {
        QToolButton *boton = nullptr;
        TTimer *timer = nullptr;
        int sinal = 0;
        int grupo = 0;
        bool interruptor = false; // latching switch mode
        bool abaixo = false;      // held down in switch mode
        std::function<void(bool)> lampada;
    };
    const BotonPropio &botonPropio(int i) const { return propios_[size_t(i)]; }

public Q_SLOTS:
    void FormShow() override;
    bool CompruebaDigitales();
    bool CompruebaEntradas();
    // With the Codesys family: every byte and word addressed lies in the register images.
    bool CompruebaEnderezos();
    virtual void PonMarcaPLC();
    void TimerDatosTimer() override;
    virtual void TimerPulsadoresTimer();
    void Img_setaClick();
    void SelectorChange();
    // A button of its own clicked, and its check box switching the latching mode.
    void BotonPropioClick(int i);
    void BotonPropioInterruptor(int i, bool on);

protected:
    // Hooks. The data tick runs RegrasAntes, reads and unpacks, RegrasMaqueta, packs and
    // writes (the analog input words last), RegrasDespois.
    virtual void RegrasAntes() {}
    virtual void RegrasMaqueta() {}
    virtual void RegrasDespois() {}
    // The analog input words from the plant as it stands (windows with analog inputs): at
    // every data tick and on connect.
    virtual void EscribeAnaloxicas() {}
    // The plant's sensors worked out from its state as it stands (positions, levels,
    // barriers, switch kinds), with their lamps; nothing of the plant moves. A window's data
    // tick runs it where its rules put the sensors, and the connect runs it once before the
    // window's inputs are written, so the first frame carries the plant as it stands and not
    // what an earlier opening left in the signals. Windows whose sensors follow the plant as
    // it changes need none.
    virtual void ActualizaSensores() {}
    // Texts of the window beyond those the frame keeps.
    virtual void retranslatePlanta() {}

    QString rexeitamento() override;
    // A stored setting a radio group cannot take is an index error, told once per opening.
    void valoresRexeitados(const QVector<QPair<QString, int>> &valores) override;
    void EscribeImaxeConexion() override;
    // The sensors worked out, then the produced signals packed and written, and the analog
    // input words.
    void EscribeEntradasConexion() override;
    void retranslateMarco() override;

    // Steps of the data tick, for windows that order them their own way.
    void LeSaidas();
    void Desempaqueta();
    void Empaqueta();
    void EscribeEntradas();
    // The tick's last writing steps: Empaqueta, EscribeEntradas, then EscribeAnaloxicas.
    void escribeEntradasPlanta();
    // Analog word k (0-based): plant value in percent to the PLC, and from it.
    void ponEntradaAnaloxica(int k, double percent);
    double saidaAnaloxica(int k) const;
    // A push-button click: its signal to the pressed value and the shared release timer on.
    void Pulsa(int sinal);

    // ---- operator controls, made, named and connected by the frame
    // A momentary push button: a click gives `sinal` its pressed value (the other of `repouso`)
    // until the shared 500 ms release.
    QToolButton *pulsador(QWidget *parent, const char *nome, const QString &picture, const QRect &geo, int sinal,
                          int32_t repouso = 0);
    // The latching emergency mushroom Img_seta on the normally closed signal `sinal`.
    TImage *seta(QWidget *parent, const QRect &geo, int sinal);
    // The selector "Selector": with two signals, position I sets the first, position II the
    // second, 0 neither; with three, one signal per position.
    TuESelector *selector(QWidget *parent, const QRect &geo, const QVector<int> &sinais,
                          const QStringList &items = {QStringLiteral("I=20"), QStringLiteral("0=80"),
                                                      QStringLiteral("II=140")});
    // A push button with its own 500 ms release timer on `sinal`; in switch mode it latches,
    // and latched buttons of one group release each other. `lampada` shows its lamp.
    int botonPropio(QToolButton *boton, int sinal, const char *nomeTimer, int grupo,
                    std::function<void(bool)> lampada = {});

    // The configuration panel drawn from the signal tables: the output byte with its combos,
    // then the input byte with its, then the analog words; then the keys are declared.
    virtual void construeConfiguracion();
    // Where that panel's columns stand: the signal captions from `xRotulos`, the bit combos
    // (and their "Bits" heading) at colunaBits(), 8 px from the panel's right edge, so the
    // captions take all the room between.
    static constexpr int xRotulos = 120;
    int colunaBits() const;
    // The items of the combos of a group as the layout has them.
    static QStringList itemsDisposicion(int count);
    // A window that feeds another one (the graph window of the analog tank): the window of
    // that instance name that the same owner holds, or null.
    QWidget *fiestraIrma(const char *instancia) const;

    QString trPlanta(const char *source) const { return trFiestra(source); }

private:
    static OpcionsFiestra opcionsDe(const PlantDefinition &d);
    QVector<PlantDefinition::Grupo> gruposBits() const;
    QComboBox *comboDe(PlantDefinition::Tipo t, int i) const
    {
        return t == PlantDefinition::Tipo::lidas ? Cmb_E(i) : Cmb_S(i);
    }
    void soltaBoton(BotonPropio &b);
    void ponEnRepouso();

    PlantDefinition def_;
    EstadoMaqueta &estado_;
    QVector<QComboBox *> cmbE_, cmbS_;
    struct Momentaneo {
        int sinal;
        int32_t repouso;
    };
    QVector<Momentaneo> momentaneos_;
    int sinalSeta_ = 0;
    QVector<int> sinaisSelector_;
    std::vector<BotonPropio> propios_;
    bool rexeitadosAvisados_ = false;
};
