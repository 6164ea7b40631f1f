#include "trainerpanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "aparencia.h"
#include "disposicion.h"
#include "gauges.h"
#include "imaxees.h"
#include "knobs.h"
#include "leds.h"
#include "mensaxes.h"
#include "panels.h"
#include "picturelists.h"
#include "qtbehaviours.h"
#include "shapes.h"

namespace {
// Pictures of ListaPul.
constexpr int SwitchOpen = 0, PushRest = 1, SwitchClosed = 2, PushActuated = 3;

// A picture stretched over the widget; it takes no clicks.
QStringList tiposEntrada()
{
    return {TrainerPanel::tr("Int."), TrainerPanel::tr("P. NO"), TrainerPanel::tr("P. NC")};
}
} // namespace

OpcionsFiestra TrainerPanel::opcionsDe(const DatosPanel &d)
{
    OpcionsFiestra o;
    o.contexto = "TrainerPanel";
    o.caption = d.caption ? d.caption : QT_TRANSLATE_NOOP("TrainerPanel", "Simulador");
    o.seccion = d.seccion;
    o.altoCliente = d.alto - 20;
    o.nomeFondo = QStringLiteral("Image2");
    // The panels name the PLC's address even for the emulator.
    o.sufixoNomeaVisualPLC = false;
    o.intervaloDatos = TrainerPanel::IntervaloDatos;
    o.gardaAoPechar = d.gardaAoPechar;
    o.nomeMenu = QStringLiteral("MnuPrincipal");
    o.nomeConectar = d.prefixoMenu + QLatin1String("Conectar");
    o.nomeDesconectar = d.prefixoMenu + QLatin1String("Desconectar");
    o.nomeSalir = d.prefixoMenu + QLatin1String("Salir");
    o.nomeMaqueta = QStringLiteral("PanelMaqueta");
    o.nomeConfiguracion = QStringLiteral("PanelConfiguracion");
    o.geoMaqueta = d.maqueta;
    o.geoConfiguracion = d.configuracion;
    return o;
}

TrainerPanel::TrainerPanel(QWidget *owner, ImaxeES &io, EstadoPanel &estado, const DatosPanel &datos)
    : FiestraConectada(owner, io, opcionsDe(datos)), estado_(estado), datos_(datos),
      listaPul_(qbox::pictures::listaPul())
{
    if (datos_.saidasDesempaquetadas <= 0)
        datos_.saidasDesempaquetadas = datos_.saidas;
    if (datos_.grupos.isEmpty())
        for (int left = datos_.entradas; left > 0; left -= 8)
            datos_.grupos << std::min(left, 8);
    datos_.entradas = std::clamp(datos_.entradas, 0, EstadoPanel::MaxEntradas);
    datos_.saidas = std::clamp(datos_.saidas, 0, EstadoPanel::MaxSaidas);
    datos_.saidasDesempaquetadas = std::clamp(datos_.saidasDesempaquetadas, datos_.saidas, EstadoPanel::MaxSaidas);

    MnuPrincipal = menu();
    PanelMaqueta = panelMaqueta();
    PanelConfiguracion = panelConfiguracion();

    for (int k = 1; k <= datos_.entradas; ++k) {
        auto *image = new TImage(PanelMaqueta);
        image->setCursor(Qt::PointingHandCursor);
        image->setObjectName(QStringLiteral("ImagePul%1").arg(k));
        image->setList(&listaPul_);
        image->resize(listaPul_.size());
        image->setPicture(SwitchOpen);
        connect(image, &TImage::clicked, this, [this, k] { ImagePulClick(k); });
        imagePul_ << image;

        auto *combo = new QComboBox(PanelConfiguracion);
        combo->setObjectName(QStringLiteral("Cmb_%1").arg(k));
        combo->addItems(tiposEntrada());
        combo->setMaxVisibleItems(3);
        combo->setCurrentIndex(-1);
        combo->resize(120, 24);
        // The user's choice only: setting the index from code runs nothing.
        connect(combo, &QComboBox::activated, this, [this, k] { CmbChange(k); });
        cmb_ << combo;
        rexistraClave(QStringLiteral("I%1").arg(k - 1 + datos_.primeiraClave), combo);
    }
    Cmb_Todos = new TECComboBtn(PanelConfiguracion);
    Cmb_Todos->setObjectName(QStringLiteral("Cmb_Todos"));
    Cmb_Todos->addItems(tiposEntrada());
    Cmb_Todos->setItemIndex(-1);
    BtnTodos = new QPushButton(PanelConfiguracion);
    BtnTodos->setObjectName(QStringLiteral("BtnTodos"));
    // Not the dialog's default button: Enter in a spin edit or a combo must not apply Cmb_Todos.
    BtnTodos->setAutoDefault(false);
    connect(BtnTodos, &QPushButton::clicked, this, &TrainerPanel::BtnTodosClick);
    rexistraBloqueable(Cmb_Todos);
    rexistraBloqueable(BtnTodos);

    for (int j = 0; j < datos_.saidas; ++j) {
        auto *lamp = new TAdvLed(PanelMaqueta);
        lamp->setObjectName(datos_.prefixoLampada + QString::number(j + datos_.primeiroIndicador));
        lamp->setKind(TAdvLed::lkRedLight);
        lamp->setState(TAdvLed::lsDisabled);
        lamp->resize(25, 25);
        salidas_ << lamp;
    }
    for (const QString &name : datos_.voltimetros) {
        auto *gauge = new TplA3nalogGauge(PanelMaqueta);
        gauge->setObjectName(name);
        gauge->setScale(10);
        gauge->setIndRange(5, 8);
        gauge->resize(217, 154);
        indicadores_ << gauge;
    }
    Anal1 = new TuEKnob(PanelMaqueta);
    Anal2 = new TuEKnob(PanelMaqueta);
    Anal1->setObjectName(QStringLiteral("Anal1"));
    Anal2->setObjectName(QStringLiteral("Anal2"));
    for (TuEKnob *knob : {Anal1, Anal2}) {
        knob->setRange(0, 10);
        knob->setPosition(0);
        knob->resize(120, 112);
    }

    for (const QString &name : datos_.spins) {
        // The H spins of a free range start at 1 and never go below it.
        const bool high = name.endsWith(QLatin1String("WH"));
        QSpinBox *s = spin(PanelConfiguracion, name.toLatin1().constData(), QRect(0, 0, 71, 23), high ? 1 : 0, 65535);
        s->setValue(high ? 1 : 0);
        spins_ << s;
        rexistraClave(name.mid(4), s);
        QSpinBox **slot = name == QLatin1String("SpinIB")    ? &SpinIB
                          : name == QLatin1String("SpinQB")  ? &SpinQB
                          : name == QLatin1String("SpinIW")  ? &SpinIW
                          : name == QLatin1String("SpinQW")  ? &SpinQW
                          : name == QLatin1String("SpinIWL") ? &SpinIWL
                          : name == QLatin1String("SpinIWH") ? &SpinIWH
                          : name == QLatin1String("SpinQWL") ? &SpinQWL
                          : name == QLatin1String("SpinQWH") ? &SpinQWH
                                                             : nullptr;
        if (slot)
            *slot = s;
    }

    Pulsadores = creaTimer("Pulsadores", IntervaloPulsadores, 0, [this] { PulsadoresTimer(); });

    retranslateUi();
}

// ---------------------------------------------------------------- controls

void TrainerPanel::colocaEntrada(int k, int left, int top, int captionTop, const QString &caption, int width)
{
    ImagePul(k)->move(left, top);
    QLabel *l = etiqueta(PanelMaqueta, QString(), left - (width - ImagePul(k)->width()) / 2, captionTop, caption);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignHCenter);
}

TImage *TrainerPanel::ImagePul(int k) const { return k >= 1 && k <= imagePul_.size() ? imagePul_[k - 1] : nullptr; }
QComboBox *TrainerPanel::Cmb(int k) const { return k >= 1 && k <= cmb_.size() ? cmb_[k - 1] : nullptr; }
TAdvLed *TrainerPanel::SalidaQ0(int j) const { return j >= 0 && j < salidas_.size() ? salidas_[j] : nullptr; }
TplA3nalogGauge *TrainerPanel::Indicador(int i) const
{
    return i >= 0 && i < indicadores_.size() ? indicadores_[i] : nullptr;
}
QSpinBox *TrainerPanel::spinNomeado(const QString &name) const
{
    for (QSpinBox *s : spins_)
        if (s->objectName() == name)
            return s;
    return nullptr;
}

// ---------------------------------------------------------------- texts

void TrainerPanel::retranslateMarco()
{
    const QStringList kinds = tiposEntrada();
    for (QComboBox *combo : std::as_const(cmb_))
        for (int i = 0; i < kinds.size(); ++i)
            combo->setItemText(i, kinds[i]);
    for (int i = 0; i < kinds.size(); ++i)
        Cmb_Todos->setItemText(i, kinds[i]);
    for (TplA3nalogGauge *g : std::as_const(indicadores_))
        g->setCaption(tr("Voltios"));
    retranslateFamilia();
}

// ---------------------------------------------------------------- opening

void TrainerPanel::FormShow()
{
    LeeIni();
    // Opening puts every input at rest: a switch left closed is open again, and so is its
    // toggle flag, so that the first click closes it.
    for (int k = 1; k <= datos_.entradas; ++k)
        estado_.Pulsado[k - 1 + datos_.primeiraPosicion] = false;
    PonPulsadores();
    ajustaLabels();
}

// ---------------------------------------------------------------- settings

void TrainerPanel::trasLeeIni()
{
    // A stored kind the combo does not accept leaves the combo, and so the input, as it was.
    for (int k = 1; k <= datos_.entradas; ++k)
        estado_.TipoEntrada[k] = cmb_[k - 1]->currentIndex();
}

// ---------------------------------------------------------------- inputs

void TrainerPanel::ponEstado(int k, int picture, int state)
{
    if (picture >= 0)
        imagePul_[k - 1]->setPicture(picture);
    if (state >= 0) {
        estado_.EstadoEntrada[k] = state;
        ponIndicador(k, state != 0);
    }
}

void TrainerPanel::ponIndicador(int k, bool on)
{
    if (auto *led = control<TindLed>(datos_.prefixoIndicador + QString::number(k - 1 + datos_.primeiroIndicador)))
        led->setLedValue(on);
}

void TrainerPanel::ImagePulClick(int k)
{
    if (k < 1 || k > datos_.entradas)
        return;
    const int pos = k - 1 + datos_.primeiraPosicion;
    estado_.Pulsado[pos] = !estado_.Pulsado[pos];
    Pulsa(imagePul_[k - 1], pos, estado_.TipoEntrada[k]);
}

void TrainerPanel::Pulsa(TImage *image, int pos, int kind)
{
    // The picture is the one of the input at pos; a position outside the panel, or another
    // picture, does nothing.
    const int k = pos + 1 - datos_.primeiraPosicion;
    if (k < 1 || k > datos_.entradas || image != imagePul_[k - 1])
        return;
    switch (kind) {
    case 0:
        if (estado_.Pulsado[pos])
            ponEstado(k, SwitchClosed, 1);
        else
            ponEstado(k, SwitchOpen, 0);
        break;
    case 1:
        ponEstado(k, PushActuated, 1);
        Pulsadores->setEnabled(true);
        break;
    case 2:
        ponEstado(k, PushRest, 0);
        Pulsadores->setEnabled(true);
        break;
    default: // no kind, or one the combo does not have
        break;
    }
}

void TrainerPanel::PulsadoresTimer()
{
    for (int k = 1; k <= datos_.entradas; ++k) {
        if (estado_.TipoEntrada[k] == 1)
            ponEstado(k, PushRest, 0);
        else if (estado_.TipoEntrada[k] == 2)
            ponEstado(k, PushActuated, 1);
    }
    Pulsadores->setEnabled(false);
}

void TrainerPanel::PonPulsadores()
{
    static const int rest[3] = {SwitchOpen, PushRest, PushActuated};
    for (int k = 1; k <= datos_.entradas; ++k) {
        const int kind = estado_.TipoEntrada[k];
        if (kind >= 0 && kind <= 2)
            ponEstado(k, rest[kind], -1);
    }
    for (int k = 1; k <= datos_.entradas; ++k) {
        const int kind = estado_.TipoEntrada[k];
        if (kind == 0 || kind == 1)
            ponEstado(k, -1, 0);
        else if (kind == 2)
            ponEstado(k, -1, 1);
    }
}

void TrainerPanel::CmbChange(int k)
{
    if (k < 1 || k > datos_.entradas)
        return;
    estado_.TipoEntrada[k] = cmb_[k - 1]->currentIndex();
    PonPulsadores();
}

void TrainerPanel::BtnTodosClick()
{
    const int kind = Cmb_Todos->itemIndex();
    if (kind < 0)
        return;
    for (int k = 1; k <= datos_.entradas; ++k) {
        qbox::setComboIndex(*cmb_[k - 1], kind);
        estado_.TipoEntrada[k] = kind;
    }
    PonPulsadores();
}

// ---------------------------------------------------------------- connecting

void TrainerPanel::EscribeImaxeConexion()
{
    const auto valor = [](QSpinBox *s) { return s ? s->value() : 0; };
    io_.NumEntradas = 2;
    io_.NumSaidas = 2;
    io_.NumEntradasAna = 4;
    io_.DirEntradas = valor(SpinIB);
    io_.DirEntradasAna = valor(SpinIW);
    io_.DirSaidas = valor(SpinQB);
    io_.DirSaidasAna = valor(SpinQW);
    io_.UsaAnaloxicas = true;
}

QString TrainerPanel::mensaxeAsignacion(Disposicion::Perda perda) const
{
    Q_UNUSED(perda);
    return Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire());
}

QString TrainerPanel::rexeitamento()
{
    const QString motivo = erroEnderezos();
    if (!motivo.isEmpty())
        return motivo;
    const Disposicion::Perda perda = Disposicion::perda(ocupacionConexion(datos_.familia));
    return perda == Disposicion::Perda::ningunha ? QString() : mensaxeAsignacion(perda);
}

// ---------------------------------------------------------------- data tick

double TrainerPanel::voltiosFixos(int w, int fondo) { return fondo ? double(int64_t(w) * 10) / double(fondo) : 0.0; }

int64_t TrainerPanel::brutoFixo(double p, int fondo) { return int64_t(std::trunc(double(fondo) * p / 10.0)); }

double TrainerPanel::voltiosLH(int w, int l, int h)
{
    // H = L has no scale: the voltmeter shows 0 V.
    if (h == l)
        return 0.0;
    return double((int64_t(w) - l) * 10) / double(int64_t(h) - l);
}

int64_t TrainerPanel::brutoLH(double p, int l, int h)
{
    const double span = double(int64_t(h) - l) * p / 10.0;
    return int64_t(std::trunc(span + double(l)));
}

int TrainerPanel::bytesEntrada() const { return int(std::min<qsizetype>(datos_.grupos.size(), 8)); }

void TrainerPanel::leSaidas(std::span<uint8_t> saidas, std::span<uint16_t> palabras)
{
    for (size_t b = 0; b < saidas.size(); ++b)
        saidas[b] = Disposicion::leByteSaida(io_, drvNone, 0, int(b));
    for (size_t i = 0; i < palabras.size(); ++i)
        palabras[i] = Disposicion::lePalabraSaida(io_, drvNone, 0, int(i));
}

void TrainerPanel::escribeEntradas(std::span<const uint8_t> entradas, std::span<const uint16_t> analoxicas)
{
    for (size_t b = 0; b < entradas.size(); ++b)
        Disposicion::escribeByteEntrada(io_, drvNone, 0, int(b), entradas[b]);
    for (size_t i = 0; i < analoxicas.size(); ++i)
        Disposicion::escribePalabraEntrada(io_, drvNone, 0, int(i), analoxicas[i]);
}

void TrainerPanel::ponSaida(int j, bool on)
{
    if (auto *led = control<TindLed>(datos_.prefixoLed + QString::number(j + datos_.primeiroIndicador)))
        led->setLedValue(on);
    salidas_[j]->setState(on ? TAdvLed::lsOn : TAdvLed::lsOff);
}

void TrainerPanel::TimerDatosTimer()
{
    // 1. Outputs and analog words from the I/O image.
    const int outBits = datos_.saidasDesempaquetadas;
    const int outBytes = (outBits + 7) / 8;
    std::array<uint8_t, EstadoPanel::MaxSaidas / 8> saidas{};
    std::array<uint16_t, 2> palabras{};
    const int numPalabras = int(std::min<qsizetype>(indicadores_.size(), 2));
    leSaidas(std::span(saidas).first(size_t(outBytes)), std::span(palabras).first(size_t(numPalabras)));

    // 2, 3. Unpack and show the outputs.
    const int base = datos_.primeiraPosicion;
    for (int j = 0; j < outBits; ++j)
        estado_.SalidaPLC[j + base] = int32_t(std::trunc(std::pow(2.0, j % 8))) & saidas[j / 8];
    for (int j = 0; j < datos_.saidas; ++j)
        ponSaida(j, estado_.SalidaPLC[j + base] != 0);

    // 4. Voltmeters.
    for (int i = 0; i < numPalabras; ++i) {
        double volts;
        if (datos_.fondoEscala > 0) {
            volts = voltiosFixos(palabras[i], datos_.fondoEscala);
        } else {
            volts = voltiosLH(palabras[i], SpinQWL ? SpinQWL->value() : 0, SpinQWH ? SpinQWH->value() : 1);
            volts = std::max(volts, 0.0);
        }
        indicadores_[i]->setPosition(double(float(volts)));
    }

    escribeEntradasPanel();
}

void TrainerPanel::escribeEntradasPanel()
{
    // 5. Inputs into their bytes, group by group.
    std::array<uint8_t, 8> entradas{};
    const int inBytes = bytesEntrada();
    int k = 1;
    for (int b = 0; b < inBytes; ++b) {
        int sum = 0;
        for (int bit = 0; bit < datos_.grupos[b] && bit < 8; ++bit, ++k)
            if (k <= EstadoPanel::MaxEntradas)
                sum += int(std::trunc(std::pow(2.0, bit) * estado_.EstadoEntrada[k]));
        entradas[b] = uint8_t(sum & 0xff);
    }

    // 6. Knobs to raw values: high byte v div 256, low byte v mod 256.
    std::array<uint16_t, 2> analoxicas{};
    TuEKnob *knobs[2] = {Anal1, Anal2};
    for (int i = 0; i < 2; ++i) {
        const double p = knobs[i]->position();
        const int64_t v = datos_.fondoEscala > 0
                              ? brutoFixo(p, datos_.fondoEscala)
                              : brutoLH(p, SpinIWL ? SpinIWL->value() : 0, SpinIWH ? SpinIWH->value() : 1);
        analoxicas[size_t(i)] = uint16_t(((v / 256) & 0xff) << 8 | ((v % 256) & 0xff));
    }

    // 7. Into the I/O image.
    escribeEntradas(std::span(entradas).first(size_t(inBytes)), analoxicas);
}
