#pragma once
// The exchange worker: one thread of its own that owns the link's sockets and runs, one at a
// time and in the order given, the tasks the interface thread hands it (an exchange, a
// connect step of the connection dialog, the launcher's close). No socket is ever waited on
// by the interface thread: a slow or silent PLC only keeps this thread waiting.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

class Traballador {
public:
    Traballador();
    // Runs what is queued and ends the thread.
    ~Traballador();
    Traballador(const Traballador &) = delete;
    Traballador &operator=(const Traballador &) = delete;

    // Queues a task and returns at once.
    void envia(std::function<void()> tarefa);
    // Queues a task and waits until it has run (and every task queued before it). Called by
    // a task of the worker itself, it runs the task there and then.
    void executa(const std::function<void()> &tarefa);
    // Ends the thread after the tasks already queued; later tasks run on the caller's
    // thread. Called by the owner before the members the tasks use go away.
    void para();

    // The exchange, which runs every tick: a routine set once that the worker runs when asked,
    // in turn with the tasks (after those queued before the request, before those queued
    // after it), and a routine that then runs on the thread that set them, from its event
    // loop. Asking costs one wake of the worker and no allocation; so does the way back (an
    // eventfd watched by the loop; where there is none, a posted call). Set before the first
    // request, from the thread whose loop is to run `rematado`.
    void ponIntercambio(std::function<void()> intercambio, std::function<void()> rematado);
    // Asks for the exchange and returns at once. Only once the last one has run.
    void lanzaIntercambio();
    // Whether the exchange asked for last has run (true before the first).
    bool intercambioRematado();
    // Waits until it has run (not from a task of the worker).
    void agardaIntercambio();

private:
    void bucle();
    void correIntercambio();
    void avisaRematado();

    enum class Intercambio { Libre, Pedido, Correndo };

    // Tells the worker that there is work (a task, the exchange, the end): changed under
    // the mutex, then the worker woken; the worker sleeps on it directly, so a wake costs
    // one system call each side (a condition variable's would add the mutex's wake).
    void esperta();

    std::mutex mutex_;
    std::atomic<uint32_t> sinal_{0};
    std::condition_variable condRematado_;
    std::deque<std::function<void()>> cola_;
    // The tasks taken from the queue, and how many had been queued when the exchange was
    // asked for: it runs once the first have caught up with the second.
    unsigned long tomadas_ = 0;
    unsigned long antesDoIntercambio_ = 0;
    Intercambio intercambio_ = Intercambio::Libre;
    std::function<void()> correIntercambio_;
    std::function<void()> rematado_;
    int aviso_ = -1;
    std::unique_ptr<QSocketNotifier> notificador_;
    QObject receptor_; // where the result is posted without an eventfd
    bool parar_ = false;
    std::thread fio_;
    std::thread::id idFio_ = fio_.get_id(); // set once, before any task is queued
};
