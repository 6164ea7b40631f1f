#include "fiestraconectada.h"

#include "link/exchangetimer.h"
#include "link/ficheiroini.h"
#include "link/imaxees.h"
#include "link/mensaxes.h"
#include "widgets/aparencia.h"
#include "widgets/imaxe.h"
#include "widgets/panels.h"
#include "widgets/qtbehaviours.h"
#include "widgets/shapes.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

FiestraConectada::FiestraConectada(QWidget *owner, ImaxeES &io, const OpcionsFiestra &opcions)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      io_(io), op_(opcions)
{
    QFont f = fonteDoPrograma();
    if (op_.fontePx > 0)
        f.setPixelSize(op_.fontePx);
    setFont(f);

    // The client area keeps its designed size below the menu, whatever the menu's height.
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    menu_ = new QMenuBar(this);
    menu_->setObjectName(op_.nomeMenu);
    menu_->setNativeMenuBar(false);
    lay->setMenuBar(menu_);
    cliente_ = new QWidget(this);
    cliente_->setObjectName(QStringLiteral("Cliente"));
    cliente_->setFixedSize(1024, op_.altoCliente);
    lay->addWidget(cliente_);
    if (op_.fondo)
        imaxe(cliente_, QStringLiteral(":/pictures/common/fondo.svg"), QRect(0, 0, 1024, op_.altoCliente), op_.nomeFondo);

    maqueta_ = panel(cliente_, op_.nomeMaqueta, op_.geoMaqueta);
    configuracion_ = panel(cliente_, op_.nomeConfiguracion, op_.geoConfiguracion);
    maqueta_->setEnabled(false); // the plant cannot be clicked before a connect
    panelConectado_ = maqueta_;

    const auto accion = [this](const QString &nome, void (FiestraConectada::*slot)()) {
        QAction *a = menu_->addAction(QString());
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MnuConectar = accion(op_.nomeConectar, &FiestraConectada::MnuConectarClick);
    MnuDesconectar = accion(op_.nomeDesconectar, &FiestraConectada::MnuDesconectarClick);
    MnuSalir = accion(op_.nomeSalir, &FiestraConectada::MnuSalirClick);
    MnuDesconectar->setEnabled(false);

    TimerDatos = new TTimer(QStringLiteral("TimerDatos"), op_.intervaloDatos, this);
    connect(TimerDatos, &TTimer::timeout, this, [this] { TimerDatosTimer(); });
    lay->activate(); // the fixed size holds from the start, shown or not
}

FiestraConectada::~FiestraConectada()
{
    // The window's own class is gone by now, so no handler of it may run: neither for the
    // typing the settings write ends nor for the typing a spin ends when the dialog's own
    // destructor hides it. What was typed is still taken, only silently.
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
    // Nor may its timers fire (a pulse release, a barrier still moving after "&Salir"): a save
    // that fails opens a message box, whose event loop would run them.
    for (TTimer *t : findChildren<TTimer *>())
        t->setEnabled(false);
    FormDestroy();
}

void FiestraConectada::FormDestroy()
{
    // The controls are children of the window and still alive here; a failure is reported
    // over the owner, as the window is going away.
    if (op_.gardaAoPechar)
        escribeIni(parentWidget());
}

// ---------------------------------------------------------------- layout helpers

TBGRAPanel *FiestraConectada::panel(QWidget *parent, const QString &nome, const QRect &geo)
{
    auto *p = new TBGRAPanel(parent);
    p->setObjectName(nome);
    p->setGeometry(geo);
    return p;
}

QLabel *FiestraConectada::texto(QWidget *parent, const char *source, const QRect &geo, const char *nome,
                                const char *contexto)
{
    auto *l = new QLabel(parent);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    l->setGeometry(geo);
    const char *ctx = contexto ? contexto : op_.contexto;
    textos_.append({l, ctx, source});
    l->setText(QCoreApplication::translate(ctx, source));
    return l;
}

QLabel *FiestraConectada::etiqueta(QWidget *parent, const QString &nome, int left, int top, const QString &text)
{
    auto *l = new QLabel(text, parent);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QWidget *FiestraConectada::imaxe(QWidget *parent, const QString &picture, const QRect &geo, const QString &nome)
{
    auto *w = new TImage(picture, parent);
    if (!nome.isEmpty())
        w->setObjectName(nome);
    w->setGeometry(geo);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QSpinBox *FiestraConectada::spin(QWidget *parent, const char *nome, const QRect &geo, int min, int max)
{
    auto *s = new qbox::SpinEdit(parent);
    s->setObjectName(QLatin1String(nome));
    s->setGeometry(geo);
    s->setRange(min, max);
    return s;
}

void FiestraConectada::cable(QWidget *parent, int x1, int y1, int x2, int y2, const QColor &colour)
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

QAction *FiestraConectada::engadeMenu(const char *nome, const char *source)
{
    auto *a = new QAction(trFiestra(source), this);
    a->setObjectName(QLatin1String(nome));
    menu_->insertAction(MnuSalir, a);
    menus_.append({a, source});
    return a;
}

TTimer *FiestraConectada::creaTimer(const char *nome, int intervalMs, unsigned paro, std::function<void()> tick,
                                    bool atendePendentes)
{
    auto *t = new TTimer(QLatin1String(nome), intervalMs, this);
    timers_.append({t, paro});
    if (tick)
        connect(t, &TTimer::timeout, this, [tick = std::move(tick), atendePendentes] {
            if (atendePendentes)
                QCoreApplication::processEvents();
            tick();
        });
    return t;
}

QString FiestraConectada::trFiestra(const char *source) const
{
    return QCoreApplication::translate(op_.contexto, source);
}

QWidget *FiestraConectada::busca(const QString &name) const
{
    auto it = controis_.constFind(name);
    if (it != controis_.constEnd() && *it)
        return *it;
    QWidget *w = findChild<QWidget *>(name);
    controis_.insert(name, w);
    return w;
}

// ---------------------------------------------------------------- texts

void FiestraConectada::retranslateUi()
{
    QString caption = trFiestra(op_.caption);
    if (conectado_)
        caption += Mensaxes::sufixoConectado(io_.IPPLC, op_.sufixoNomeaVisualPLC && io_.DriverPLC == drvVisualPLC);
    setWindowTitle(caption);
    MnuConectar->setText(Mensaxes::conectar());
    MnuDesconectar->setText(Mensaxes::desconectar());
    MnuSalir->setText(Mensaxes::salir());
    for (const Menu &m : menus_)
        m.accion->setText(trFiestra(m.source));
    maqueta_->setCaption(Mensaxes::maqueta());
    configuracion_->setCaption(Mensaxes::configuracion());
    for (const Texto &t : textos_)
        if (t.label)
            t.label->setText(QCoreApplication::translate(t.contexto, t.source));
    retranslateMarco();
}

void FiestraConectada::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------- opening and closing

void FiestraConectada::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return; // back from the task bar: not a new opening
    if (!centrado_) {
        // Centred on the screen, not on the launcher that owns it.
        centrado_ = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    FormShow();
}

void FiestraConectada::paraTimers(Paro paro)
{
    for (const TimerFiestra &t : timers_)
        if (t.paro & paro)
            t.timer->setEnabled(false);
    TimerDatos->setEnabled(false);
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOff();
}

void FiestraConectada::MnuSalirClick()
{
    paraTimers(ParoSalir);
    saindo_ = true;
    close();
    saindo_ = false;
}

void FiestraConectada::WMSysCommand(int command)
{
    if (command == SC_CLOSE)
        close(); // closeEvent stops what the close box stops
}

void FiestraConectada::closeEvent(QCloseEvent *e)
{
    // The close box and Alt+F4 end here, and so does "&Salir" after its own steps: nothing of
    // the window or the exchange may run on once the window is gone.
    if (!saindo_)
        paraTimers(ParoPecha);
    PasosPeche();
    QDialog::closeEvent(e);
}

void FiestraConectada::reject()
{
    // Reached through the close box; the exchange stops first whatever the way.
    if (!saindo_)
        paraTimers(ParoPecha);
    QDialog::reject();
}

void FiestraConectada::keyPressEvent(QKeyEvent *e)
{
    // Escape does not leave the window; only "&Salir" and the close box do.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- settings

void FiestraConectada::rexistraClave(const QString &clave, QWidget *control, bool bloqueado)
{
    Q_ASSERT_X(control, "rexistraClave", qPrintable(clave));
    claves_.append({clave, control});
    if (bloqueado)
        rexistraBloqueable(control);
}

void FiestraConectada::rexistraBloqueable(QWidget *control)
{
    if (control && !bloqueables_.contains(control))
        bloqueables_.append(control);
}

QVector<FiestraConectada::Clave> FiestraConectada::claves() const
{
    if (ordeClaves_.isEmpty())
        return claves_;
    QVector<Clave> out;
    for (const QString &k : ordeClaves_) {
        auto it = std::find_if(claves_.begin(), claves_.end(), [&](const Clave &c) { return c.clave == k; });
        out.append(it != claves_.end() ? *it : Clave{k, nullptr});
    }
    return out;
}

QStringList FiestraConectada::clavesSenControl() const
{
    QStringList out;
    const QVector<Clave> ks = claves();
    for (const Clave &c : ks)
        if (!c.control)
            out << c.clave;
    for (const Clave &c : claves_)
        if (std::none_of(ks.begin(), ks.end(), [&](const Clave &k) { return k.clave == c.clave && k.control; }))
            out << c.clave;
    return out;
}

void FiestraConectada::LeeIni()
{
    FicheiroIni ini;
    QVector<QPair<QString, int>> rexeitados;
    for (const Clave &k : claves()) {
        const int32_t v = ini.ReadInteger(op_.seccion, k.clave, 0);
        QWidget *w = k.control;
        if (auto *c = qobject_cast<QComboBox *>(w))
            qbox::setComboIndex(*c, v);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            qbox::setSpinValue(*s, v);
        else if (auto *r = qobject_cast<TRadioGroup *>(w)) {
            if (v < -1 || v >= r->count())
                rexeitados.append({k.clave, v});
            r->setItemIndex(v);
        }
    }
    if (!rexeitados.isEmpty())
        valoresRexeitados(rexeitados);
    trasLeeIni();
}

bool FiestraConectada::EscribeIni() { return escribeIni(isVisible() ? this : parentWidget()); }

bool FiestraConectada::escribeIni(QWidget *parent)
{
    qbox::terminaTecleo(*this);
    FicheiroIni ini;
    for (const Clave &k : claves()) {
        QWidget *w = k.control;
        int32_t v = 0;
        if (auto *c = qobject_cast<QComboBox *>(w))
            v = c->currentIndex();
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            v = s->value();
        else if (auto *r = qobject_cast<TRadioGroup *>(w))
            v = r->itemIndex();
        else
            continue;
        ini.WriteInteger(op_.seccion, k.clave, v);
    }
    return ini.garda(parent);
}

// ---------------------------------------------------------------- lock, caption

void FiestraConectada::DesactivaComponentes() { bloqueaConfiguracion(true); }

void FiestraConectada::ActivaComponentes() { bloqueaConfiguracion(false); }

void FiestraConectada::bloqueaConfiguracion(bool bloqueado)
{
    for (QWidget *w : std::as_const(bloqueables_))
        if (w)
            w->setEnabled(!bloqueado);
    BloqueaExtra(bloqueado);
    MnuDesconectar->setEnabled(bloqueado);
    MnuConectar->setEnabled(!bloqueado);
}

void FiestraConectada::PonCaption() { setWindowTitle(Mensaxes::senSufixo(windowTitle())); }

// ---------------------------------------------------------------- connect, disconnect

Disposicion::Ocupacion FiestraConectada::ocupacionConexion(int familia)
{
    struct Conexion {
        int32_t ne, ns, nea, de, dea, ds, dsa;
        bool ana;
    };
    const Conexion antes{io_.NumEntradas,    io_.NumSaidas, io_.NumEntradasAna, io_.DirEntradas,
                         io_.DirEntradasAna, io_.DirSaidas, io_.DirSaidasAna,   io_.UsaAnaloxicas};
    EscribeImaxeConexion();
    Disposicion::Ocupacion o = Disposicion::ocupacion(io_, familia);
    io_.NumEntradas = antes.ne, io_.NumSaidas = antes.ns, io_.NumEntradasAna = antes.nea;
    io_.DirEntradas = antes.de, io_.DirEntradasAna = antes.dea, io_.DirSaidas = antes.ds, io_.DirSaidasAna = antes.dsa;
    io_.UsaAnaloxicas = antes.ana;
    return o;
}

void FiestraConectada::MnuConectarClick()
{
    qbox::terminaTecleo(*this);
    if (!io_.PLCConectado) {
        Mensaxes::mostra(this, Mensaxes::par(Mensaxes::rscadena3(), Mensaxes::rscadena4()));
        return;
    }
    const QString motivo = rexeitamento();
    if (!motivo.isEmpty()) {
        Mensaxes::mostra(this, motivo);
        return;
    }
    // A settings file that cannot be written is reported; the settings are held for the run
    // and the connect goes on.
    EscribeIni();
    DesactivaComponentes();
    if (panelConectado_)
        panelConectado_->setEnabled(true);
    // The input side of the image starts clear: the families that send fixed blocks (the ten
    // Codesys registers, the Schneider frame, the M221's 24 coils, VisualPLC's three bytes)
    // would otherwise carry, in the bytes this window does not fill, what the window used
    // before left there.
    io_.comezaConexionFiestra();
    EscribeImaxeConexion();
    PasosConexion();
    EscribeEntradasConexion();
    if (io_.TiempoLecturaEscritura)
        io_.TiempoLecturaEscritura->switchOn();
    TimerDatos->setEnabled(true);
    for (const TimerFiestra &t : std::as_const(timers_))
        if (t.paro & ArrancaConectar)
            t.timer->setEnabled(true);
    conectado_ = true;
    setWindowTitle(windowTitle() +
                   Mensaxes::sufixoConectado(io_.IPPLC, op_.sufixoNomeaVisualPLC && io_.DriverPLC == drvVisualPLC));
}

void FiestraConectada::MnuDesconectarClick()
{
    paraTimers(ParoDesconectar);
    ActivaComponentes();
    if (panelConectado_)
        panelConectado_->setEnabled(false);
    PasosDesconexion();
    conectado_ = false;
    PonCaption();
}
