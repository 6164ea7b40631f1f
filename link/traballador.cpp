#include "traballador.h"

#include <QSocketNotifier>

#include "platform/platform.h"

Traballador::Traballador() : fio_([this] { bucle(); }) {}

Traballador::~Traballador()
{
    para();
    notificador_.reset();
    Plataforma::pechaAviso(aviso_);
}

void Traballador::para()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        parar_ = true;
    }
    cond_.notify_all();
    if (fio_.joinable())
        fio_.join();
}

void Traballador::envia(std::function<void()> tarefa)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!parar_) {
            cola_.push_back(std::move(tarefa));
            cond_.notify_all();
            return;
        }
    }
    tarefa(); // the thread has ended: nobody else touches the sockets now
}

void Traballador::executa(const std::function<void()> &tarefa)
{
    if (std::this_thread::get_id() == idFio_) {
        tarefa();
        return;
    }
    std::mutex m;
    std::condition_variable feito;
    bool rematou = false;
    envia([&] {
        tarefa();
        std::lock_guard<std::mutex> lock(m);
        rematou = true;
        feito.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    feito.wait(lock, [&] { return rematou; });
}

void Traballador::ponIntercambio(std::function<void()> intercambio, std::function<void()> rematado)
{
    correIntercambio_ = std::move(intercambio);
    rematado_ = std::move(rematado);
    aviso_ = Plataforma::abreAviso();
    if (aviso_ < 0)
        return;
    notificador_ = std::make_unique<QSocketNotifier>(qintptr(aviso_), QSocketNotifier::Read);
    QObject::connect(notificador_.get(), &QSocketNotifier::activated, &receptor_, [this] {
        Plataforma::recolleAviso(aviso_);
        rematado_();
    });
}

void Traballador::lanzaIntercambio()
{
    bool enCola = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        enCola = !parar_;
        intercambio_ = enCola ? Intercambio::Pedido : Intercambio::Correndo;
        antesDoIntercambio_ = tomadas_ + cola_.size();
    }
    if (!enCola) {
        correIntercambio(); // the thread has ended: nobody else touches the sockets now
        return;
    }
    // Outside the lock, so that the worker, once woken, does not wait for it.
    cond_.notify_one();
}

bool Traballador::intercambioRematado()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return intercambio_ == Intercambio::Libre;
}

void Traballador::agardaIntercambio()
{
    std::unique_lock<std::mutex> lock(mutex_);
    condRematado_.wait(lock, [this] { return intercambio_ == Intercambio::Libre; });
}

void Traballador::correIntercambio()
{
    correIntercambio_();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        intercambio_ = Intercambio::Libre;
    }
    condRematado_.notify_all();
    avisaRematado();
}

void Traballador::avisaRematado()
{
    if (aviso_ >= 0)
        Plataforma::sinalaAviso(aviso_);
    else
        QMetaObject::invokeMethod(&receptor_, rematado_, Qt::QueuedConnection);
}

void Traballador::bucle()
{
    // Handing the worker a task must not cost the interface thread its processor.
    Plataforma::FioSenPrioridadeAoEspertar();
    for (;;) {
        std::function<void()> tarefa;
        bool intercambia = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cond_.wait(lock, [this] { return parar_ || !cola_.empty() || intercambio_ == Intercambio::Pedido; });
            if (intercambio_ == Intercambio::Pedido && tomadas_ == antesDoIntercambio_) {
                intercambio_ = Intercambio::Correndo;
                intercambia = true;
            } else {
                if (cola_.empty())
                    return;
                tarefa = std::move(cola_.front());
                cola_.pop_front();
                ++tomadas_;
            }
        }
        if (intercambia)
            correIntercambio();
        else
            tarefa();
    }
}
