#include "grafica.h"

#include "link/mensaxes.h"
#include "widgets/ttimer.h"

#include <QChart>
#include <QCoreApplication>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValueAxis>
#include <algorithm>
#include <cerrno>

namespace {
const char *const ctx = "Tfrm_grafica";
QString tx(const char *s) { return QCoreApplication::translate(ctx, s); }
} // namespace

Tfrm_grafica::Tfrm_grafica(QWidget *owner, ImaxeES &io) : QDialog(owner), dono_(owner)
{
    Q_UNUSED(io); // the graph reads no PLC data
    setObjectName(QStringLiteral("frm_grafica"));
    // A title bar of its own, so that it can be moved off what it covers.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(600, 500);
    setMinimumSize(600, 500);

    Grafica = new QChart;
    Grafica->setBackgroundBrush(QColor(0xc0, 0xc0, 0xc0)); // silver
    Grafica->setTitleBrush(QColor(0x00, 0x00, 0xff));
    Grafica->legend()->setVisible(true);
    Grafica->legend()->setAlignment(Qt::AlignBottom);
    const auto serie = [&](const char *nome, const QColor &colour) {
        auto *s = new QLineSeries;
        s->setObjectName(QLatin1String(nome));
        s->setPen(QPen(colour, 2));
        Grafica->addSeries(s);
        return s;
    };
    Serie1 = serie("Serie1", QColor(0x00, 0x00, 0xff));
    Serie2 = serie("Serie2", QColor(0xff, 0x00, 0x00));
    EixoX = new QValueAxis;
    EixoY = new QValueAxis;
    EixoX->setRange(0, 100);
    EixoY->setRange(0, 100);
    EixoX->setLabelFormat(QStringLiteral("%g"));
    EixoY->setLabelFormat(QStringLiteral("%g"));
    EixoY->setLabelsAngle(-90); // left labels written vertically
    Grafica->addAxis(EixoX, Qt::AlignBottom);
    Grafica->addAxis(EixoY, Qt::AlignLeft);
    for (QLineSeries *s : {Serie1, Serie2}) {
        s->attachAxis(EixoX);
        s->attachAxis(EixoY);
    }
    auto *vista = new QChartView(Grafica, this);
    vista->setObjectName(QStringLiteral("Grafica"));
    vista->setRenderHint(QPainter::Antialiasing);

    Chk_Rec = new QCheckBox(this);
    Chk_Rec->setObjectName(QStringLiteral("Chk_Rec"));
    Ed_NomeArchivo = new QLineEdit(this);
    Ed_NomeArchivo->setObjectName(QStringLiteral("Ed_NomeArchivo"));
    Ed_NomeArchivo->setReadOnly(true);
    Btn_Archivo = new QPushButton(QStringLiteral("..."), this);
    Btn_Archivo->setObjectName(QStringLiteral("Btn_Archivo"));
    Btn_Archivo->setCursor(Qt::PointingHandCursor);
    QFont f = Btn_Archivo->font();
    f.setPixelSize(16);
    Btn_Archivo->setFont(f);
    vista_ = vista;
    coloca();

    // The check box's handler runs also when the code changes its state.
    connect(Chk_Rec, &QCheckBox::toggled, this, &Tfrm_grafica::Chk_RecClick);
    connect(Btn_Archivo, &QPushButton::clicked, this, &Tfrm_grafica::Btn_ArchivoClick);
    Temporizador = new TTimer(QStringLiteral("Temporizador"), 1000, this);
    connect(Temporizador, &TTimer::timeout, this, &Tfrm_grafica::TemporizadorTimer);
    retranslateUi();
}

void Tfrm_grafica::coloca()
{
    // The plot takes what the window grows by; the recorder row keeps to the bottom.
    const int w = width(), h = height();
    vista_->setGeometry(0, 0, w, h - 60);
    Chk_Rec->setGeometry(24, h - 43, 80, 19);
    Ed_NomeArchivo->setGeometry(104, h - 45, w - 176, 23);
    Btn_Archivo->setGeometry(w - 64, h - 45, 38, 23);
}

void Tfrm_grafica::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    coloca();
}

void Tfrm_grafica::retranslateUi()
{
    setWindowTitle(tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Gráfica")));
    Grafica->setTitle(tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Altura depósito - Válvula")));
    Serie1->setName(tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Nivel")));
    Serie2->setName(tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Válvula")));
    Chk_Rec->setText(tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Registrar")));
}

void Tfrm_grafica::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void Tfrm_grafica::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A restore from the task bar is no new showing: the curves and the numbering go on.
    if (e->spontaneous())
        return;
    centraNaPantalla();
    FormShow();
}

namespace {
// The window manager's frame around a window (none before it was first framed).
QMargins marcoDe(const QWidget *w)
{
    const QRect dentro = w->geometry(), fora = w->frameGeometry();
    return {dentro.left() - fora.left(), dentro.top() - fora.top(), fora.right() - dentro.right(),
            fora.bottom() - dentro.bottom()};
}
} // namespace

void Tfrm_grafica::centraNaPantalla()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // Before its first showing it has no frame yet: it will get one like the window it is
    // shown beside.
    QMargins marco = marcoDe(this);
    if (marco.isNull() && parentWidget())
        marco = marcoDe(parentWidget()->window());
    const QRect pantalla = s->availableGeometry();
    const QSize fora = size().grownBy(marco);
    const QPoint canto(pantalla.x() + (pantalla.width() - fora.width()) / 2 + marco.left(),
                       pantalla.y() + (pantalla.height() - fora.height()) / 2 + marco.top());
    setGeometry(QRect(canto, size())); // the client area: the frame goes round it
}

void Tfrm_grafica::mostraXunto(QWidget *fiestra)
{
    // A window running modally blocks every window but its own: the graph becomes one of them.
    if (fiestra && parentWidget() != fiestra)
        setParent(fiestra, windowFlags());
    show();
    raise();
    activateWindow();
}

void Tfrm_grafica::devolve()
{
    hide();
    if (parentWidget() != dono_)
        setParent(dono_, windowFlags());
}

void Tfrm_grafica::FormShow()
{
    Serie1->clear();
    Serie2->clear();
    ContadorMostras = 1;
}

void Tfrm_grafica::ponMinimoX(bool on)
{
    minimoX_ = on;
    axustaEixoX();
}

void Tfrm_grafica::ponMaximoX(bool on)
{
    maximoX_ = on;
    axustaEixoX();
}

void Tfrm_grafica::axustaEixoX()
{
    double lo = 0, hi = 100;
    const auto puntos = Serie1->points();
    if (!puntos.isEmpty()) {
        const auto [mn, mx] = std::minmax_element(puntos.begin(), puntos.end(),
                                                  [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        if (!minimoX_)
            lo = mn->x();
        if (!maximoX_)
            hi = std::max(mx->x(), lo + 1);
    }
    EixoX->setRange(lo, hi);
}

QString Tfrm_grafica::linea(int numero, double nivel, double valvula)
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const QChar tab(u'\t');
    return QString::number(numero) + tab + l.toString(nivel, 'g', 15) + tab + l.toString(valvula, 'g', 15);
}

void Tfrm_grafica::Btn_ArchivoClick()
{
    const QString nome = QFileDialog::getSaveFileName(this, QString(), Ed_NomeArchivo->text(),
                                                      tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Arquivos csv")) +
                                                          QStringLiteral(" (*.csv)"),
                                                      nullptr);
    if (nome.isEmpty())
        return;
    // The platform's dialog adds no extension on every system: ".csv" by default.
    Ed_NomeArchivo->setText(QFileInfo(nome).suffix().isEmpty() ? nome + QStringLiteral(".csv") : nome);
}

void Tfrm_grafica::Chk_RecClick()
{
    if (Chk_Rec->isChecked()) {
        if (Ed_NomeArchivo->text().isEmpty()) {
            Mensaxes::mostra(this, tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Seleccione un ficheiro onde gardar os datos")));
            Chk_Rec->setChecked(false);
            return;
        }
        ArquivoDatos = Ed_NomeArchivo->text();
        comezado_ = false;
        Temporizador->setEnabled(true);
    } else {
        // Every line is whole in the file when its tick ends: nothing is left to write out.
        Temporizador->setEnabled(false);
    }
}

void Tfrm_grafica::TemporizadorTimer()
{
    // A new file is created empty on the first tick; lines follow from the next one.
    if (!comezado_ && !QFileInfo::exists(Ed_NomeArchivo->text())) {
        QFile f(ArquivoDatos);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return falla(ArquivoDatos, f.errorString());
        comezado_ = true;
        return;
    }
    // Appended to, never truncated; once this recording has the file, it must still be there.
    // Unbuffered: every write reaches the system at once, and so does its refusal.
    QFile f(ArquivoDatos);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return falla(ArquivoDatos, f.errorString());
    comezado_ = true;
    const qint64 antes = f.size();
    const QByteArray texto = (linea(ContadorMostras, DatoNivel, DatoValvula) + QStringLiteral("\r\n")).toUtf8();
    if (QString razon; !escribeEnteiro(f, texto, razon)) {
        // The line the disk took only in part is cut back: the file ends with a whole line.
        if (!f.isSequential())
            f.resize(antes);
        return falla(ArquivoDatos, razon);
    }
    ++ContadorMostras;
}

bool Tfrm_grafica::escribeEnteiro(QFile &f, const QByteArray &texto, QString &razon)
{
    // A write the disk takes only in part reports no error of its own; the next one, with
    // nothing left to take, fails with the system's reason (a full disk says so).
    for (qint64 feito = 0; feito < texto.size();) {
        const qint64 n = f.write(texto.constData() + feito, texto.size() - feito);
        if (n <= 0) {
            razon = f.error() != QFileDevice::NoError ? f.errorString() : qt_error_string(errno);
            return false;
        }
        feito += n;
    }
    return true;
}

void Tfrm_grafica::falla(const QString &nome, const QString &razon)
{
    Temporizador->setEnabled(false);
    Mensaxes::mostra(this, tx(QT_TRANSLATE_NOOP("Tfrm_grafica", "Erro no acceso ao arquivo de datos. Detalles: ")) +
                               nome + QStringLiteral("/") + razon);
    Chk_Rec->setChecked(false);
}
