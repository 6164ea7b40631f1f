#include "trainerpanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "aparencia.h"
#include "exchangetimer.h"
#include "ficheiroini.h"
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

TrainerPanel::TrainerPanel(QWidget *owner, ImaxeES &io, EstadoPanel &estado, const DatosPanel &datos)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      io_(io), estado_(estado), datos_(datos), listaPul_(qbox::pictures::listaPul())
{
    if (datos_.saidasDesempaquetadas <= 0)
        datos_.saidasDesempaquetadas = datos_.saidas;
    if (datos_.grupos.isEmpty())
        for (int left = datos_.entradas; left > 0; left -= 8)
            datos_.grupos << std::min(left, 8);
    datos_.entradas = std::clamp(datos_.entradas, 0, EstadoPanel::MaxEntradas);
    datos_.saidas = std::clamp(datos_.saidas, 0, EstadoPanel::MaxSaidas);
    datos_.saidasDesempaquetadas = std::clamp(datos_.saidasDesempaquetadas, datos_.saidas, EstadoPanel::MaxSaidas);

    setFont(fonteDoPrograma());

    MnuPrincipal = new QMenuBar(this);
    MnuPrincipal->setObjectName(QStringLiteral("MnuPrincipal"));
    MnuPrincipal->setNativeMenuBar(false);
    const auto accion = [this](const char *name) {
        auto *a = new QAction(this);
        a->setObjectName(datos_.prefixoMenu + QLatin1String(name));
        MnuPrincipal->addAction(a);
        return a;
    };
    MnuConectar = accion("Conectar");
    MnuDesconectar = accion("Desconectar");
    MnuSalir = accion("Salir");
    MnuDesconectar->setEnabled(false);
    connect(MnuConectar, &QAction::triggered, this, &TrainerPanel::MnuConectarClick);
    connect(MnuDesconectar, &QAction::triggered, this, &TrainerPanel::MnuDesconectarClick);
    connect(MnuSalir, &QAction::triggered, this, &TrainerPanel::MnuSalirClick);

    const int clientHeight = datos_.alto - 20;
    cliente_ = new QWidget(this);
    cliente_->setObjectName(QStringLiteral("Cliente"));
    cliente_->setGeometry(0, 0, 1024, clientHeight);
    imaxe(cliente_, QStringLiteral("Image2"), QStringLiteral(":/pictures/common/fondo.svg"), QRect(0, 0, 1024, clientHeight));

    PanelMaqueta = new TBGRAPanel(cliente_);
    PanelMaqueta->setObjectName(QStringLiteral("PanelMaqueta"));
    PanelMaqueta->setGeometry(datos_.maqueta);
    PanelMaqueta->setEnabled(false);
    PanelConfiguracion = new TBGRAPanel(cliente_);
    PanelConfiguracion->setObjectName(QStringLiteral("PanelConfiguracion"));
    PanelConfiguracion->setGeometry(datos_.configuracion);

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
        auto *s = new QSpinBox(PanelConfiguracion);
        s->setObjectName(name);
        // The H spins of a free range start at 1 and never go below it.
        const bool high = name.endsWith(QLatin1String("WH"));
        s->setRange(high ? 1 : 0, 65535);
        s->setValue(high ? 1 : 0);
        s->resize(71, 23);
        spins_ << s;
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

    Pulsadores = new TTimer(QStringLiteral("Pulsadores"), IntervaloPulsadores, this);
    connect(Pulsadores, &TTimer::timeout, this, &TrainerPanel::PulsadoresTimer);
    TimerDatos = new TTimer(QStringLiteral("TimerDatos"), IntervaloDatos, this);
    connect(TimerDatos, &TTimer::timeout, this, &TrainerPanel::TimerDatosTimer);

    retranslateUi();
    // The client area keeps the designed size below the menu, whatever the menu's height.
    const int menu = MnuPrincipal->sizeHint().height();
    MnuPrincipal->setGeometry(0, 0, 1024, menu);
    cliente_->move(0, menu);
    setFixedSize(1024, clientHeight + menu);
}

TrainerPanel::~TrainerPanel() { FormDestroy(); }

// ---------------------------------------------------------------- controls

TImage *TrainerPanel::ImagePul(int k) const { return k >= 1 && k <= imagePul_.size() ? imagePul_[k - 1] : nullptr; }
QComboBox *TrainerPanel::Cmb(int k) const { return k >= 1 && k <= cmb_.size() ? cmb_[k - 1] : nullptr; }
TAdvLed *TrainerPanel::SalidaQ0(int j) const { return j >= 0 && j < salidas_.size() ? salidas_[j] : nullptr; }
TplA3nalogGauge *TrainerPanel::Indicador(int i) const
{
    return i >= 0 && i < indicadores_.size() ? indicadores_[i] : nullptr;
}
QSpinBox *TrainerPanel::spin(const QString &name) const
{
    for (QSpinBox *s : spins_)
        if (s->objectName() == name)
            return s;
    return nullptr;
}

QWidget *TrainerPanel::busca(const QString &name) const
{
    auto it = controis_.constFind(name);
    if (it != controis_.constEnd() && *it)
        return *it;
    QWidget *w = findChild<QWidget *>(name);
    controis_.insert(name, w);
    return w;
}

QLabel *TrainerPanel::etiqueta(QWidget *parent, const QString &name, int left, int top, const QString &text)
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QWidget *TrainerPanel::imaxe(QWidget *parent, const QString &name, const QString &path, const QRect &place)
{
    auto *w = new TImage(path, parent);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

void TrainerPanel::cable(QWidget *parent, int x1, int y1, int x2, int y2, const QColor &colour)
{
    auto *line = new TplLine(parent);
    line->setPenColor(colour);
    line->setPenWidth(1);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (y1 == y2)
        line->setGeometry(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1);
    else
        line->setGeometry(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1);
}

// ---------------------------------------------------------------- texts

void TrainerPanel::retranslateUi()
{
    setWindowTitle(tr(datos_.caption ? datos_.caption : QT_TR_NOOP("Simulador")));
    if (conectado_)
        setWindowTitle(windowTitle() + Mensaxes::sufixoConectado(io_.IPPLC));
    MnuConectar->setText(Mensaxes::conectar());
    MnuDesconectar->setText(Mensaxes::desconectar());
    MnuSalir->setText(Mensaxes::salir());
    PanelMaqueta->setCaption(Mensaxes::maqueta());
    PanelConfiguracion->setCaption(Mensaxes::configuracion());
    const QStringList kinds = tiposEntrada();
    for (QComboBox *combo : cmb_)
        for (int i = 0; i < kinds.size(); ++i)
            combo->setItemText(i, kinds[i]);
    for (int i = 0; i < kinds.size(); ++i)
        Cmb_Todos->setItemText(i, kinds[i]);
    for (TplA3nalogGauge *g : indicadores_)
        g->setCaption(tr("Voltios"));
    retranslateFamilia();
}

void TrainerPanel::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------- opening and closing

void TrainerPanel::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Centred on the screen, not on the launcher that owns it.
    if (QScreen *s = screen()) {
        const QRect g = s->availableGeometry();
        move(g.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    FormShow();
}

void TrainerPanel::FormShow()
{
    LeeIni();
    PonPulsadores();
    ajustaLabels();
}

void TrainerPanel::FormDestroy()
{
    if (datos_.gardaAoPechar)
        EscribeIni();
}

void TrainerPanel::paraTemporizadores()
{
    TimerDatos->setEnabled(false);
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOff();
}

void TrainerPanel::MnuSalirClick()
{
    paraTemporizadores();
    close();
}

void TrainerPanel::WMSysCommand(int command)
{
    if (command == SC_CLOSE) {
        paraTemporizadores();
        close();
    }
}

void TrainerPanel::closeEvent(QCloseEvent *e)
{
    // The close box and Alt+F4: the same steps as "Salir".
    paraTemporizadores();
    QDialog::closeEvent(e);
}

void TrainerPanel::keyPressEvent(QKeyEvent *e)
{
    // Escape does not leave the panel; only "Salir" and the close box do.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- settings

void TrainerPanel::LeeIni()
{
    FicheiroIni ini;
    for (int k = 1; k <= datos_.entradas; ++k) {
        const QString key = QStringLiteral("I%1").arg(k - 1 + datos_.primeiraClave);
        const int kind = FicheiroIni::aEnteiro(ini.ReadString(datos_.seccion, key, QStringLiteral("0")), 0);
        qbox::setComboIndex(*cmb_[k - 1], kind);
        estado_.TipoEntrada[k] = cmb_[k - 1]->currentIndex();
    }
    for (QSpinBox *s : spins_)
        qbox::setSpinValue(*s, ini.ReadInteger(datos_.seccion, s->objectName().mid(4), 0));
}

bool TrainerPanel::EscribeIni()
{
    FicheiroIni ini;
    for (int k = 1; k <= datos_.entradas; ++k)
        ini.WriteInteger(datos_.seccion, QStringLiteral("I%1").arg(k - 1 + datos_.primeiraClave), cmb_[k - 1]->currentIndex());
    for (QSpinBox *s : spins_)
        ini.WriteInteger(datos_.seccion, s->objectName().mid(4), s->value());
    return ini.garda(isVisible() ? this : parentWidget());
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

void TrainerPanel::MnuConectarClick()
{
    if (!io_.PLCConectado) {
        Mensaxes::mostra(this, Mensaxes::par(Mensaxes::rscadena3(), Mensaxes::rscadena4()));
        return;
    }
    const QString erro = erroEnderezos();
    if (!erro.isEmpty()) {
        Mensaxes::mostra(this, erro);
        return;
    }
    // A settings file that cannot be written is reported, and the connect goes no further.
    if (!EscribeIni())
        return;
    DesactivaComponentes();
    PanelMaqueta->setEnabled(true);
    escribeImaxe();
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOn();
    TimerDatos->setEnabled(true);
    alConectar();
    conectado_ = true;
    setWindowTitle(windowTitle() + Mensaxes::sufixoConectado(io_.IPPLC));
}

void TrainerPanel::escribeImaxe()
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

void TrainerPanel::MnuDesconectarClick()
{
    TimerDatos->setEnabled(false);
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOff();
    ActivaComponentes();
    PanelMaqueta->setEnabled(false);
    alDesconectar();
    conectado_ = false;
    PonCaption();
}

void TrainerPanel::PonCaption()
{
    setWindowTitle(Mensaxes::senSufixo(windowTitle()));
}

void TrainerPanel::DesactivaComponentes() { bloqueaConfiguracion(true); }

void TrainerPanel::ActivaComponentes() { bloqueaConfiguracion(false); }

// Locked while connected: the input kinds and the addresses.
void TrainerPanel::bloqueaConfiguracion(bool bloqueado)
{
    for (QComboBox *c : cmb_)
        c->setEnabled(!bloqueado);
    for (QSpinBox *s : spins_)
        s->setEnabled(!bloqueado);
    Cmb_Todos->setEnabled(!bloqueado);
    BtnTodos->setEnabled(!bloqueado);
    MnuDesconectar->setEnabled(bloqueado);
    MnuConectar->setEnabled(!bloqueado);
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

void TrainerPanel::leSaidas(uint8_t *saidas, int bytes, uint16_t *palabras, int numPalabras)
{
    for (int b = 0; b < bytes; ++b)
        saidas[b] = io_.SaidasDixitais.get(1 + b);
    for (int i = 0; i < numPalabras; ++i)
        palabras[i] = uint16_t(io_.SaidasAnaloxicas.get(1 + 2 * i) * 256 + io_.SaidasAnaloxicas.get(2 + 2 * i));
}

void TrainerPanel::escribeEntradas(const uint8_t *entradas, int bytes, const uint8_t *analoxicas)
{
    for (int b = 0; b < bytes; ++b)
        io_.EntradasDixitais.set(1 + b, entradas[b]);
    for (int i = 0; i < 4; ++i)
        io_.EntradasAnaloxicas.set(1 + i, analoxicas[i]);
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
    uint8_t saidas[EstadoPanel::MaxSaidas / 8 + 1] = {};
    uint16_t palabras[2] = {};
    const int numPalabras = int(std::min<qsizetype>(indicadores_.size(), 2));
    leSaidas(saidas, outBytes, palabras, numPalabras);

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

    // 5. Inputs into their bytes, group by group.
    uint8_t entradas[8] = {};
    const int inBytes = bytesEntrada();
    int k = 1;
    for (int b = 0; b < inBytes; ++b) {
        int sum = 0;
        for (int bit = 0; bit < datos_.grupos[b] && bit < 8; ++bit, ++k)
            if (k <= EstadoPanel::MaxEntradas)
                sum += int(std::trunc(std::pow(2.0, bit) * estado_.EstadoEntrada[k]));
        entradas[b] = uint8_t(sum & 0xff);
    }

    // 6. Knobs to raw values, high byte and low byte.
    uint8_t analoxicas[4] = {};
    TuEKnob *knobs[2] = {Anal1, Anal2};
    for (int i = 0; i < 2; ++i) {
        const double p = knobs[i]->position();
        const int64_t v = datos_.fondoEscala > 0
                              ? brutoFixo(p, datos_.fondoEscala)
                              : brutoLH(p, SpinIWL ? SpinIWL->value() : 0, SpinIWH ? SpinIWH->value() : 1);
        analoxicas[2 * i] = uint8_t((v / 256) & 0xff);
        analoxicas[2 * i + 1] = uint8_t((v % 256) & 0xff);
    }

    // 7. Into the I/O image.
    escribeEntradas(entradas, inBytes, analoxicas);
}
