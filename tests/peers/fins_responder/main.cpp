// fins_responder: answers FINS commands in UDP datagrams like a small Omron controller.
//
//   fins_responder [port]      binds 127.0.0.1:<port> (default 0: the system picks one)
//
// On start it prints "port <n>" on stdout. Commands on stdin, one a line, each answered by
// one line on stdout (the datagrams already received are handled before every command):
//   set <area> <word> <value>...   area CIO or W; values hex 0..ffff      -> "ok"
//   get <area> <word> <count>                                             -> "words <hex>..."
//   served                         number of datagrams answered so far    -> "served <n>"
//   quit                           (end of input also ends the responder)
// Anything wrong on a command line gives "error <reason>".
//
// FINS commands served: 01 01 memory area read and 01 02 memory area write on the word areas
// CIO (0xB0) and W (0xB1), 6144 words each (a W area larger than a small controller's, so
// tests can use word addresses above 511); 05 01 controller data read. Every other
// command, area or range gets a reply with an error end code and no data.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// End codes (main code, sub code).
constexpr uint16_t endNormal = 0x0000;
constexpr uint16_t endUndefinedCommand = 0x0401;
constexpr uint16_t endCommandTooShort = 0x1002;
constexpr uint16_t endDataMismatch = 0x1003;
constexpr uint16_t endNoSuchArea = 0x1101;
constexpr uint16_t endAddressDesignation = 0x1103;
constexpr uint16_t endAddressExceeded = 0x1104;
constexpr uint16_t endResponseTooLong = 0x110B;

constexpr int maxElements = 999;

struct Area {
    const char *name;
    std::vector<uint16_t> words;
};

std::map<uint8_t, Area> areas = {
    {0xB0, {"CIO", std::vector<uint16_t>(6144, 0)}},
    {0xB1, {"W", std::vector<uint16_t>(6144, 0)}},
};

unsigned long served = 0;

Area *areaByName(const std::string &name)
{
    for (auto &a : areas)
        if (name == a.second.name)
            return &a.second;
    return nullptr;
}

using Bytes = std::vector<uint8_t>;

void put16(Bytes &b, unsigned v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// Reply header: addresses swapped, SID and command echoed, then the end code.
Bytes replyHeader(const uint8_t *cmd, uint16_t endCode)
{
    Bytes r = {0xC0, 0x00, 0x02, cmd[6], cmd[7], cmd[8], cmd[3], cmd[4], cmd[5], cmd[9], cmd[10], cmd[11]};
    put16(r, endCode);
    return r;
}

std::string padded(const char *text, size_t n)
{
    std::string s(text);
    s.resize(n, ' ');
    return s;
}

Bytes handle(const uint8_t *d, size_t n)
{
    const uint16_t command = uint16_t(d[10] << 8 | d[11]);
    const uint8_t *param = d + 12;
    const size_t plen = n - 12;

    if (command == 0x0101 || command == 0x0102) {
        if (plen < 6)
            return replyHeader(d, endCommandTooShort);
        auto it = areas.find(param[0]);
        if (it == areas.end())
            return replyHeader(d, endNoSuchArea);
        std::vector<uint16_t> &mem = it->second.words;
        const size_t start = size_t(param[1] << 8 | param[2]);
        const uint8_t bit = param[3];
        const size_t count = size_t(param[4] << 8 | param[5]);
        if (bit != 0 || count == 0)
            return replyHeader(d, endAddressDesignation);
        if (count > maxElements)
            return replyHeader(d, endResponseTooLong);
        if (start + count > mem.size())
            return replyHeader(d, endAddressExceeded);
        if (command == 0x0101) {
            if (plen != 6)
                return replyHeader(d, endDataMismatch);
            Bytes r = replyHeader(d, endNormal);
            for (size_t i = 0; i < count; ++i)
                put16(r, mem[start + i]);
            return r;
        }
        if (plen != 6 + 2 * count)
            return replyHeader(d, endDataMismatch);
        for (size_t i = 0; i < count; ++i)
            mem[start + i] = uint16_t(param[6 + 2 * i] << 8 | param[7 + 2 * i]);
        return replyHeader(d, endNormal);
    }

    if (command == 0x0501) {
        // No parameter: everything; 0x00: model, version and system words; 0x01: area data.
        const int what = plen == 0 ? -1 : param[0];
        if (what != -1 && what != 0x00 && what != 0x01)
            return replyHeader(d, endAddressDesignation);
        Bytes r = replyHeader(d, endNormal);
        if (what == -1 || what == 0x00) {
            for (char c : padded("CJ2M-CPU31", 20))
                r.push_back(uint8_t(c));
            for (char c : padded("02.01", 20))
                r.push_back(uint8_t(c));
            r.insert(r.end(), 40, 0x00); // system use: DIP switches, largest EM bank ...
        }
        if (what == -1 || what == 0x01) {
            put16(r, 0x0000); // program area size (k steps)
            r.push_back(23); // IOM size (k words)
            put16(r, 32768); // DM words
            r.push_back(8); // timer/counter size
            r.push_back(0); // EM banks without file memory
            r.push_back(0); // reserved
            r.push_back(0); // memory card type: none
            r.push_back(0); // reserved
            put16(r, 0x0000); // memory card size
        }
        if (what == -1) {
            r.insert(r.end(), 64, 0x00); // CPU bus unit configuration: none
            r.push_back(0x00); // CPU unit information
            r.push_back(0x00); // remote I/O data
        }
        return r;
    }

    return replyHeader(d, endUndefinedCommand);
}

void serveDatagrams(int fd)
{
    for (;;) {
        uint8_t buf[2048];
        sockaddr_in from{};
        socklen_t flen = sizeof from;
        ssize_t n = recvfrom(fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &flen);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waiting
        }
        // A FINS command needs its header and command code; responses (ICF bit 6) and anything
        // shorter are not answered, nor commands that ask for no response (ICF bit 0).
        if (n < 12 || (buf[0] & 0x40) != 0)
            continue;
        Bytes reply = handle(buf, size_t(n));
        if (buf[0] & 0x01)
            continue;
        sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), flen);
        ++served;
    }
}

bool parseHex(const std::string &s, unsigned long &v)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    v = std::strtoul(s.c_str(), &end, 16);
    return errno == 0 && *end == '\0';
}

bool parseDec(const std::string &s, unsigned long &v)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    v = std::strtoul(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

std::string command(const std::string &line, bool &quit)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "quit") {
        quit = true;
        return "bye";
    }
    if (verb == "served")
        return "served " + std::to_string(served);
    if (verb != "set" && verb != "get")
        return "error unknown command";
    std::string areaName, wordText;
    in >> areaName >> wordText;
    Area *area = areaByName(areaName);
    unsigned long word = 0;
    if (!area)
        return "error unknown area";
    if (!parseDec(wordText, word) || word >= area->words.size())
        return "error bad word address";
    std::vector<std::string> rest;
    for (std::string t; in >> t;)
        rest.push_back(t);
    if (verb == "set") {
        if (rest.empty() || word + rest.size() > area->words.size())
            return "error bad values";
        std::vector<uint16_t> values;
        for (const auto &t : rest) {
            unsigned long v = 0;
            if (!parseHex(t, v) || v > 0xFFFF)
                return "error bad value";
            values.push_back(uint16_t(v));
        }
        for (size_t i = 0; i < values.size(); ++i)
            area->words[word + i] = values[i];
        return "ok";
    }
    unsigned long count = 0;
    if (rest.size() != 1 || !parseDec(rest[0], count) || word + count > area->words.size())
        return "error bad count";
    std::string out = "words";
    char hex[8];
    for (unsigned long i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, " %04x", area->words[word + i]);
        out += hex;
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long port = 0;
    if (argc > 1 && (!parseDec(argv[1], port) || port > 65535)) {
        std::fprintf(stderr, "usage: %s [port]\n", argv[0]);
        return 2;
    }
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::perror("socket");
        return 1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        std::perror("bind");
        return 1;
    }
    socklen_t alen = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &alen);
    std::printf("port %u\n", unsigned(ntohs(addr.sin_port)));
    std::fflush(stdout);

    std::string pending;
    bool quit = false;
    while (!quit) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        serveDatagrams(fd);
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[4096];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0)
                break; // the test went away
            pending.append(buf, size_t(n));
            size_t nl;
            while (!quit && (nl = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                serveDatagrams(fd); // datagrams sent before this command are handled first
                std::printf("%s\n", command(line, quit).c_str());
                std::fflush(stdout);
            }
        }
    }
    close(fd);
    return 0;
}
