#include "hilocintas.h"

#include <chrono>

std::atomic<int> THilo1::vivos_{0};
std::atomic<uint64_t> THilo1::trasParo_{0};

THilo1::THilo1(PlantaCintas &planta, int pausaMs) : planta_(planta), pausaMs_(pausaMs) { ++vivos_; }

THilo1::~THilo1()
{
    ParaEEspera();
    --vivos_;
}

void THilo1::Para()
{
    {
        std::lock_guard<std::mutex> l(paroMutex_);
        paro_ = true;
    }
    paroCond_.notify_all();
}

void THilo1::ParaEEspera()
{
    const bool corria = isRunning();
    uint64_t antes;
    {
        // Under the plant's lock no pass publishes: every pass counted after this one
        // was published after the request.
        std::lock_guard<std::mutex> l(planta_.mutex);
        antes = planta_.pasadas;
        Para();
    }
    wait();
    // The worker's last unlock comes before this lock: what it wrote is seen whole.
    std::lock_guard<std::mutex> l(planta_.mutex);
    if (corria)
        trasParo_ = planta_.pasadas - antes;
}

void THilo1::run()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> l(paroMutex_);
            if (paro_)
                return;
        }
        PosicionsCintas p;
        BandeirasCintas f;
        {
            std::lock_guard<std::mutex> l(planta_.mutex);
            p = planta_.pos;
            f = planta_.flag;
        }
        Pasada(p, f);
        {
            std::lock_guard<std::mutex> l(planta_.mutex);
            planta_.flag = f;
            ++planta_.pasadas;
        }
        planta_.publicada.notify_all();
        std::unique_lock<std::mutex> l(paroMutex_);
        paroCond_.wait_for(l, std::chrono::milliseconds(pausaMs_), [this] { return paro_; });
    }
}

void THilo1::Pasada(const PosicionsCintas &p, BandeirasCintas &f)
{
    const int32_t L = p.NivelD;
    const auto entre = [](int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; };

    // Support and fall, box 1 then box 2.
    for (int b = 1; b <= 2; ++b) {
        const int32_t X = p.CaixaX[b], Y = p.CaixaY[b], H = p.CaixaAlto[b];
        if (Y < 150 && X <= 215) {
            f.EnC1[b] = false;
            f.Cae[b] = true;
        }
        if (Y == 150 && entre(X, -25, 255)) {
            f.EnC1[b] = true;
            f.Cae[b] = false;
        }
        if (X < -25 || X > 255) {
            f.EnC1[b] = false;
            f.EnC2[b] = false;
            f.Cae[b] = !(f.EnD[b] || f.EnC3[b]); // as the previous pass left them
        }
        if (entre(X, 375, 655)) {
            if (Y + H == p.AltoC3) {
                f.EnC3[b] = true;
                f.Cae[b] = false;
            } else {
                f.EnC3[b] = false;
                if (L < p.AltoC3) // platform above the middle level
                    f.Cae[b] = X >= 415;
            }
        } else {
            f.EnC3[b] = false;
        }
        if (entre(X, 220, 410)) {
            if (Y + H == L) {
                f.EnD[b] = true;
                f.Cae[b] = false;
            } else {
                f.Cae[b] = true; // overhangs the platform without resting on it
            }
        } else {
            f.EnD[b] = false;
        }
        if (!f.EnC1[b] && !f.EnC3[b] && !f.EnD[b] && !f.EnC2[b])
            f.Cae[b] = true;
        if (Y == 350 && entre(X, -25, 255)) {
            f.EnC2[b] = true;
            f.Cae[b] = false;
        }
    }

    // Edge stops: box 1 against the ends of the belts and the sides of the platform; box 2
    // only from C2 against the side of the platform.
    const int32_t X1 = p.CaixaX[1], Y1 = p.CaixaY[1];
    f.ChoqueC1_Izq[1] = X1 == 260 && entre(L, 205, 265);
    f.ChoqueC2_Izq[1] = X1 == 260 && L >= 405;
    f.ChoqueC3_Der[1] = X1 == 370 && entre(L, 305, 365);
    f.ChoqueD_Der[1] = X1 == 215 && entre(L, 135, 195);
    f.ChoqueD_Izq[1] = X1 == 415 && entre(L, 235, 295);
    f.ChoqueD_Der[2] = p.CaixaX[2] == 215 && entre(L, 335, 395);

    // The lift may not come down onto box 1, nor rise with it under the end of C1.
    f.PodeBaixarD = !((entre(X1, 220, 255) && Y1 == 150 && L == 130) || (entre(X1, 220, 255) && Y1 == 350 && L == 330) ||
                      (entre(X1, 375, 410) && Y1 == 250 && L == 230));
    f.PodeSubirD = !(entre(X1, 220, 255) && Y1 == 220 && L == 270);

    // Platform sensors.
    f.DetectorFC11 = entre(X1, 315, 350) && Y1 < 185;
    f.DetectorFC10 = false;
    f.DetectorFC12 = false;
    for (int b = 1; b <= 2; ++b) {
        const int32_t X = p.CaixaX[b], Y = p.CaixaY[b];
        f.DetectorFC10 = f.DetectorFC10 || (entre(X, 310, 325) && entre(Y, 240, 290));
        f.DetectorFC12 = f.DetectorFC12 || (entre(X, 310, 325) && entre(Y, 340, 375));
    }
}
