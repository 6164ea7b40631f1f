#include "plantwindow.h"

#include "link/exchangetimer.h"
#include "link/ficheiroini.h"
#include "link/imaxees.h"
#include "link/mensaxes.h"
#include "widgets/aparencia.h"
#include "widgets/imagelist.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/qtbehaviours.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
const char *const textoMando = QT_TRANSLATE_NOOP("PlantWindow", "Panel de mando");
} // namespace

PlantWindow::PlantWindow(QWidget *owner, ImaxeES &io, const PlantDefinition &def, EstadoMaqueta &estado)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      io_(io), def_(def), estado_(estado)
{
    Q_ASSERT(estado_.SinalE.count() == def_.lidas.size() && estado_.SinalS.count() == def_.producidas.size());
    QFont f = fonteDoPrograma();
    f.setPixelSize(def_.fontePx);
    setFont(f);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QLatin1String(def_.nomeMenu));
    menu_->setNativeMenuBar(false);
    lay->setMenuBar(menu_);
    cliente_ = new QWidget(this);
    cliente_->setObjectName(QStringLiteral("Cliente"));
    cliente_->setFixedSize(1024, def_.alturaCliente);
    lay->addWidget(cliente_);
    if (def_.fondo)
        imaxe(cliente_, QStringLiteral(":/pictures/common/fondo.svg"), QRect(0, 0, 1024, def_.alturaCliente), "Fondo");

    auto panel = [&](const char *nome, const QRect &geo) {
        auto *p = new TBGRAPanel(cliente_);
        p->setObjectName(QLatin1String(nome));
        p->setGeometry(geo);
        return p;
    };
    Panel_Maqueta = panel(def_.nomePanelMaqueta, def_.geoMaqueta);
    Panel_Mando = panel(def_.nomePanelMando, def_.geoMando);
    Panel_Configuracion = panel(def_.nomePanelConfiguracion, def_.geoConfiguracion);
    Panel_Maqueta->setEnabled(false); // the plant cannot be clicked before a connect

    MnuConectar = menu_->addAction(QString());
    MnuConectar->setObjectName(QLatin1String(def_.nomeConectar));
    MnuDesconectar = menu_->addAction(QString());
    MnuDesconectar->setObjectName(QLatin1String(def_.nomeDesconectar));
    MnuDesconectar->setEnabled(false);
    MnuSalir = menu_->addAction(QString());
    MnuSalir->setObjectName(QLatin1String(def_.nomeSalir));
    connect(MnuConectar, &QAction::triggered, this, &PlantWindow::MnuConectarClick);
    connect(MnuDesconectar, &QAction::triggered, this, &PlantWindow::MnuDesconectarClick);
    connect(MnuSalir, &QAction::triggered, this, &PlantWindow::MnuSalirClick);

    TimerDatos = new TTimer(QStringLiteral("TimerDatos"), def_.intervaloDatos, this);
    connect(TimerDatos, &TTimer::timeout, this, &PlantWindow::TimerDatosTimer);
    if (!def_.momentaneos.isEmpty()) {
        TimerPulsadores = new TTimer(QLatin1String(def_.nomeTimerPulsadores), 500, this);
        connect(TimerPulsadores, &TTimer::timeout, this, &PlantWindow::TimerPulsadoresTimer);
    }
    lay->activate(); // the fixed size holds from the start, shown or not
}

PlantWindow::~PlantWindow()
{
    // FormDestroy. The controls are children of the window and still alive here; a failure
    // is reported without the window as parent, which is going away.
    escribeIni(nullptr);
}

// ---------------------------------------------------------------- layout helpers

TTimer *PlantWindow::creaTimer(const char *nome, int intervalMs, unsigned paro)
{
    auto *t = new TTimer(QLatin1String(nome), intervalMs, this);
    timers_.append({t, paro});
    return t;
}

QLabel *PlantWindow::texto(QWidget *parent, const char *source, const QRect &geo, const char *nome)
{
    auto *l = new QLabel(parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    l->setGeometry(geo);
    textos_.append({l, source, false});
    l->setText(trPlanta(source));
    return l;
}

QWidget *PlantWindow::imaxe(QWidget *parent, const QString &picture, const QRect &geo, const char *nome)
{
    auto *w = new TImage(picture, parent);
    if (nome)
        w->setObjectName(QLatin1String(nome));
    w->setGeometry(geo);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QSpinBox *PlantWindow::spin(QWidget *parent, const char *nome, const QRect &geo, int min, int max)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(nome));
    s->setGeometry(geo);
    s->setRange(min, max);
    return s;
}

QString PlantWindow::trPlanta(const char *source) const
{
    return QCoreApplication::translate(def_.contexto, source);
}

void PlantWindow::construeConfiguracion()
{
    QWidget *p = Panel_Configuracion;
    const int rowH = 26;
    int y = 30;
    auto seccion = [&](const char *spinNome, const char *titulo, const char *prefixo,
                       const QVector<PlantDefinition::Sinal> &sinais) -> QSpinBox * {
        auto *l = new QLabel(p);
        l->setGeometry(12, y, 150, 22);
        textos_.append({l, titulo, true});
        QSpinBox *s = spin(p, spinNome, QRect(12, y + 22, 80, 24), 0, def_.maxByte);
        auto *bits = new QLabel(p);
        bits->setGeometry(214, y + 2, 60, 20);
        bits->setAlignment(Qt::AlignCenter);
        textos_.append({bits, QT_TRANSLATE_NOOP("PlantWindow", "Bits"), true});
        int yy = y + 24;
        for (int i = 1; i <= sinais.size(); ++i, yy += rowH) {
            texto(p, sinais[i - 1].texto, QRect(120, yy, 90, 22));
            auto *c = new QComboBox(p);
            c->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i));
            c->setGeometry(214, yy, 60, 22);
            for (int b = 0; b < 8; ++b)
                c->addItem(QString::number(b));
            c->setCurrentIndex(-1);
            // Connector from the byte to the combo.
            auto *line = new TplLine(p);
            line->setGeometry(96, yy + 10, 20, 3);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (!sinais.isEmpty()) {
            auto *bar = new TplLine(p);
            bar->setGeometry(95, y + 34, 3, yy - rowH - y - 34 + 14);
            bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        y = yy + 12;
        return s;
    };
    if (!def_.lidas.isEmpty() || def_.bytesSaidas > 0)
        SpinQB = seccion("SpinQB", QT_TRANSLATE_NOOP("PlantWindow", "Byte de salidas"), "Cmb_E", def_.lidas);
    SpinIB = seccion("SpinIB", QT_TRANSLATE_NOOP("PlantWindow", "Byte de entradas"), "Cmb_S", def_.producidas);

    auto analoxicas = [&](const char *titulo, const char *n, const char *nl, const char *nh, QSpinBox *&w,
                          QSpinBox *&wl, QSpinBox *&wh) {
        auto *l = new QLabel(p);
        l->setGeometry(12, y, 280, 22);
        textos_.append({l, titulo, true});
        w = spin(p, n, QRect(12, y + 22, 80, 24), 0, 1024);
        wl = spin(p, nl, QRect(110, y + 22, 80, 24), 0, 65535);
        wh = spin(p, nh, QRect(208, y + 22, 80, 24), 1, 65535);
        y += 56;
    };
    if (def_.palabrasEntrada > 0)
        analoxicas(QT_TRANSLATE_NOOP("PlantWindow", "Palabra de entradas, 0 % y 100 %"), "SpinIW", "SpinIWL",
                   "SpinIWH", SpinIW, SpinIWL, SpinIWH);
    if (def_.palabrasSaida > 0)
        analoxicas(QT_TRANSLATE_NOOP("PlantWindow", "Palabra de salidas, 0 % y 100 %"), "SpinQW", "SpinQWL",
                   "SpinQWH", SpinQW, SpinQWL, SpinQWH);
}

void PlantWindow::retranslateUi()
{
    setWindowTitle(trPlanta(def_.caption));
    if (conectado_)
        setWindowTitle(windowTitle() + Mensaxes::sufixoConectado(io_.IPPLC, io_.DriverPLC == drvVisualPLC));
    Panel_Maqueta->setCaption(Mensaxes::maqueta());
    Panel_Mando->setCaption(tr(textoMando));
    Panel_Configuracion->setCaption(Mensaxes::configuracion());
    MnuConectar->setText(Mensaxes::conectar());
    MnuDesconectar->setText(Mensaxes::desconectar());
    MnuSalir->setText(Mensaxes::salir());
    for (const Plantexto &t : textos_)
        t.label->setText(t.frame ? tr(t.source) : trPlanta(t.source));
    retranslatePlanta();
}

void PlantWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void PlantWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return; // back from the task bar: not a new opening
    if (!centrado_) {
        centrado_ = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    FormShow();
}

// ---------------------------------------------------------------- controls by name

QWidget *PlantWindow::control(const char *nome) const { return findChild<QWidget *>(QLatin1String(nome)); }

QComboBox *PlantWindow::combo(const char *prefixo, int i) const
{
    return findChild<QComboBox *>(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i));
}

QComboBox *PlantWindow::comboSinal(QVector<QPointer<QComboBox>> &cache, const char *prefixo, int i) const
{
    if (i < 1)
        return nullptr;
    if (cache.size() < i)
        cache.resize(i);
    QPointer<QComboBox> &c = cache[i - 1];
    if (!c)
        c = combo(prefixo, i);
    return c;
}

// ---------------------------------------------------------------- show and settings

void PlantWindow::FormShow()
{
    if (!def_.remarcados.isEmpty())
        PonMarcaPLC();
    LeeIni();
    // The layout's texts, also the first time (no language change reaches a new window).
    retranslateUi();
}

void PlantWindow::LeeIni()
{
    FicheiroIni ini;
    for (const PlantDefinition::Clave &k : def_.claves) {
        const int32_t v = ini.ReadInteger(def_.seccion, QLatin1String(k.clave), 0);
        QWidget *w = control(k.control);
        if (auto *c = qobject_cast<QComboBox *>(w))
            qbox::setComboIndex(*c, v);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            qbox::setSpinValue(*s, v);
        else if (auto *r = qobject_cast<TRadioGroup *>(w))
            r->setItemIndex(v);
    }
}

bool PlantWindow::EscribeIni() { return escribeIni(this); }

bool PlantWindow::escribeIni(QWidget *parent)
{
    FicheiroIni ini;
    for (const PlantDefinition::Clave &k : def_.claves) {
        QWidget *w = control(k.control);
        int32_t v = 0;
        if (auto *c = qobject_cast<QComboBox *>(w))
            v = c->currentIndex();
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            v = s->value();
        else if (auto *r = qobject_cast<TRadioGroup *>(w))
            v = r->itemIndex();
        else
            continue;
        ini.WriteInteger(def_.seccion, QLatin1String(k.clave), v);
    }
    return ini.garda(parent);
}

// ---------------------------------------------------------------- checks

bool PlantWindow::CompruebaDigitales()
{
    for (const PlantDefinition::Grupo &g : def_.grupos) {
        QVector<int> vistos;
        for (int i = g.primeiro; i <= g.ultimo; ++i) {
            const QComboBox *c = combo(g.prefixo, i);
            const int idx = c ? c->currentIndex() : -1;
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
    if (def_.compruebaEntradas == S::nunca || !SpinIW || !SpinIB)
        return true;
    if (def_.compruebaEntradas == S::soOmron && io_.DriverPLC != drvOmron)
        return true;
    return std::abs(SpinIB->value() - SpinIW->value()) >= 2;
}

bool PlantWindow::CompruebaEnderezos()
{
    if (io_.DriverPLC != drvCodesys)
        return true;
    const int last = ImaxeES::CodesysBytes - 1;
    if (SpinIB && def_.bytesEntradas > 0 && SpinIB->value() + def_.bytesEntradas - 1 > last)
        return false;
    if (SpinQB && def_.bytesSaidas > 0 && SpinQB->value() + def_.bytesSaidas - 1 > last)
        return false;
    if (SpinIW && def_.palabrasEntrada > 0 && 2 * (SpinIW->value() + def_.palabrasEntrada - 1) + 1 > last)
        return false;
    if (SpinQW && def_.palabrasSaida > 0 && 2 * (SpinQW->value() + def_.palabrasSaida - 1) + 1 > last)
        return false;
    return true;
}

void PlantWindow::PonMarcaPLC()
{
    const bool numeros = io_.DriverPLC == drvOmron || io_.DriverPLC == drvSchneiderM221;
    QStringList items;
    for (int i = 0; i < 16; ++i)
        items << (numeros ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1.%2").arg(i / 8).arg(i % 8));
    for (const PlantDefinition::Grupo &g : def_.remarcados)
        for (int i = g.primeiro; i <= g.ultimo; ++i)
            if (QComboBox *c = combo(g.prefixo, i)) {
                c->clear();
                c->addItems(items);
                c->setCurrentIndex(-1); // a cleared list keeps no item chosen; Qt picks the first
            }
}

// ---------------------------------------------------------------- lock, caption

void PlantWindow::DesactivaComponentes() { bloqueaConfiguracion(true); }

void PlantWindow::ActivaComponentes() { bloqueaConfiguracion(false); }

// Locked while connected: the assignment, the addresses and the window's own parameters.
void PlantWindow::bloqueaConfiguracion(bool bloqueado)
{
    for (int i = 1; i <= def_.lidas.size(); ++i)
        if (QComboBox *c = Cmb_E(i))
            c->setEnabled(!bloqueado);
    for (int i = 1; i <= def_.producidas.size(); ++i)
        if (QComboBox *c = Cmb_S(i))
            c->setEnabled(!bloqueado);
    for (const PlantDefinition::Clave &k : def_.claves)
        if (QWidget *w = control(k.control))
            w->setEnabled(!bloqueado);
    BloqueaExtra(bloqueado);
    MnuDesconectar->setEnabled(bloqueado);
    MnuConectar->setEnabled(!bloqueado);
}

void PlantWindow::PonCaption()
{
    setWindowTitle(Mensaxes::senSufixo(windowTitle()));
}

// ---------------------------------------------------------------- connect, disconnect, leave

void PlantWindow::mostraPar(const QString &a, const QString &b) { Mensaxes::mostra(this, Mensaxes::par(a, b)); }

void PlantWindow::MnuConectarClick()
{
    if (!io_.PLCConectado) {
        mostraPar(Mensaxes::rscadena3(), Mensaxes::rscadena4());
        return;
    }
    if (!CompruebaDigitales() || !CompruebaEnderezos()) {
        mostraPar(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire());
        return;
    }
    if (!CompruebaEntradas()) {
        mostraPar(Mensaxes::rscadena1(), Mensaxes::rscadena2());
        return;
    }
    // A settings file that cannot be written is reported, and the connect goes no further.
    if (!EscribeIni())
        return;
    DesactivaComponentes();
    Panel_Maqueta->setEnabled(true);
    EscribeImaxeConexion();
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOn();
    PasosConexion();
    TimerDatos->setEnabled(true);
    for (const TimerPlanta &t : timers_)
        if (t.paro & ArrancaConectar)
            t.timer->setEnabled(true);
    conectado_ = true;
    setWindowTitle(windowTitle() + Mensaxes::sufixoConectado(io_.IPPLC, io_.DriverPLC == drvVisualPLC));
}

void PlantWindow::EscribeImaxeConexion()
{
    io_.NumEntradas = def_.NumEntradas;
    io_.NumSaidas = def_.NumSaidas;
    if (def_.palabrasEntrada > 0)
        io_.NumEntradasAna = 2 * def_.palabrasEntrada;
    if (SpinIB)
        io_.DirEntradas = SpinIB->value();
    if (def_.escribeDirSaidas && SpinQB)
        io_.DirSaidas = SpinQB->value();
    if (SpinIW)
        io_.DirEntradasAna = SpinIW->value();
    if (SpinQW)
        io_.DirSaidasAna = SpinQW->value();
    io_.UsaAnaloxicas = def_.palabrasEntrada > 0;
}

void PlantWindow::paraTimers(Paro paro)
{
    for (const TimerPlanta &t : timers_)
        if (t.paro & paro)
            t.timer->setEnabled(false);
    TimerDatos->setEnabled(false);
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOff();
}

void PlantWindow::MnuDesconectarClick()
{
    paraTimers(ParoDesconectar);
    ActivaComponentes();
    Panel_Maqueta->setEnabled(false);
    PonCaption();
    conectado_ = false;
}

void PlantWindow::MnuSalirClick()
{
    paraTimers(ParoSalir);
    close();
}

void PlantWindow::WMSysCommand() { paraTimers(ParoPecha); }

void PlantWindow::closeEvent(QCloseEvent *e)
{
    WMSysCommand();
    QDialog::closeEvent(e);
}

void PlantWindow::reject()
{
    // The close box (and Escape) end here: nothing of the plant or the exchange may run on
    // once the window is gone.
    WMSysCommand();
    QDialog::reject();
}

// ---------------------------------------------------------------- data tick

uint8_t PlantWindow::leByteSaida(int k) const
{
    if (io_.DriverPLC == drvCodesys)
        return SpinQB ? io_.SaidasCodesys.get(enderezoCodesys(SpinQB->value() + k)) : 0;
    return io_.SaidasDixitais.get(1 + k);
}

void PlantWindow::escribeByteEntrada(int k, uint8_t v)
{
    if (io_.DriverPLC == drvCodesys) {
        if (SpinIB)
            io_.EntradasCodesys.set(enderezoCodesys(SpinIB->value() + k), v);
        return;
    }
    io_.EntradasDixitais.set(1 + k, v);
}

int32_t PlantWindow::peso(int itemIndex)
{
    if (itemIndex < 0)
        return 0;
    return int32_t(std::trunc(std::pow(2.0, double(std::min(itemIndex, 30)))));
}

void PlantWindow::LeSaidas()
{
    if (def_.bytesSaidas <= 0)
        return;
    estado_.ByteSaidas = leByteSaida(0);
    estado_.PalabraSaidas = estado_.ByteSaidas;
    if (def_.bytesSaidas > 1)
        estado_.PalabraSaidas = uint16_t(estado_.ByteSaidas | (leByteSaida(1) << 8));
}

void PlantWindow::Desempaqueta()
{
    if (def_.bytesSaidas <= 0)
        return;
    const int32_t palabra = def_.bytesSaidas > 1 ? estado_.PalabraSaidas : estado_.ByteSaidas;
    for (int i = 1; i <= estado_.SinalE.count(); ++i) {
        const QComboBox *c = Cmb_E(i);
        estado_.SinalE[i] = palabra & peso(c ? c->currentIndex() : -1);
    }
}

void PlantWindow::Empaqueta()
{
    int64_t v = 0;
    for (int i = 1; i <= estado_.SinalS.count(); ++i) {
        const QComboBox *c = Cmb_S(i);
        v += int64_t(std::trunc(double(peso(c ? c->currentIndex() : -1)) * double(estado_.SinalS[i])));
    }
    estado_.ByteEntradas = uint8_t(v & 0xff);
    estado_.PalabraEntradas = uint16_t(v & 0xffff);
}

void PlantWindow::EscribeEntradas()
{
    escribeByteEntrada(0, uint8_t(estado_.PalabraEntradas & 0xff));
    if (def_.bytesEntradas > 1)
        escribeByteEntrada(1, uint8_t(estado_.PalabraEntradas >> 8));
}

void PlantWindow::TimerDatosTimer()
{
    RegrasAntes();
    LeSaidas();
    Desempaqueta();
    RegrasMaqueta();
    Empaqueta();
    EscribeEntradas();
    RegrasDespois();
}

void PlantWindow::ponEntradaAnaloxica(int k, double percent)
{
    if (!SpinIWL || !SpinIWH)
        return;
    const double l = SpinIWL->value(), h = SpinIWH->value();
    // The word carries 0 .. 65535; a plant value outside 0 .. 100 % cannot wrap round.
    const int v = int(std::clamp(std::trunc(l + (h - l) * percent / 100.0), 0.0, 65535.0));
    const auto hi = uint8_t(v / 256), lo = uint8_t(v % 256);
    if (io_.DriverPLC == drvCodesys) {
        const int w = SpinIW ? SpinIW->value() + k : 0;
        io_.EntradasCodesys.set(2 * w, hi);
        io_.EntradasCodesys.set(2 * w + 1, lo);
    } else if (io_.DriverPLC == drvSchneiderM221) {
        io_.EntradasDixitais.set(4 + 2 * k, hi);
        io_.EntradasDixitais.set(5 + 2 * k, lo);
    } else {
        io_.EntradasAnaloxicas.set(1 + 2 * k, hi);
        io_.EntradasAnaloxicas.set(2 + 2 * k, lo);
    }
}

double PlantWindow::saidaAnaloxica(int k) const
{
    if (!SpinQWL || !SpinQWH)
        return 0;
    int hi, lo;
    if (io_.DriverPLC == drvCodesys) {
        const int w = SpinQW ? SpinQW->value() + k : 0;
        hi = io_.SaidasCodesys.get(2 * w);
        lo = io_.SaidasCodesys.get(2 * w + 1);
    } else if (io_.DriverPLC == drvSchneiderM221) {
        hi = io_.SaidasDixitais.get(3 + 2 * k);
        lo = io_.SaidasDixitais.get(4 + 2 * k);
    } else {
        hi = io_.SaidasAnaloxicas.get(1 + 2 * k);
        lo = io_.SaidasAnaloxicas.get(2 + 2 * k);
    }
    const double l = SpinQWL->value(), h = SpinQWH->value();
    if (h == l)
        return 0; // no span: the output reads as 0 % and the tick goes on
    return (double(hi * 256 + lo) - l) * 100.0 / (h - l);
}

// ---------------------------------------------------------------- operator panel

void PlantWindow::Pulsa(int sinal)
{
    for (const PlantDefinition::Momentaneo &m : def_.momentaneos)
        if (m.sinal == sinal)
            estado_.SinalS[sinal] = m.repouso ? 0 : 1;
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(true); // a running period is not started again
}

void PlantWindow::TimerPulsadoresTimer()
{
    for (const PlantDefinition::Momentaneo &m : def_.momentaneos)
        estado_.SinalS[m.sinal] = m.repouso;
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(false);
}

void PlantWindow::Img_setaClick()
{
    if (def_.sinalSeta <= 0)
        return;
    estado_.SetaPulsada = !estado_.SetaPulsada;
    estado_.SinalS[def_.sinalSeta] = estado_.SetaPulsada ? 0 : 1;
    if (auto *seta = findChild<TImage *>(QStringLiteral("Img_seta"))) {
        seta->setPixmap(qbox::pictures::imaxesSeta().pixmap(estado_.SetaPulsada ? 1 : 0));
    }
}

void PlantWindow::SelectorChange()
{
    auto *sel = findChild<TuESelector *>(QStringLiteral("Selector"));
    if (!sel || def_.sinalSelector1 <= 0 || def_.sinalSelector2 <= 0)
        return;
    const int i = sel->itemIndex();
    estado_.SinalS[def_.sinalSelector1] = i == 0 ? 1 : 0;
    estado_.SinalS[def_.sinalSelector2] = i == 2 ? 1 : 0;
}
