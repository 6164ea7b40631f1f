#pragma once
// A request to stop waiting, made from another thread. The worker runs the connection
// dialog's steps (and, for the close, the exchanges) inside an Ambito of such a token: every
// socket wait of the link on that thread then waits in short slices and gives up, as a
// failed wait, as soon as the token is requested. So the user's "&Cancelar" or the close ends
// a wait on a silent PLC at once instead of after its whole time-out.
#include <atomic>

class Cancelacion {
public:
    // The longest a wait goes on after the request.
    static constexpr int FatiaMs = 10;

    void pide() { pedida_.store(true); }
    // Withdraws the request: later waits go on as usual.
    void retira() { pedida_.store(false); }
    bool pedida() const { return pedida_.load(); }

    // The token the waits of the calling thread look at (none: they wait their whole time).
    static const Cancelacion *actual();

    // Makes a token the calling thread's own for a scope.
    class Ambito {
    public:
        explicit Ambito(const Cancelacion &c);
        ~Ambito();
        Ambito(const Ambito &) = delete;
        Ambito &operator=(const Ambito &) = delete;

    private:
        const Cancelacion *antes_;
    };

private:
    std::atomic<bool> pedida_{false};
};
