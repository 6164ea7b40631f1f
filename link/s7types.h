#pragma once
// Types of the S7 communication layer that the I/O image holds. The layer itself defines
// the two structures; the image only keeps pointers to them.
#include <cstdint>

struct daveInterface;
struct daveConnection;

// The socket pair of the S7 layer: both members hold the socket that openSocket returned.
struct daveOSserialType {
    int32_t rfd = 0;
    int32_t wfd = 0;
};
