// What every plant window shares, checked on all eleven: an opening starts with the operator
// controls at rest whatever the last opening left behind (a pulse cut short by closing the
// window, a latched mushroom), and no caption of the window covers one of its combos in
// any language.
#include "modelstest.h"

#include "models/aparcamiento.h"
#include "models/cintas.h"
#include "models/depositoanaloxico.h"
#include "models/depositosimple.h"
#include "models/dosifica.h"
#include "models/embotella.h"
#include "models/mezclado.h"
#include "models/neumatica.h"
#include "models/semaforo.h"
#include "models/taladro.h"
#include "models/vagoneta.h"
#include "widgets/picturelists.h"

#include <QStyle>
#include <QToolButton>
#include <QTranslator>
#include <memory>

using namespace modelstest;

namespace {
struct Planta {
    const char *nome;
    std::function<PlantWindow *(ImaxeES &)> crea;
    EstadoMaqueta &(*estado)();
    QStringList botons; // the push buttons of "Panel de mando"
    bool seta;          // a latching emergency mushroom
};

template <typename W> PlantWindow *crea(ImaxeES &io) { return new W(nullptr, io); }

const std::vector<Planta> &plantas()
{
    static const std::vector<Planta> p = {
        {"cart", crea<Tfrm_vagoneta>, Tfrm_vagoneta::estadoModulo, {"Btn_Adiante", "Btn_Atras", "Btn_Emergencia"}, false},
        {"traffic lights", crea<Tfrm_semaforo>, Tfrm_semaforo::estadoModulo, {"Btn_Adiante", "Btn_Atras"}, true},
        {"simple tank", crea<Tfrm_depositosimple>, Tfrm_depositosimple::estadoModulo, {}, false},
        {"bottling", crea<Tfrm_embotella>, Tfrm_embotella::estadoModulo, {}, true},
        {"analog tank", crea<Tfrm_depositoanaloxico>, Tfrm_depositoanaloxico::estadoModulo, {}, false},
        {"mixing", crea<Tfrm_mezclado>, Tfrm_mezclado::estadoModulo,
         {"Btn_Adiante", "Btn_Emergencia", "SPB1", "SPB2", "SPB3", "SPB4", "SPB5"}, false},
        {"car park", crea<Tfrm_aparcamiento>, Tfrm_aparcamiento::estadoModulo,
         {"Btn_Adiante", "Btn_Emergencia", "Btn_Atras"}, false},
        {"machining", crea<Tfrm_taladro>, Tfrm_taladro::estadoModulo, {"Btn_Adiante", "Btn_Atras"}, true},
        {"dosing", crea<Tfrm_dosifica>, Tfrm_dosifica::estadoModulo, {"Btn_Adiante"}, true},
        {"pneumatics", crea<Tfrm_neumatica>, Tfrm_neumatica::estadoModulo, {"Btn_Adiante", "Btn_Atras"}, true},
        {"conveyors", crea<Tfrm_cintas>, Tfrm_cintas::estadoModulo, {"Btn_Adiante", "Btn_Atras"}, true},
    };
    return p;
}

void filasPlantas(bool (*quere)(const Planta &))
{
    QTest::addColumn<int>("planta");
    for (int i = 0; i < int(plantas().size()); ++i)
        if (quere(plantas()[size_t(i)]))
            QTest::newRow(plantas()[size_t(i)].nome) << i;
}

// Opened as the launcher opens it, every signal on its own bit, connected.
std::unique_ptr<PlantWindow> abre(const Planta &p, ImaxeES &io)
{
    std::unique_ptr<PlantWindow> w(p.crea(io));
    w->show(); // FormShow
    bitsDistintos(*w);
    if (w->SpinIW)
        w->SpinIW->setValue(4); // the analog words clear of the input bytes
    w->MnuConectarClick();
    return w;
}

// The signal a produced bit carries to the PLC (every signal on its own bit: i on bit i - 1).
int enviado(const PlantWindow &w, int sinal)
{
    const EstadoMaqueta &e = const_cast<PlantWindow &>(w).estado();
    return (e.PalabraEntradas >> (sinal - 1)) & 1;
}

bool mesmaImaxe(const QPixmap &a, const QPixmap &b) { return a.toImage() == b.toImage(); }

// Where a label's text is drawn, in the window's coordinates (clipped to the label).
QRect rectoTexto(const QLabel *l, const QWidget *w)
{
    const QRect cr = l->contentsRect();
    const int flags = int(QStyle::visualAlignment(l->layoutDirection(), l->alignment())) | Qt::TextShowMnemonic
                      | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect t = l->fontMetrics().boundingRect(cr, flags, l->text()).intersected(cr);
    return QRect(l->mapTo(w, t.topLeft()), t.size());
}
} // namespace

class tst_plantas : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        for (const Planta &p : plantas())
            p.estado().reinicia();
        Tfrm_cintas::planta().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Clicked, then closed before the 500 ms release: the next opening sends every button
    // at rest, as it was before the clicks.
    void pulseCutShortByClosingIsReleasedAtTheNextOpening_data()
    {
        filasPlantas([](const Planta &p) { return !p.botons.isEmpty(); });
    }
    void pulseCutShortByClosingIsReleasedAtTheNextOpening()
    {
        QFETCH(int, planta);
        const Planta &p = plantas()[size_t(planta)];
        TestClock clock;
        Conexion c;
        QVector<int> pulsados;
        Sinais repouso;
        {
            auto w = abre(p, c.io);
            QVERIFY(w->conectado());
            clock.advance(w->definicion().intervaloDatos); // the sensors as the plant stands
            repouso = w->estado().SinalS;
            for (const QString &n : p.botons) {
                auto *b = w->control<QToolButton>(n);
                QVERIFY2(b, qPrintable(n));
                QTest::mouseClick(b, Qt::LeftButton);
            }
            clock.advance(w->definicion().intervaloDatos);
            for (int i = 1; i <= repouso.count(); ++i)
                if (w->estado().SinalS[i] != repouso[i]) {
                    pulsados << i;
                    QCOMPARE(enviado(*w, i), w->estado().SinalS[i]); // the PLC got the press
                }
            QCOMPARE(pulsados.size(), p.botons.size()); // each click pressed its own signal
            clock.advance(200);                         // still within the pulse
            w->MnuSalirClick();
        }
        auto w = abre(p, c.io);
        QVERIFY(w->conectado());
        clock.advance(w->definicion().intervaloDatos);
        for (int i : std::as_const(pulsados)) {
            QCOMPARE(w->estado().SinalS[i], repouso[i]);
            QCOMPARE(enviado(*w, i), repouso[i]);
        }
        for (const QString &n : p.botons)
            QVERIFY2(!w->control<QToolButton>(n)->isDown(), qPrintable(n));
    }

    // Closed with the mushroom latched: the next opening shows it as the PLC gets it, and the
    // first click latches it again, picture and signal together.
    void mushroomShownAsItsSignalStandsAtTheNextOpening_data()
    {
        filasPlantas([](const Planta &p) { return p.seta; });
    }
    void mushroomShownAsItsSignalStandsAtTheNextOpening()
    {
        QFETCH(int, planta);
        const Planta &p = plantas()[size_t(planta)];
        const qbox::ImageList &seta = qbox::pictures::imaxesSeta();
        TestClock clock;
        Conexion c;
        int sinal = 0;
        {
            auto w = abre(p, c.io);
            QVERIFY(w->conectado());
            clock.advance(w->definicion().intervaloDatos);
            const Sinais antes = w->estado().SinalS;
            QTest::mouseClick(w->Img_seta, Qt::LeftButton);
            for (int i = 1; i <= antes.count(); ++i)
                if (w->estado().SinalS[i] != antes[i])
                    sinal = i;
            QVERIFY(sinal > 0);
            QCOMPARE(w->estado().SinalS[sinal], 0); // latched: the normally closed contact opens
            QVERIFY(mesmaImaxe(w->Img_seta->pixmap(), seta.pixmap(1)));
            w->MnuSalirClick();
        }
        auto w = abre(p, c.io);
        QVERIFY(w->conectado());
        clock.advance(w->definicion().intervaloDatos);
        const auto coinciden = [&] {
            const int s = w->estado().SinalS[sinal];
            return enviado(*w, sinal) == s && mesmaImaxe(w->Img_seta->pixmap(), seta.pixmap(s ? 0 : 1))
                   && w->estado().SetaPulsada == (s == 0);
        };
        QVERIFY(coinciden());
        const int agora = w->estado().SinalS[sinal];
        QTest::mouseClick(w->Img_seta, Qt::LeftButton);
        clock.advance(w->definicion().intervaloDatos);
        QCOMPARE(w->estado().SinalS[sinal], 1 - agora); // the first click changes what the PLC gets
        QVERIFY(coinciden());
    }

    // No caption stands over a combo: each label's drawn text against every combo of the
    // window, in each language.
    void noCaptionCoversACombo_data()
    {
        QTest::addColumn<int>("planta");
        QTest::addColumn<QString>("lang");
        for (int i = 0; i < int(plantas().size()); ++i)
            for (const char *lang : {"es", "gl", "en"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(plantas()[size_t(i)].nome),
                                                                     QLatin1String(lang))))
                    << i << QString::fromLatin1(lang);
    }
    void noCaptionCoversACombo()
    {
        QFETCH(int, planta);
        QFETCH(QString, lang);
        std::vector<std::unique_ptr<QTranslator>> catalogos;
        if (lang != QLatin1String("es"))
            for (const char *area : {"models", "link"}) {
                auto t = std::make_unique<QTranslator>();
                QVERIFY(t->load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_%1_%2.qm")
                                    .arg(QLatin1String(area), lang)));
                QVERIFY(QCoreApplication::installTranslator(t.get()));
                catalogos.push_back(std::move(t));
            }
        const auto volta = qScopeGuard([&] {
            for (auto &t : catalogos)
                QCoreApplication::removeTranslator(t.get());
        });
        Conexion c;
        std::unique_ptr<PlantWindow> w(plantas()[size_t(planta)].crea(c.io));
        w->show();
        const QList<QComboBox *> combos = w->findChildren<QComboBox *>();
        QVERIFY(!combos.isEmpty());
        QStringList cubertos;
        int vistos = 0;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (l->text().isEmpty() || !l->isVisibleTo(w.get()))
                continue;
            ++vistos;
            const QRect t = rectoTexto(l, w.get());
            for (QComboBox *cb : combos)
                if (cb->isVisibleTo(w.get()) && t.intersects(QRect(cb->mapTo(w.get(), QPoint(0, 0)), cb->size())))
                    cubertos << QStringLiteral("\"%1\" over %2").arg(l->text(), cb->objectName());
        }
        QVERIFY(vistos > 0);
        QVERIFY2(cubertos.isEmpty(), qPrintable(cubertos.join(QStringLiteral(", "))));
    }
};

QBOX_TEST(tst_plantas)
#include "tst_plantas.moc"
