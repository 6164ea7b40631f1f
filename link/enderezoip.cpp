/*
 * Reads dotted IPv4 text into one host-order value, part by part, accepting only four
 * dot-separated parts of one to three digits, each at most 255, with nothing after.
 */
#include "enderezoip.h"

namespace EnderezoIP {

bool le(QStringView text, uint32_t &address)
{
    uint32_t a = 0;
    int parts = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (parts < 4) {
        uint32_t v = 0;
        int digits = 0;
        // A fourth digit stops the part, so "1234.0.0.1" then fails the dot check.
        while (i < n && digits < 3 && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            v = v * 10 + uint32_t(text[i].unicode() - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || v > 255)
            return false;
        a = a << 8 | v;
        if (++parts < 4) {
            if (i >= n || text[i] != QLatin1Char('.'))
                return false;
            ++i;
        }
    }
    if (i != n)
        return false;
    address = a;
    return true;
}

} // namespace EnderezoIP
