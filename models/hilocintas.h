#pragma once
// The box support worker of the conveyor plant: pass after pass it works out from the
// positions of the two boxes and the lift's platform which box rests where, which falls,
// which moves an edge blocks, whether the lift may move, and the three platform sensors.
// It moves nothing; the window's timers read its flags and do the moving.
//
// Consistency: the window holds `mutex` through every timer tick that moves something or
// reads flags. A pass copies the positions under the lock, works on its copy with the
// flags of the last pass, and publishes the new flags as a whole under the lock, so a
// tick never sees a half-done pass and a pass never sees a half-done tick. The pause
// between passes waits on a condition that a stop request wakes at once.
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Positions in pixels of the plant panel, y downwards; boxes 1 and 2 at [1] and [2].
struct PosicionsCintas {
    int32_t CaixaX[3] = {0, 20, 20};
    int32_t CaixaY[3] = {0, 150, 350};
    int32_t CaixaAlto[3] = {0, 50, 50};
    int32_t AltoC3 = 300;
    int32_t NivelD = 300;
};

// What a pass works out; boxes at [1] and [2].
struct BandeirasCintas {
    bool EnC1[3] = {}, EnC2[3] = {}, EnC3[3] = {}, EnD[3] = {};
    bool Cae[3] = {};
    bool ChoqueD_Der[3] = {}, ChoqueC3_Der[3] = {}, ChoqueD_Izq[3] = {};
    bool ChoqueC1_Izq[3] = {}, ChoqueC2_Izq[3] = {};
    bool PodeSubirD = false, PodeBaixarD = false;
    bool DetectorFC10 = false, DetectorFC11 = false, DetectorFC12 = false;
    bool operator==(const BandeirasCintas &) const = default;
};

// The plant state the window and the worker share.
struct PlantaCintas {
    std::mutex mutex;
    PosicionsCintas pos;  // written by the window's timers under `mutex`
    BandeirasCintas flag; // published by the worker under `mutex`
    uint64_t pasadas = 0; // passes published so far
    std::condition_variable publicada;
    void reinicia()
    {
        std::lock_guard<std::mutex> l(mutex);
        pos = PosicionsCintas();
        flag = BandeirasCintas();
    }
};

class THilo1 : public QThread {
    Q_OBJECT
public:
    // `pausaMs` between passes. The thread is made suspended; start() runs it.
    explicit THilo1(PlantaCintas &planta, int pausaMs = 5);
    ~THilo1() override;

    // One pass over a set of positions: the flags of the previous pass in, the new ones out.
    static void Pasada(const PosicionsCintas &p, BandeirasCintas &f);

    // Asks for the end: the pass under way completes, no new one begins, a pause ends now.
    void Para();
    // Para, then waits for the thread to end.
    void ParaEEspera();

    // Passes published between the last stop request of a running worker and its end: the
    // pass under way when the request came, so 0 or 1 (the pause after it ends at once).
    static uint64_t pasadasTrasParo() { return trasParo_.load(); }

    // Worker objects alive (for the tests of connect and disconnect).
    static int vivos() { return vivos_.load(); }

protected:
    void run() override; // Execute

private:
    PlantaCintas &planta_;
    const int pausaMs_;
    std::mutex paroMutex_;
    std::condition_variable paroCond_;
    bool paro_ = false;
    static std::atomic<int> vivos_;
    static std::atomic<uint64_t> trasParo_;
};
