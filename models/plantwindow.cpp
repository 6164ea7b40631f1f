/*
 * The shared frame of the plant windows turns a PlantDefinition into the configuration panel
 * (address spins, one bit combo per signal), the operator controls and the exchange with the PLC.
 * Signal values live in an EstadoMaqueta that outlives any one window, so every opening first puts
 * the controls at rest (ponEnRepouso) and only then relabels and reads the settings. Each data
 * tick reads the PLC's output bytes, spreads them over SinalE through the chosen combo items, lets
 * the plant apply its rules, then packs SinalS by the same items into the input bytes it writes
 * back. The checks turn the chosen items and addresses into a rejection message, or an empty
 * string when all pass.
 */
#include "plantwindow.h"

#include "link/disposicion.h"
#include "link/imaxees.h"
#include "link/mensaxes.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

namespace {
const char *const textoMando = QT_TRANSLATE_NOOP("PlantWindow", "Panel de mando");
const char *const frame = "PlantWindow";
// One line per rejected stored value; %1 takes the value that was read.
const char *const textoIndice = QT_TRANSLATE_NOOP("PlantWindow", "Índice de lista fuera de los límites (%1)");
} // namespace

// Runs inside the constructor's initializer list, before the base exists, so it reads only the
// definition.
OpcionsFiestra PlantWindow::opcionsDe(const PlantDefinition &d)
{
    OpcionsFiestra o;
    o.contexto = d.contexto;
    o.caption = d.caption;
    o.seccion = d.seccion;
    o.altoCliente = d.alturaCliente;
    o.fontePx = d.fontePx;
    o.fondo = d.fondo;
    o.sufixoNomeaVisualPLC = true;
    o.intervaloDatos = d.intervaloDatos;
    o.nomeMenu = QLatin1String(d.nomeMenu);
    o.nomeConectar = QLatin1String(d.nomeConectar);
    o.nomeDesconectar = QLatin1String(d.nomeDesconectar);
    o.nomeSalir = QLatin1String(d.nomeSalir);
    o.nomeMaqueta = QLatin1String(d.nomePanelMaqueta);
    o.nomeConfiguracion = QLatin1String(d.nomePanelConfiguracion);
    o.geoMaqueta = d.geoMaqueta;
    o.geoConfiguracion = d.geoConfiguracion;
    return o;
}

PlantWindow::PlantWindow(QWidget *owner, ImaxeES &io, const PlantDefinition &def, EstadoMaqueta &estado)
    : FiestraConectada(owner, io, opcionsDe(def)), def_(def), estado_(estado)
{
    // The signal arrays and the tables must have one entry per signal: later loops index both by
    // the same signal number.
    Q_ASSERT(estado_.SinalE.count() == def_.lidas.size() && estado_.SinalS.count() == def_.producidas.size());
    Panel_Maqueta = panelMaqueta();
    Panel_Configuracion = panelConfiguracion();
    Panel_Mando = panel(cliente(), QLatin1String(def_.nomePanelMando), def_.geoMando);
    // An empty key order leaves the frame's own.
    if (!def_.ordeClaves.isEmpty())
        ponOrdeClaves(def_.ordeClaves);
}

// ---------------------------------------------------------------- layout

QStringList PlantWindow::itemsDisposicion(int count)
{
    // Up to eight items are plain bit numbers; more are "byte.bit", so a count of 14 gives 0.0 ..
    // 0.7 then 1.0 .. 1.5.
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << (count <= 8 ? QString::number(i) : QStringLiteral("%1.%2").arg(i / 8).arg(i % 8));
    return items;
}

// The bit combos stand 68 pixels in from the panel's right edge.
int PlantWindow::colunaBits() const { return Panel_Configuracion->width() - 68; }

void PlantWindow::construeConfiguracion()
{
    QWidget *p = Panel_Configuracion;
    const int rowH = 26;
    const int xBits = colunaBits();
    int y = 30;
    // A plant's own title wins; otherwise the frame's default text is drawn, translated under the
    // frame's context.
    const auto titulo = [&](const char *own, const char *deFrame, const QRect &geo) {
        if (own)
            texto(p, own, geo);
        else
            texto(p, deFrame, geo, nullptr, frame);
    };
    // Builds one block (spin, "Bits" heading, a label and combo per signal, connector lines) and
    // moves the shared y below it, so the blocks stack in call order.
    auto seccion = [&](const char *spinNome, const char *own, const char *deFrame, const PlantDefinition::Rango &r,
                       const char *prefixo, const QVector<PlantDefinition::Sinal> &sinais, int items,
                       QVector<QComboBox *> &combos) -> QSpinBox * {
        titulo(own, deFrame, QRect(12, y, 180, 22));
        QSpinBox *s = spin(p, spinNome, QRect(12, y + 22, 80, 24), r.min, r.max);
        s->setValue(r.inicio);
        texto(p, QT_TRANSLATE_NOOP("PlantWindow", "Bits"), QRect(xBits, y + 2, 60, 20), nullptr, frame)
            ->setAlignment(Qt::AlignCenter);
        int yy = y + 24;
        for (int i = 1; i <= sinais.size(); ++i, yy += rowH) {
            texto(p, sinais[i - 1].texto, QRect(xRotulos, yy, xBits - 4 - xRotulos, 22));
            auto *c = new QComboBox(p);
            c->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i));
            c->setGeometry(xBits, yy, 60, 22);
            c->addItems(itemsDisposicion(items));
            // No item chosen: an untouched signal weighs nothing in Empaqueta and reads as 0 in
            // Desempaqueta.
            c->setCurrentIndex(-1);
            combos << c;
            // Connector from the byte to the combo.
            auto *line = new TplLine(p);
            line->setGeometry(96, yy + 10, xRotulos - 4 - 96, 3);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (!sinais.isEmpty()) {
            auto *bar = new TplLine(p);
            // yy now stands one row past the last, so the bar ends 14 below the last row's top:
            // three signals from y 30 give rows at 54, 80, 106, yy 132, and a bar from 64 down to
            // 120.
            bar->setGeometry(95, y + 34, 3, yy - rowH - y - 34 + 14);
            bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        y = yy + 12;
        return s;
    };
    // The output-byte block appears only when the plant reads signals or uses output bytes;
    // otherwise SpinQB stays null, which the code below checks for.
    if (!def_.lidas.isEmpty() || def_.bytesSaidas > 0)
        SpinQB = seccion("SpinQB", def_.tituloQB, QT_TRANSLATE_NOOP("PlantWindow", "Byte de salidas"), def_.rangoQB,
                         "Cmb_E", def_.lidas, def_.itemsLidas, cmbE_);
    SpinIB = seccion("SpinIB", def_.tituloIB, QT_TRANSLATE_NOOP("PlantWindow", "Byte de entradas"), def_.rangoIB,
                     "Cmb_S", def_.producidas, def_.itemsProducidas, cmbS_);

    // An address spin plus the raw values L and H that stand for 0 % and 100 % of the word.
    auto analoxicas = [&](const char *own, const char *deFrame, const PlantDefinition::Rango &r, const char *n,
                          const char *nl, const char *nh, QSpinBox *&w, QSpinBox *&wl, QSpinBox *&wh) {
        titulo(own, deFrame, QRect(12, y, 200, 22));
        texto(p, QT_TRANSLATE_NOOP("PlantWindow", "Dir:"), QRect(212, y, 34, 22), nullptr, frame);
        w = spin(p, n, QRect(246, y, 50, 24), r.min, r.max);
        w->setValue(r.inicio);
        texto(p, QT_TRANSLATE_NOOP("PlantWindow", "L:"), QRect(12, y + 30, 20, 22), nullptr, frame);
        wl = spin(p, nl, QRect(34, y + 28, 80, 24), 0, 65535);
        texto(p, QT_TRANSLATE_NOOP("PlantWindow", "H:"), QRect(140, y + 30, 20, 22), nullptr, frame);
        // H starts at 1, not 0.
        wh = spin(p, nh, QRect(162, y + 28, 80, 24), 1, 65535);
        y += 62;
    };
    if (def_.palabrasEntrada > 0)
        analoxicas(def_.tituloIW, QT_TRANSLATE_NOOP("PlantWindow", "Entrada analógica   IW"), def_.rangoIW, "SpinIW",
                   "SpinIWL", "SpinIWH", SpinIW, SpinIWL, SpinIWH);
    if (def_.palabrasSaida > 0)
        analoxicas(def_.tituloQW, QT_TRANSLATE_NOOP("PlantWindow", "Salida analógica     QW"), def_.rangoQW, "SpinQW",
                   "SpinQWL", "SpinQWH", SpinQW, SpinQWL, SpinQWH);

    // The keys follow the signal tables, then the address spins.
    for (int i = 1; i <= def_.lidas.size(); ++i)
        rexistraClave(PlantDefinition::claveDe(def_.lidas[i - 1]), Cmb_E(i));
    for (int i = 1; i <= def_.producidas.size(); ++i)
        rexistraClave(PlantDefinition::claveDe(def_.producidas[i - 1]), Cmb_S(i));
    // Spins that were never built are null and get no key.
    const std::pair<const char *, QSpinBox *> spins[] = {{"IB", SpinIB},   {"QB", SpinQB},   {"IW", SpinIW},
                                                         {"IWL", SpinIWL}, {"IWH", SpinIWH}, {"QW", SpinQW},
                                                         {"QWL", SpinQWL}, {"QWH", SpinQWH}};
    for (const auto &[clave, s] : spins)
        if (s)
            rexistraClave(QLatin1String(clave), s);
}

void PlantWindow::retranslateMarco()
{
    Panel_Mando->setCaption(QCoreApplication::translate(frame, textoMando));
    retranslatePlanta();
}

// Looks only among the owner's direct children for a widget of that object name other than this
// one; null without an owner or a match.
QWidget *PlantWindow::fiestraIrma(const char *instancia) const
{
    QWidget *owner = parentWidget();
    if (!owner)
        return nullptr;
    for (QObject *o : owner->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w != this && w->objectName() == QLatin1String(instancia))
            return w;
    return nullptr;
}

// ---------------------------------------------------------------- operator controls

QToolButton *PlantWindow::pulsador(QWidget *parent, const char *nome, const QString &picture, const QRect &geo,
                                   int sinal, int32_t repouso)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(geo);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setIconSize(geo.size() - QSize(4, 4));
    b->setIcon(QIcon(picture));
    // Each push button records its signal with the value it rests at; Pulsa and
    // TimerPulsadoresTimer use this list.
    momentaneos_.append({sinal, repouso});
    // One release timer, created with the first push button, serves them all.
    if (!TimerPulsadores)
        TimerPulsadores = creaTimer(def_.nomeTimerPulsadores, 500, 0, [this] { TimerPulsadoresTimer(); });
    connect(b, &QToolButton::clicked, this, [this, sinal] { Pulsa(sinal); });
    return b;
}

TImage *PlantWindow::seta(QWidget *parent, const QRect &geo, int sinal)
{
    Img_seta = new TImage(parent);
    Img_seta->setObjectName(QStringLiteral("Img_seta"));
    Img_seta->setGeometry(geo);
    Img_seta->setCursor(Qt::PointingHandCursor);
    // Picture 1 shows the mushroom pressed, 0 released, taken from the module state so a reopened
    // window shows what the state holds.
    Img_seta->setPixmap(qbox::pictures::imaxesSeta().pixmap(estado_.SetaPulsada ? 1 : 0));
    sinalSeta_ = sinal;
    connect(Img_seta, &TImage::clicked, this, &PlantWindow::Img_setaClick);
    return Img_seta;
}

TuESelector *PlantWindow::selector(QWidget *parent, const QRect &geo, const QVector<int> &sinais,
                                   const QStringList &items)
{
    // Two signals: the outer positions only; three: one per position (see SelectorChange).
    Q_ASSERT(sinais.size() == 2 || sinais.size() == 3);
    Selector = new TuESelector(parent);
    Selector->setObjectName(QStringLiteral("Selector"));
    Selector->setGeometry(geo);
    Selector->setItems(items);
    Selector->setItemIndex(0);
    sinaisSelector_ = sinais;
    connect(Selector, &TuESelector::changed, this, &PlantWindow::SelectorChange);
    return Selector;
}

int PlantWindow::botonPropio(QToolButton *boton, int sinal, const char *nomeTimer, int grupo,
                             std::function<void(bool)> lampada)
{
    // The lambdas capture the index, not a reference, because propios_ grows with each push_back
    // and may move its elements.
    const int i = int(propios_.size());
    BotonPropio b;
    b.boton = boton;
    b.sinal = sinal;
    b.grupo = grupo;
    b.lampada = std::move(lampada);
    // In push-button mode the click starts this timer; when it fires the pulse ends: signal 0,
    // lamp off, the button shown released, the timer stopped.
    b.timer = creaTimer(nomeTimer, 500, 0, [this, i] {
        BotonPropio &p = propios_[size_t(i)];
        estado_.SinalS[p.sinal] = 0;
        if (p.lampada)
            p.lampada(false);
        soltaBoton(p);
        p.timer->setEnabled(false);
    });
    propios_.push_back(std::move(b));
    connect(boton, &QToolButton::clicked, this, [this, i] { BotonPropioClick(i); });
    return i;
}

void PlantWindow::soltaBoton(BotonPropio &b)
{
    // Shown released: the button is disabled and enabled again.
    b.abaixo = false;
    b.boton->setDown(false);
    b.boton->setEnabled(false);
    b.boton->setEnabled(true);
}

void PlantWindow::BotonPropioClick(int i)
{
    // An index outside the registered buttons is ignored.
    if (i < 0 || i >= int(propios_.size()))
        return;
    BotonPropio &b = propios_[size_t(i)];
    // Push-button mode: a pulse of 1 that the button's timer ends.
    if (!b.interruptor) {
        estado_.SinalS[b.sinal] = 1;
        if (b.lampada)
            b.lampada(true);
        b.timer->setEnabled(true); // a second click within the period does not restart it
        return;
    }
    // Switch mode: each click toggles the button, its signal and its lamp.
    b.abaixo = !b.abaixo;
    b.boton->setDown(b.abaixo);
    estado_.SinalS[b.sinal] = b.abaixo ? 1 : 0;
    if (b.lampada)
        b.lampada(b.abaixo);
    // Releasing touches no other button of the group.
    if (!b.abaixo)
        return;
    // A latched button pressed down releases the others of its group; they keep their signal
    // and lamp until they are clicked themselves.
    for (BotonPropio &o : propios_)
        if (&o != &b && o.interruptor && o.grupo == b.grupo && o.abaixo) {
            o.abaixo = false;
            o.boton->setDown(false);
        }
}

void PlantWindow::BotonPropioInterruptor(int i, bool on)
{
    if (i < 0 || i >= int(propios_.size()))
        return;
    BotonPropio &b = propios_[size_t(i)];
    b.interruptor = on;
    // Switching to switch mode leaves the signal and the lamp as they stand.
    if (on)
        return;
    // Back to push-button mode: the signal and lamp off, the button released.
    estado_.SinalS[b.sinal] = 0;
    if (b.lampada)
        b.lampada(false);
    soltaBoton(b);
}

// ---------------------------------------------------------------- show

void PlantWindow::FormShow()
{
    // Rest first, then the relabelling, then the read: PonMarcaPLC clears every choice to -1, so
    // reading before it would lose the stored items.
    ponEnRepouso();
    if (!def_.remarcados.isEmpty())
        PonMarcaPLC();
    LeeIni();
    // The layout's texts, also the first time (no language change reaches a new window).
    retranslateUi();
}

// Every opening starts with the operator controls at rest, whatever the last opening left
// in the module state: no pulse carries over (its release timer died with that window), a
// button of its own in push-button mode shows released with its signal off (one in switch
// mode shows its signal), and the mushroom is released, its picture with it.
void PlantWindow::ponEnRepouso()
{
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(false);
    for (const Momentaneo &m : std::as_const(momentaneos_))
        estado_.SinalS[m.sinal] = m.repouso;
    for (BotonPropio &b : propios_) {
        b.timer->setEnabled(false);
        if (b.interruptor) {
            // A latching switch shows what its signal stands at.
            b.abaixo = estado_.SinalS[b.sinal] != 0;
            b.boton->setDown(b.abaixo);
        } else {
            estado_.SinalS[b.sinal] = 0;
            soltaBoton(b);
        }
        if (b.lampada)
            b.lampada(b.abaixo);
    }
    if (sinalSeta_ > 0) {
        estado_.SetaPulsada = false;
        // A released mushroom holds its signal at 1; pressing it drops the signal to 0
        // (Img_setaClick).
        estado_.SinalS[sinalSeta_] = 1;
        Img_seta->setPixmap(qbox::pictures::imaxesSeta().pixmap(0));
    }
}

// ---------------------------------------------------------------- checks

QVector<PlantDefinition::Grupo> PlantWindow::gruposBits() const
{
    // With no groups declared, the read signals form one group and the produced signals another.
    if (!def_.grupos.isEmpty())
        return def_.grupos;
    return {{PlantDefinition::Tipo::lidas, 1, int(def_.lidas.size())},
            {PlantDefinition::Tipo::producidas, 1, int(def_.producidas.size())}};
}

bool PlantWindow::CompruebaDigitales()
{
    for (const PlantDefinition::Grupo &g : gruposBits()) {
        QVector<int> vistos;
        for (int i = g.primeiro; i <= g.ultimo; ++i) {
            const QComboBox *c = comboDe(g.tipo, i);
            Q_ASSERT_X(c, "CompruebaDigitales", "a group names a signal the window does not have");
            const int idx = c ? c->currentIndex() : -1;
            // Within a group no two combos may share an item; an unset combo counts as -1, so two
            // unset ones in a group also fail. Shared items would also add into the wrong bit in
            // Empaqueta.
            if (vistos.contains(idx))
                return false;
            vistos.append(idx);
        }
    }
    return true;
}

bool PlantWindow::CompruebaEntradas()
{
    using S = PlantDefinition::Solapamento;
    // Nothing to compare without analog inputs or either spin.
    if (def_.palabrasEntrada == 0 || !SpinIW || !SpinIB)
        return true;
    const bool distancia =
        def_.compruebaEntradas == S::sempre || (def_.compruebaEntradas == S::soOmron && io_.DriverPLC == drvOmron);
    // The byte and word addresses must be at least 2 apart: IB 10 with IW 11 is rejected, IW 12
    // passes.
    if (distancia && std::abs(SpinIB->value() - SpinIW->value()) < 2)
        return false;
    // Omron keeps the distance alone. Every other family: the analog words must not land on
    // the digital bytes where the exchange puts both in one memory area (the Codesys
    // registers, the S7 inputs, the LOGO! V memory, the Schneider frame), or the PLC would
    // find a word where its input byte should be.
    return io_.DriverPLC == drvOmron || !Disposicion::entradasSolapadas(ocupacionConexion(io_.DriverPLC));
}

bool PlantWindow::CompruebaEnderezos()
{
    // Only Codesys addresses are bounded here, by its register image of CodesysBytes bytes.
    if (io_.DriverPLC != drvCodesys)
        return true;
    const int last = ImaxeES::CodesysBytes - 1;
    if (SpinIB && def_.bytesEntradas > 0 && SpinIB->value() + def_.bytesEntradas - 1 > last)
        return false;
    if (SpinQB && def_.bytesSaidas > 0 && SpinQB->value() + def_.bytesSaidas - 1 > last)
        return false;
    // Word n occupies bytes 2n and 2n + 1: three input words from IW 5 end at byte 2 * 7 + 1 = 15.
    if (SpinIW && def_.palabrasEntrada > 0 && 2 * (SpinIW->value() + def_.palabrasEntrada - 1) + 1 > last)
        return false;
    if (SpinQW && def_.palabrasSaida > 0 && 2 * (SpinQW->value() + def_.palabrasSaida - 1) + 1 > last)
        return false;
    return true;
}

QString PlantWindow::rexeitamento()
{
    // The digital and address checks come first and share one message; the overlap of inputs has
    // its own.
    if (!CompruebaDigitales() || !CompruebaEnderezos())
        return Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire());
    if (!CompruebaEntradas())
        return Mensaxes::par(Mensaxes::rscadena1(), Mensaxes::rscadena2());
    return QString();
}

void PlantWindow::valoresRexeitados(const QVector<QPair<QString, int>> &valores)
{
    if (rexeitadosAvisados_)
        return; // a window that reads its settings twice in one opening tells them once
    rexeitadosAvisados_ = true;
    // One line per rejected key, "key: message", shown in a single dialog.
    QStringList linhas;
    for (const auto &[clave, valor] : valores)
        linhas << QStringLiteral("%1: %2").arg(
                      clave, QCoreApplication::translate(frame, textoIndice).arg(valor));
    Mensaxes::mostra(this, linhas.join(QLatin1Char('\n')));
}

void PlantWindow::PonMarcaPLC()
{
    const QStringList items = Disposicion::marcasBits(io_.DriverPLC);
    // Only the combos of the remarcados groups get the PLC family's bit names; a number with no
    // combo is skipped.
    for (const PlantDefinition::Grupo &g : def_.remarcados)
        for (int i = g.primeiro; i <= g.ultimo; ++i)
            if (QComboBox *c = comboDe(g.tipo, i)) {
                c->clear();
                c->addItems(items);
                c->setCurrentIndex(-1); // a cleared list keeps no item chosen; Qt picks the first
            }
}

// ---------------------------------------------------------------- connect

void PlantWindow::EscribeImaxeConexion()
{
    io_.NumEntradas = def_.NumEntradas;
    io_.NumSaidas = def_.NumSaidas;
    // The analog input count goes to the exchange in bytes, two per word.
    if (def_.palabrasEntrada > 0)
        io_.NumEntradasAna = 2 * def_.palabrasEntrada;
    if (SpinIB)
        io_.DirEntradas = SpinIB->value();
    // The output address is passed on only when the definition asks for it.
    if (def_.escribeDirSaidas && SpinQB)
        io_.DirSaidas = SpinQB->value();
    if (SpinIW)
        io_.DirEntradasAna = SpinIW->value();
    if (SpinQW)
        io_.DirSaidasAna = SpinQW->value();
    // Analog use follows the input words alone.
    io_.UsaAnaloxicas = def_.palabrasEntrada > 0;
}

void PlantWindow::EscribeEntradasConexion()
{
    // The sensors are set before the first packing, so the PLC sees the plant's real state from
    // the start.
    ActualizaSensores();
    escribeEntradasPlanta();
}

void PlantWindow::escribeEntradasPlanta()
{
    Empaqueta();
    EscribeEntradas();
    EscribeAnaloxicas();
}

// ---------------------------------------------------------------- data tick

int32_t PlantWindow::peso(int itemIndex)
{
    // An unset item (-1) weighs 0.
    if (itemIndex < 0)
        return 0;
    // 2 to the item's power, capped at 2^30 so it fits int32_t: item 5 weighs 32.
    return int32_t(std::trunc(std::pow(2.0, double(std::min(itemIndex, 30)))));
}

void PlantWindow::LeSaidas()
{
    if (def_.bytesSaidas <= 0)
        return;
    const int inicio = SpinQB ? SpinQB->value() : 0;
    estado_.ByteSaidas = Disposicion::leByteSaida(io_, io_.DriverPLC, inicio, 0);
    // The second byte is read only for a two-byte plant and is 0 otherwise; bytes 0x12 and 0x34
    // make the word 0x3412.
    estado_.ByteSaidas2 = def_.bytesSaidas > 1 ? Disposicion::leByteSaida(io_, io_.DriverPLC, inicio, 1) : 0;
    estado_.PalabraSaidas = uint16_t(estado_.ByteSaidas | (estado_.ByteSaidas2 << 8));
}

void PlantWindow::Desempaqueta()
{
    if (def_.bytesSaidas <= 0)
        return;
    const int32_t palabra = def_.bytesSaidas > 1 ? estado_.PalabraSaidas : estado_.ByteSaidas;
    for (int i = 1; i <= estado_.SinalE.count(); ++i) {
        const QComboBox *c = Cmb_E(i);
        const int item = c ? c->currentIndex() : -1;
        const int byte = def_.lidas[i - 1].byte;
        if (byte <= 0) {
            // A signal bound to no byte takes the bit's weight, not 1: item 9 (1.1) set gives 512,
            // so readers must test for non-zero.
            estado_.SinalE[i] = palabra & peso(item);
            continue;
        }
        // Bound to one byte: its items count from 8 (byte - 1); an item of the other byte
        // weighs 2^(negative) or 256 and more, so it never switches the signal.
        const int32_t valor = byte == 1 ? estado_.ByteSaidas : estado_.ByteSaidas2;
        // Byte 2 with item 9 gives k 1, tested in ByteSaidas2; item 3 there gives k -5 and reads
        // 0.
        const int k = item - 8 * (byte - 1);
        estado_.SinalE[i] = item < 0 || k < 0 ? 0 : valor & peso(k);
    }
}

void PlantWindow::Empaqueta()
{
    int64_t v = 0;
    for (int i = 1; i <= estado_.SinalS.count(); ++i) {
        const QComboBox *c = Cmb_S(i);
        // Each signal at 1 adds its item's weight: items 0 and 9 both on give 513. The sum runs in
        // int64_t and is cut to a byte and a word below.
        v += int64_t(std::trunc(double(peso(c ? c->currentIndex() : -1)) * double(estado_.SinalS[i])));
    }
    estado_.ByteEntradas = uint8_t(v & 0xff);
    estado_.PalabraEntradas = uint16_t(v & 0xffff);
}

void PlantWindow::EscribeEntradas()
{
    const int inicio = SpinIB ? SpinIB->value() : 0;
    // The low byte is always written, the high one only for a two-byte plant.
    Disposicion::escribeByteEntrada(io_, io_.DriverPLC, inicio, 0, uint8_t(estado_.PalabraEntradas & 0xff));
    if (def_.bytesEntradas > 1)
        Disposicion::escribeByteEntrada(io_, io_.DriverPLC, inicio, 1, uint8_t(estado_.PalabraEntradas >> 8));
}

void PlantWindow::TimerDatosTimer()
{
    // The PLC's outputs are read and unpacked before the plant's rules, and the inputs are packed
    // after them, so the plant's answer reaches the PLC in the same tick. ActualizaSensores is not
    // called here, only on connection.
    RegrasAntes();
    LeSaidas();
    Desempaqueta();
    RegrasMaqueta();
    escribeEntradasPlanta();
    RegrasDespois();
}

void PlantWindow::ponEntradaAnaloxica(int k, double percent)
{
    if (!SpinIWL || !SpinIWH)
        return;
    const double l = SpinIWL->value(), h = SpinIWH->value();
    // The word carries 0 .. 65535; a plant value outside 0 .. 100 % cannot wrap round.
    const auto v = uint16_t(std::clamp(std::trunc(l + (h - l) * percent / 100.0), 0.0, 65535.0));
    Disposicion::escribePalabraEntrada(io_, io_.DriverPLC, SpinIW ? SpinIW->value() : 0, k, v);
}

double PlantWindow::saidaAnaloxica(int k) const
{
    if (!SpinQWL || !SpinQWH)
        return 0;
    const int raw = Disposicion::lePalabraSaida(io_, io_.DriverPLC, SpinQW ? SpinQW->value() : 0, k);
    const double l = SpinQWL->value(), h = SpinQWH->value();
    if (h == l)
        return 0; // no span: the output reads as 0 % and the tick goes on
    // The inverse of ponEntradaAnaloxica, without a clamp: raw 13824 with L 0 and H 27648 reads
    // 50, and a raw value outside L .. H reads below 0 or above 100.
    return (double(raw) - l) * 100.0 / (h - l);
}

// ---------------------------------------------------------------- operator panel

void PlantWindow::Pulsa(int sinal)
{
    // A signal resting at 0 pulses to 1 and one resting at a non-zero value pulses to 0; a signal
    // that is no push button still starts the release timer.
    for (const Momentaneo &m : std::as_const(momentaneos_))
        if (m.sinal == sinal)
            estado_.SinalS[sinal] = m.repouso ? 0 : 1;
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(true); // a running period is not started again
}

void PlantWindow::TimerPulsadoresTimer()
{
    // Every push button goes back to rest, pressed or not.
    for (const Momentaneo &m : std::as_const(momentaneos_))
        estado_.SinalS[m.sinal] = m.repouso;
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(false);
}

void PlantWindow::Img_setaClick()
{
    if (sinalSeta_ <= 0)
        return;
    // Each click toggles the mushroom; pressed drives its signal to 0, released to 1.
    estado_.SetaPulsada = !estado_.SetaPulsada;
    estado_.SinalS[sinalSeta_] = estado_.SetaPulsada ? 0 : 1;
    if (Img_seta)
        Img_seta->setPixmap(qbox::pictures::imaxesSeta().pixmap(estado_.SetaPulsada ? 1 : 0));
}

void PlantWindow::SelectorChange()
{
    if (!Selector)
        return;
    const int i = Selector->itemIndex();
    if (i < 0 || i > 2)
        return; // a position the selector does not have changes nothing
    // Three signals: exactly the one of the current position is 1.
    if (sinaisSelector_.size() == 3) {
        for (int k = 0; k < 3; ++k)
            estado_.SinalS[sinaisSelector_[k]] = i == k ? 1 : 0;
    } else if (sinaisSelector_.size() == 2) {
        // Two signals: left gives the first, right the second, and the middle position leaves both
        // at 0.
        estado_.SinalS[sinaisSelector_[0]] = i == 0 ? 1 : 0;
        estado_.SinalS[sinaisSelector_[1]] = i == 2 ? 1 : 0;
    }
}
