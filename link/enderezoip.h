#pragma once
// The one reading of an IPv4 address typed in the connection dialog, shared by every
// client (Modbus TCP, FINS over UDP, S7): "a.b.c.d", four parts of one to three decimal
// digits, each at most 255. Leading zeros are decimal, as the user typed them: "010" is 10,
// so "127.000.000.001" is the loopback address.
#include <QStringView>
#include <cstdint>

namespace EnderezoIP {
// The address in host order; false (and `address` unchanged) for anything else.
bool le(QStringView text, uint32_t &address);
} // namespace EnderezoIP
