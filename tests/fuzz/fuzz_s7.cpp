// Fuzz target of the S7 layer's reply checks. The first two bytes choose the reference the
// reply must answer and the length a read asked for; the rest is taken as the bytes that
// came from the socket: cut into TPKT frames, checked as a connection confirm and as data
// TPDUs, their user data joined into an S7 PDU, and that PDU checked as a setup, read and
// write reply. A read's destination is exactly as long as asked, so a byte written past it
// is caught by the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/nodave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint16_t ref = data[0];
    const int len = data[1] * 4;
    data += 2;
    size -= 2;

    std::vector<uint8_t> pdu;
    size_t at = 0;
    bool first = true;
    while (size - at >= size_t(daveWire::tpktHeader)) {
        const size_t n = daveWire::tpktLength(data + at);
        if (n == 0 || n > size - at)
            break;
        // Each frame in a buffer of its own length, as the layer receives it.
        std::vector<uint8_t> frame(data + at, data + at + n);
        if (first)
            daveWire::checkConnectConfirm(frame.data(), frame.size());
        first = false;
        size_t offset = 0;
        bool last = false;
        if (daveWire::checkDataFrame(frame.data(), frame.size(), &offset, &last) == daveResOK)
            pdu.insert(pdu.end(), frame.begin() + std::ptrdiff_t(offset), frame.end());
        at += n;
    }
    if (pdu.empty())
        pdu.assign(data, data + size); // also the raw bytes as a PDU

    std::vector<uint8_t> exact(pdu); // no slack past the PDU either
    int granted = -1;
    if (daveWire::checkSetupReply(exact.data(), exact.size(), ref, &granted) == daveResOK &&
        (granted < daveWire::minimumPDU || granted > daveWire::requestedPDU))
        __builtin_trap();
    daveWire::checkWriteReply(exact.data(), exact.size(), ref);
    std::vector<uint8_t> dest(static_cast<size_t>(len), 0xA5);
    std::vector<uint8_t> before = dest;
    const int r = daveWire::checkReadReply(exact.data(), exact.size(), ref, len, dest.data());
    if (r != daveResOK && dest != before)
        __builtin_trap(); // a failed check wrote into the destination
    return 0;
}
