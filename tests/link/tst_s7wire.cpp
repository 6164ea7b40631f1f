// The S7 layer's frames and its transport: requests byte for byte, every check of a reply,
// and the socket side (segmented replies, silence, a peer that hangs up) against a scripted
// peer whose answers are queued before the call.
#include "qboxtest.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "link/nodave.h"

namespace {

using Bytes = QByteArray;

// Tests the S7 wire layer by building reply PDUs and frames in small helpers and checking both the
// pure daveWire encoders and checkers and the blocking connection calls that use them. The helpers
// nest: ack builds a reply PDU from parameters and data, readData and the reply builders fill
// those parts, and dataFrame or tpkt wraps the result in one frame. Data-driven tests feed these
// bytes to the checkers and require that a failure leaves output pointers and buffers untouched.
// Transport tests use Scripted in a fixed order: open, then say to queue the peer's answers, then
// connect, read or write, and finally heard to inspect what the layer sent.
Bytes hex(const char *text) { return QByteArray::fromHex(text); }
// Turns the byte vectors returned by the daveWire request builders into QByteArray, so they
// compare against hex literals and print as hex on failure.
Bytes of(const std::vector<uint8_t> &v) { return Bytes(reinterpret_cast<const char *>(v.data()), int(v.size())); }
// Gives the checkers a view of a QByteArray's bytes; the pointer is only valid while that array
// lives, so temporaries may be passed only within a single expression.
const uint8_t *u8(const Bytes &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }

// Writes the low 16 bits big-endian, high byte first; 480 gives 01 e0 and 0x1234 gives 12 34.
Bytes be16(int v) { return Bytes(1, char(v >> 8)) + Bytes(1, char(v)); }

// An S7 reply PDU: header of an acknowledgement with data, then parameters and data.
Bytes ack(int ref, const Bytes &params, const Bytes &data, int errClass = 0, int errCode = 0,
          int rosctr = 3)
{
    // Builds a 12-byte header (protocol byte 0x32, rosctr, two zero bytes, reference, parameter
    // length, data length, error class, error code), then appends the parameters and data; both
    // length fields come from the actual sizes, so only a later cut or append makes them wrong.
    return hex("32") + Bytes(1, char(rosctr)) + hex("0000") + be16(ref) + be16(int(params.size())) +
           be16(int(data.size())) + Bytes(1, char(errClass)) + Bytes(1, char(errCode)) + params + data;
}
Bytes readData(const Bytes &payload, int rc = 0xFF, int ts = 0x04, int lengthField = -1)
{
    // A negative lengthField means the length is computed: in bits for transport size 0x04, in
    // bytes otherwise; a 4-byte payload gives 32 or 4. Passing an explicit value produces
    // deliberately inconsistent items.
    if (lengthField < 0)
        lengthField = ts == 0x04 ? int(payload.size()) * 8 : int(payload.size());
    return Bytes(1, char(rc)) + Bytes(1, char(ts)) + be16(lengthField) + payload;
}
// A well-formed single-item read reply; the payload starts at offset 18, after the 12-byte header,
// the 2 parameter bytes and the 4-byte item header.
Bytes readReply(int ref, const Bytes &payload) { return ack(ref, hex("0401"), readData(payload)); }
// A write reply whose data is one return code byte; 0xFF is the success code the tests expect to
// give daveResOK.
Bytes writeReply(int ref, int rc = 0xFF) { return ack(ref, hex("0501"), Bytes(1, char(rc))); }
// A setup reply that grants `pdu` as the last two parameter bytes; setupReplies checks these
// against the reference and the requested size.
Bytes setupReply(int ref, int pdu) { return ack(ref, hex("f000000100 01").replace(' ', "") + be16(pdu), Bytes()); }

// One TPKT frame carrying a COTP data TPDU with `user` data.
Bytes dataFrame(const Bytes &user, bool last = true)
{
    // The third COTP byte is 0x80 on the last part and 0x00 when more parts follow; the segmented
    // transport tests rely on this to split a reply across two frames.
    const Bytes body = hex("02f0") + Bytes(1, char(last ? 0x80 : 0x00)) + user;
    // The TPKT length includes its own 4-byte header, so a 5-byte body gives a length field of 9.
    return hex("0300") + be16(int(body.size()) + 4) + body;
}
// Wraps any body, including malformed COTP, in a TPKT with a correct length so that only the COTP
// part is wrong.
Bytes tpkt(const Bytes &body) { return hex("0300") + be16(int(body.size()) + 4) + body; }
// The canned connect confirm that the checker accepts as "confirm with parameters"; every
// connecting test queues it first.
const Bytes confirm = tpkt(hex("11d00001000100c0010ac1020100c2020100"));

// Fill byte for destination buffers. Any byte that still holds it after a call shows that the call
// did not write there.
const char guard = '\xee';

} // namespace

// Each private slot is a QtTest case; a slot ending in _data supplies rows for the slot of the
// same name without that suffix.
class tst_s7wire : public QObject {
    Q_OBJECT

private slots:
    // TSAPs per family, as the connection dialog's MPI address, rack and slot give them,
    // and where the connection request carries them.
    void tsaps_data()
    {
        // One row for each family gives MPI address, rack and slot, and the TSAP pair expected
        // back.
        QTest::addColumn<int>("mpi");
        QTest::addColumn<int>("rack");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("remote");
        QTest::newRow("S7-1200/1500 (0, 0, 0)") << 0 << 0 << 0 << 0x0100 << 0x0100;
        QTest::newRow("S7-300 (0, 0, 2)") << 0 << 0 << 2 << 0x0100 << 0x0102;
        QTest::newRow("LOGO! (2, 1, 0)") << 2 << 1 << 0 << 0x1000 << 0x2000;
        QTest::newRow("S7-400, rack 1 slot 3") << 0 << 1 << 3 << 0x0100 << 0x0123;
        QTest::newRow("rack 7 slot 31") << 0 << 7 << 31 << 0x0100 << 0x01ff;
    }
    void tsaps()
    {
        QFETCH(int, mpi);
        QFETCH(int, rack);
        QFETCH(int, slot);
        QFETCH(int, local);
        QFETCH(int, remote);
        // Checks the computed TSAPs directly and then checks them again on the wire, inside the
        // connection request.
        const daveWire::Tsaps t = daveWire::daveTsapsFor(mpi, rack, slot);
        QCOMPARE(int(t.local), local);
        QCOMPARE(int(t.remote), remote);
        // What a connection made with these values sends first.
        Scripted peer;
        QVERIFY(peer.open(mpi, rack, slot));
        daveSetTimeout(peer.dc->iface, 200000);
        // Queued before connecting, because daveConnectPLC blocks and reads only what is already
        // in the socket.
        peer.say(confirm + dataFrame(setupReply(1, 240)));
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        const QList<Bytes> frames = peer.heard();
        // The connection request and the setup request: one frame for each step of connecting.
        QCOMPARE(frames.size(), 2);
        // The first 14 bytes of the request do not depend on the row; everything after them must
        // be the local TSAP parameter followed by the remote one, each carried as a big-endian
        // value.
        QCOMPARE(frames[0].left(14), hex("0300001611e00000000100c0010a"));
        QCOMPARE(frames[0].mid(14), hex("c102") + be16(local) + hex("c202") + be16(remote));
        // The setup uses reference 1, which is why setupReply(1, ...) answers it.
        QCOMPARE(frames[1], of(daveWire::setupRequest(1, daveWire::requestedPDU)));
    }

    // Requests byte for byte: TPKT, COTP data TPDU, S7 header, parameters, data.
    void requests_data()
    {
        // Each row compares a builder's output with a full frame literal, so any change to the
        // framing, header or item layout fails here.
        QTest::addColumn<Bytes>("frame");
        QTest::addColumn<Bytes>("expected");
        QTest::newRow("setup, ref 1, PDU 480")
            << of(daveWire::setupRequest(1, 480)) << hex("0300001902f08032010000000100080000f0000001000101e0");
        QTest::newRow("read DB1 from 1072, 4 bytes")
            << of(daveWire::readRequest(5, daveDB, 1, 1072, 4))
            << hex("0300001f02f080320100000005000e00000401120a100200040001840021 80").replace(' ', "");
        QTest::newRow("read outputs from 0, 2 bytes")
            << of(daveWire::readRequest(0x1234, daveOutputs, 0, 0, 2))
            << hex("0300001f02f080320100001234000e00000401120a10020002000082000000");
        QTest::newRow("write inputs from 3, 2 bytes")
            << of(daveWire::writeRequest(6, daveInputs, 0, 3, 2, u8(hex("abcd"))))
            << hex("0300002502f080320100000006000e00060501120a1002000200008100001800040010abcd");
    }
    void requests()
    {
        QFETCH(Bytes, frame);
        QFETCH(Bytes, expected);
        // Compared as hex so that a mismatch shows readable bytes in the failure message.
        QCOMPARE(frame.toHex(), expected.toHex());
    }

    void tpktHeader_data()
    {
        // Expected length 0 marks a header the parser must reject.
        QTest::addColumn<Bytes>("header");
        QTest::addColumn<int>("length");
        QTest::newRow("version 3, 31 bytes") << hex("0300001f") << 31;
        QTest::newRow("longest") << hex("0300ffff") << 65535;
        QTest::newRow("just a COTP data header") << hex("03000007") << 7;
        // Seven is the shortest accepted length, enough for the TPKT header and a COTP data
        // header, so six is rejected.
        QTest::newRow("too short for COTP") << hex("03000006") << 0;
        QTest::newRow("version 2") << hex("0200001f") << 0;
        QTest::newRow("reserved byte set") << hex("0301001f") << 0;
    }
    void tpktHeader()
    {
        QFETCH(Bytes, header);
        QFETCH(int, length);
        QCOMPARE(int(daveWire::tpktLength(u8(header))), length);
    }

    // Rows cover acceptance, the two refusal forms, which return daveErrRefused, and malformed or
    // mismatched confirms, which return daveErrBadReply.
    void connectConfirm_data()
    {
        QTest::addColumn<Bytes>("frame");
        QTest::addColumn<int>("result");
        QTest::newRow("confirm with parameters") << confirm << int(daveResOK);
        QTest::newRow("confirm without parameters") << tpkt(hex("06d00001000100")) << int(daveResOK);
        QTest::newRow("disconnect request") << tpkt(hex("06800001000100")) << int(daveErrRefused);
        QTest::newRow("error TPDU") << tpkt(hex("0670000100c1020100")) << int(daveErrRefused);
        QTest::newRow("other reference") << tpkt(hex("06d00002000100")) << int(daveErrBadReply);
        QTest::newRow("class 2") << tpkt(hex("06d00001000120")) << int(daveErrBadReply);
        QTest::newRow("a connection request") << tpkt(hex("06e00001000100")) << int(daveErrBadReply);
        QTest::newRow("parameter past the header") << tpkt(hex("09d00001000100c00a0a")) << int(daveErrBadReply);
        QTest::newRow("header past the frame") << tpkt(hex("11d00001000100c0010a")) << int(daveErrBadReply);
        QTest::newRow("length indicator too small") << tpkt(hex("05d000010001")) << int(daveErrBadReply);
        // Dropping the last byte makes the TPKT length disagree with the buffer size, which the
        // checker must notice.
        QTest::newRow("TPKT length disagrees") << confirm.left(confirm.size() - 1) << int(daveErrBadReply);
        QTest::newRow("empty") << Bytes() << int(daveErrBadReply);
    }
    void connectConfirm()
    {
        QFETCH(Bytes, frame);
        QFETCH(int, result);
        QCOMPARE(daveWire::checkConnectConfirm(u8(frame), size_t(frame.size())), result);
    }

    // Rows give the expected result and, for accepted frames, the last-part flag taken from the
    // COTP byte.
    void dataFrames_data()
    {
        QTest::addColumn<Bytes>("frame");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("last");
        QTest::newRow("last part") << dataFrame(hex("3203")) << int(daveResOK) << true;
        QTest::newRow("more to come") << dataFrame(hex("3203"), false) << int(daveResOK) << false;
        QTest::newRow("no user data") << dataFrame(Bytes()) << int(daveResOK) << true;
        QTest::newRow("length indicator 3") << tpkt(hex("03f08000")) << int(daveErrBadReply) << false;
        QTest::newRow("not a data TPDU") << tpkt(hex("02e080")) << int(daveErrBadReply) << false;
        QTest::newRow("TPKT length disagrees") << dataFrame(hex("3203")) + hex("00") << int(daveErrBadReply) << false;
        QTest::newRow("shorter than a header") << hex("03000006") + hex("02f0") << int(daveErrBadReply) << false;
    }
    void dataFrames()
    {
        QFETCH(Bytes, frame);
        QFETCH(int, result);
        QFETCH(bool, last);
        // Sentinel value: a rejected frame must not write the offset.
        size_t offset = 99;
        bool isLast = false;
        QCOMPARE(daveWire::checkDataFrame(u8(frame), size_t(frame.size()), &offset, &isLast), result);
        if (result == daveResOK) {
            // User data starts after the 4-byte TPKT header and the 3-byte COTP data header.
            QCOMPARE(int(offset), 7);
            QCOMPARE(isLast, last);
        } else {
            QCOMPARE(int(offset), 99);
        }
    }

    // `granted` is the PDU size the checker reports; 0 is what the variable holds when the checker
    // does not set it.
    void setupReplies_data()
    {
        QTest::addColumn<Bytes>("pdu");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("granted");
        QTest::newRow("240 granted") << setupReply(1, 240) << int(daveResOK) << 240;
        QTest::newRow("480 granted") << setupReply(1, 480) << int(daveResOK) << 480;
        // The granted size is the smaller of the offer and the request: an offer of 960 gives 480.
        QTest::newRow("more than asked: ours") << setupReply(1, 960) << int(daveResOK) << 480;
        QTest::newRow("smallest accepted") << setupReply(1, 64) << int(daveResOK) << 64;
        // Sizes below 64 are refused, so 63 fails and `got` stays 0.
        QTest::newRow("too small") << setupReply(1, 63) << int(daveErrBadReply) << 0;
        QTest::newRow("other reference") << setupReply(2, 240) << int(daveErrBadReply) << 0;
        QTest::newRow("not a setup") << ack(1, hex("f100000100010100"), Bytes()) << int(daveErrBadReply) << 0;
        QTest::newRow("short parameters") << ack(1, hex("f00000010001"), Bytes()) << int(daveErrBadReply) << 0;
        // An error in the reply header is returned as class and code combined, class in the high
        // byte: 0x81 and 0x04 give 0x8104.
        QTest::newRow("refused, class 0x81 code 0x04") << ack(1, Bytes(), Bytes(), 0x81, 0x04, 2) << 0x8104 << 0;
    }
    void setupReplies()
    {
        QFETCH(Bytes, pdu);
        QFETCH(int, result);
        QFETCH(int, granted);
        int got = 0;
        QCOMPARE(daveWire::checkSetupReply(u8(pdu), size_t(pdu.size()), 1, &got), result);
        QCOMPARE(got, granted);
    }

    // Every check of a read reply. Asked for `len` bytes into a 16-byte buffer: on success
    // exactly `len` bytes change; on any failure none does.
    void readReplies_data()
    {
        // Every row uses reference 7, which readReplies passes as the expected reference.
        QTest::addColumn<Bytes>("pdu");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("result");
        const Bytes four = hex("0a0b0c0d");
        QTest::newRow("4 bytes") << readReply(7, four) << 4 << int(daveResOK);
        // A trailing fill byte after an odd-length payload is allowed; 226 shows that transport
        // size 0x09 counts its length in bytes.
        QTest::newRow("3 bytes and a fill byte") << ack(7, hex("0401"), readData(hex("010203")) + hex("00")) << 3 << int(daveResOK);
        QTest::newRow("3 bytes, no fill byte") << readReply(7, hex("010203")) << 3 << int(daveResOK);
        QTest::newRow("octet string, length in bytes") << ack(7, hex("0401"), readData(four, 0xFF, 0x09)) << 4 << int(daveResOK);
        // Item return codes other than success map to their own result codes, even when the item
        // carries no data.
        QTest::newRow("object does not exist") << ack(7, hex("0401"), hex("0a000000")) << 4 << int(daveResObjectMissing);
        QTest::newRow("address out of range") << ack(7, hex("0401"), hex("05000000")) << 4 << int(daveResAddressOutOfRange);
        QTest::newRow("access denied, code only") << ack(7, hex("0401"), hex("03")) << 4 << int(daveResAccessDenied);
        QTest::newRow("return code 0") << ack(7, hex("0401"), hex("00000000")) << 4 << int(daveErrBadReply);
        QTest::newRow("header error 0x85 0x00") << ack(7, Bytes(), Bytes(), 0x85, 0x00) << 4 << 0x8500;
        QTest::newRow("other reference") << readReply(8, four) << 4 << int(daveErrBadReply);
        QTest::newRow("not S7") << Bytes(readReply(7, four)).replace(0, 1, hex("33")) << 4 << int(daveErrBadReply);
        QTest::newRow("a job, not a reply") << ack(7, hex("0401"), readData(four), 0, 0, 1) << 4 << int(daveErrBadReply);
        QTest::newRow("acknowledgement without data") << ack(7, hex("0401"), readData(four), 0, 0, 2) << 4 << int(daveErrBadReply);
        // The PDU must end exactly where its length fields say: one byte fewer or one byte more is
        // rejected.
        QTest::newRow("one byte short") << readReply(7, four).chopped(1) << 4 << int(daveErrBadReply);
        QTest::newRow("one byte over") << readReply(7, four) + hex("00") << 4 << int(daveErrBadReply);
        QTest::newRow("more bytes than asked") << readReply(7, four + four) << 4 << int(daveErrBadReply);
        QTest::newRow("fewer bytes than asked") << readReply(7, hex("0a0b")) << 4 << int(daveErrBadReply);
        // The length field claims 16 bytes while only 4 follow, so the checker must bound it by
        // the data actually present.
        QTest::newRow("length field beyond the data") << ack(7, hex("0401"), readData(four, 0xFF, 0x04, 16 * 8)) << 4 << int(daveErrBadReply);
        QTest::newRow("bits not whole bytes") << ack(7, hex("0401"), readData(four, 0xFF, 0x04, 31)) << 4 << int(daveErrBadReply);
        QTest::newRow("bit transport size") << ack(7, hex("0401"), readData(four, 0xFF, 0x03, 32)) << 4 << int(daveErrBadReply);
        QTest::newRow("item header cut") << ack(7, hex("0401"), hex("ff04")) << 4 << int(daveErrBadReply);
        QTest::newRow("write function") << ack(7, hex("0501"), readData(four)) << 4 << int(daveErrBadReply);
        QTest::newRow("two items") << ack(7, hex("0402"), readData(four)) << 4 << int(daveErrBadReply);
        QTest::newRow("no data") << ack(7, hex("0401"), Bytes()) << 4 << int(daveErrBadReply);
        QTest::newRow("header only") << readReply(7, four).left(12) << 4 << int(daveErrBadReply);
        QTest::newRow("ten bytes") << readReply(7, four).left(10) << 4 << int(daveErrBadReply);
        QTest::newRow("empty") << Bytes() << 4 << int(daveErrBadReply);
    }
    void readReplies()
    {
        QFETCH(Bytes, pdu);
        QFETCH(int, len);
        QFETCH(int, result);
        // Sixteen guard bytes, larger than any `len` used, so bytes written past `len` would show
        // up.
        Bytes dest(16, guard);
        QCOMPARE(daveWire::checkReadReply(u8(pdu), size_t(pdu.size()), 7, len,
                                          reinterpret_cast<uint8_t *>(dest.data())),
                 result);
        if (result == daveResOK) {
            // Offset 18 is where a read reply's payload begins, as built by readReply.
            QCOMPARE(dest.left(len), pdu.mid(18, len));
            // Bytes after `len` must still be guard bytes: the checker copies exactly `len` bytes,
            // not the whole payload.
            QCOMPARE(dest.mid(len), Bytes(16 - len, guard));
        } else {
            // On failure not even a partial copy is allowed.
            QCOMPARE(dest, Bytes(16, guard));
        }
    }

    void writeReplies_data()
    {
        // All rows use reference 9, which writeReplies passes as the expected reference.
        QTest::addColumn<Bytes>("pdu");
        QTest::addColumn<int>("result");
        QTest::newRow("written") << writeReply(9) << int(daveResOK);
        QTest::newRow("address out of range") << writeReply(9, 0x05) << int(daveResAddressOutOfRange);
        QTest::newRow("object does not exist") << writeReply(9, 0x0A) << int(daveResObjectMissing);
        QTest::newRow("type not supported") << writeReply(9, 0x06) << int(daveResTypeNotSupported);
        QTest::newRow("return code 0") << writeReply(9, 0x00) << int(daveErrBadReply);
        // The header error is returned as 0x8104, class in the high byte, as in setup replies.
        QTest::newRow("header error 0x81 0x04") << ack(9, Bytes(), Bytes(), 0x81, 0x04, 2) << 0x8104;
        QTest::newRow("other reference") << writeReply(10) << int(daveErrBadReply);
        QTest::newRow("read function") << ack(9, hex("0401"), hex("ff")) << int(daveErrBadReply);
        // Exactly one return code byte is required, so two of them are rejected like none.
        QTest::newRow("two return codes") << ack(9, hex("0501"), hex("ffff")) << int(daveErrBadReply);
        QTest::newRow("no return code") << ack(9, hex("0501"), Bytes()) << int(daveErrBadReply);
        QTest::newRow("one byte short") << writeReply(9).chopped(1) << int(daveErrBadReply);
    }
    void writeReplies()
    {
        QFETCH(Bytes, pdu);
        QFETCH(int, result);
        QCOMPARE(daveWire::checkWriteReply(u8(pdu), size_t(pdu.size()), 9), result);
    }

    // ---------------------------------------------------------------------------------
    // Transport, against a scripted peer
    // ---------------------------------------------------------------------------------

    // A read larger than the granted PDU goes out in parts that fit it; a reply split over
    // several data TPDUs is joined; the parts reach the buffer in order.
    void splitsToTheGrantedPdu_data()
    {
        // `segmented` sends each reply as two data TPDUs instead of one.
        QTest::addColumn<int>("pdu");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("segmented");
        QTest::newRow("PDU 240, 300 bytes") << 240 << 300 << false;
        QTest::newRow("PDU 240, 444 bytes exactly two parts") << 240 << 444 << false;
        QTest::newRow("PDU 64, 100 bytes") << 64 << 100 << false;
        QTest::newRow("PDU 240, replies in two TPDUs") << 240 << 300 << true;
    }
    void splitsToTheGrantedPdu()
    {
        QFETCH(int, pdu);
        QFETCH(int, length);
        QFETCH(bool, segmented);
        Scripted peer;
        QVERIFY(peer.open());
        // The chunk size taken from the layer itself, so the script queues exactly as many replies
        // as the layer will send reads.
        const int chunk = daveWire::readChunk(pdu);
        Bytes expected;
        Bytes script = confirm + dataFrame(setupReply(1, pdu));
        // References start at 2 because the setup used 1; each part's request takes the next one.
        int ref = 2;
        for (int done = 0; done < length; done += chunk, ++ref) {
            Bytes part;
            for (int i = 0; i < std::min(chunk, length - done); ++i)
                part += char((done + i) * 7 + 3);
            expected += part;
            const Bytes reply = readReply(ref, part);
            // The first five bytes go in a TPDU marked "more to come", the rest in the last one,
            // so the layer must join them before checking.
            script += segmented ? dataFrame(reply.left(5), false) + dataFrame(reply.mid(5)) : dataFrame(reply);
        }
        peer.say(script);
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        QCOMPARE(peer.dc->maxPDUlength, pdu);
        // Four guard bytes beyond `length` catch a copy that runs past the range.
        Bytes dest(length + 4, guard);
        QCOMPARE(daveReadBytes(peer.dc, daveDB, 3, 100, length, dest.data()), 0);
        QCOMPARE(dest.left(length), expected);
        QCOMPARE(dest.mid(length), Bytes(4, guard));

        // What the peer received: the connection request, the setup, then one read per part,
        // each within the PDU, covering the range in order.
        const QList<Bytes> frames = peer.heard();
        // `ref` went one past the last part's reference, so ref - 2 is the number of parts.
        QCOMPARE(frames.size(), 2 + int(ref - 2));
        int address = 100;
        for (int i = 2; i < frames.size(); ++i) {
            const Bytes &f = frames[i];
            // Seven bytes of TPKT and COTP come before the S7 PDU, which must fit the granted
            // size.
            QVERIFY(f.size() - 7 <= pdu);
            const int partLength = (uchar(f[23]) << 8) | uchar(f[24]);
            // Each part must address DB 3 in the same area; only the start and length change from
            // part to part.
            QCOMPARE(f.mid(25, 3), hex("0003") + hex("84"));
            // The three start bytes hold the byte address times eight, so address 100 must appear
            // as 800.
            QCOMPARE((uchar(f[28]) << 16 | uchar(f[29]) << 8 | uchar(f[30])), address * 8);
            address += partLength;
        }
        // The parts together must cover the whole range with no gap and no overlap.
        QCOMPARE(address, 100 + length);
    }

    // Writes are split the same way; each part carries its own slice of the source.
    void writesSplitToo()
    {
        Scripted peer;
        QVERIFY(peer.open());
        // The write chunk comes from the layer for a PDU of 240, the size the setup reply grants.
        const int length = 500, chunk = daveWire::writeChunk(240);
        Bytes script = confirm + dataFrame(setupReply(1, 240));
        int parts = 0;
        // One reply for each part, with references following the setup's 1; `parts` ends equal to
        // the number of writes sent.
        for (int done = 0; done < length; done += chunk)
            script += dataFrame(writeReply(2 + parts++));
        peer.say(script);
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        Bytes source;
        for (int i = 0; i < length; ++i)
            source += char(i * 13);
        QCOMPARE(daveWriteBytes(peer.dc, daveInputs, 0, 8, length, source.data()), 0);
        const QList<Bytes> frames = peer.heard();
        QCOMPARE(frames.size(), 2 + parts);
        Bytes joined;
        for (int i = 2; i < frames.size(); ++i) {
            QVERIFY(frames[i].size() - 7 <= 240);
            // The payload of a write request starts at byte 35 of the frame, after TPKT, COTP, S7
            // header, parameters and the 4-byte data item header.
            joined += frames[i].mid(35);
        }
        QCOMPARE(joined, source);
    }

    // Replies that break the stream end the connection: the call fails, the buffer keeps
    // its bytes, and the next call fails at once without waiting.
    void badRepliesBreakTheConnection_data()
    {
        QTest::addColumn<Bytes>("reply");
        QTest::addColumn<bool>("hangUp");
        QTest::addColumn<int>("result");
        // Five bytes arrive for a 4-byte read, which the layer treats as breaking the stream
        // rather than as a refusal.
        QTest::newRow("more data than asked") << dataFrame(readReply(2, hex("0102030405"))) << false << int(daveErrBadReply);
        QTest::newRow("not a data TPDU") << tpkt(hex("06800001000100")) << false << int(daveErrBadReply);
        // Bytes that do not start with a valid TPKT header make the whole stream unreadable from
        // that point on.
        QTest::newRow("not a TPKT") << hex("45000020") + Bytes(28, 'x') << false << int(daveErrBadReply);
        QTest::newRow("half a reply, then hangs up") << dataFrame(readReply(2, hex("01020304"))).left(12) << true << int(daveErrSocket);
        QTest::newRow("hangs up") << Bytes() << true << int(daveErrSocket);
    }
    void badRepliesBreakTheConnection()
    {
        QFETCH(Bytes, reply);
        QFETCH(bool, hangUp);
        QFETCH(int, result);
        Scripted peer;
        QVERIFY(peer.open());
        // Set directly on the interface field, unlike the other tests, which call daveSetTimeout.
        peer.dc->iface->timeout = 300000;
        peer.say(confirm + dataFrame(setupReply(1, 240)));
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        // The reply and the hang-up both happen before the read, because the read blocks and sees
        // only what is already queued.
        peer.say(reply);
        if (hangUp)
            peer.hangUp();
        Bytes dest(8, guard);
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 4, dest.data()), result);
        // Eight guard bytes for a 4-byte read: all must survive, including the four the read
        // targeted.
        QCOMPARE(dest, Bytes(8, guard));
        QVERIFY(peer.dc->broken);
        // After the connection is marked broken, reads and writes return daveErrNotConnected at
        // once without touching the socket.
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 4, dest.data()), int(daveErrNotConnected));
        QCOMPARE(daveWriteBytes(peer.dc, daveInputs, 0, 0, 4, dest.data()), int(daveErrNotConnected));
    }

    // A reply that comes after its request timed out, whole or in pieces, or a reply that
    // answers another request, ends nothing: the request fails alone, the stray reply is
    // dropped by its PDU reference when it comes, and the next request gets its own answer.
    void lateRepliesKeepTheConnection_data()
    {
        QTest::addColumn<Bytes>("before");
        QTest::addColumn<Bytes>("after");
        QTest::addColumn<int>("result");
        // Reference 2 answers the first read after the setup, which is the request that times out.
        const Bytes late = dataFrame(readReply(2, hex("01020304")));
        QTest::newRow("silence, then the whole reply") << Bytes() << late << int(daveErrTimeout);
        QTest::newRow("half a reply, then the rest") << late.left(12) << late.mid(12) << int(daveErrTimeout);
        // Five bytes are one more than the TPKT header, whose length promises the rest; the layer
        // must wait for it without taking the partial frame as an answer.
        QTest::newRow("a TPKT longer than what came") << late.left(5) << late.mid(5) << int(daveErrTimeout);
        // A reply with reference 9 matches no request, so the read times out and the reply is
        // dropped.
        QTest::newRow("a reply to another request") << dataFrame(readReply(9, hex("0a0b0c0d"))) << Bytes() << int(daveErrTimeout);
    }
    void lateRepliesKeepTheConnection()
    {
        QFETCH(Bytes, before);
        QFETCH(Bytes, after);
        QFETCH(int, result);
        Scripted peer;
        QVERIFY(peer.open());
        peer.dc->iface->timeout = 200000;
        peer.say(confirm + dataFrame(setupReply(1, 240)));
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        peer.say(before);
        Bytes dest(4, guard);
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 4, dest.data()), result);
        QCOMPARE(dest, Bytes(4, guard));
        QVERIFY(!peer.dc->broken);
        // The leftovers arrive first, then the answer to reference 3; the second read must skip
        // the stray bytes by their reference and take its own answer.
        peer.say(after + dataFrame(readReply(3, hex("cafebabe"))));
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 4, dest.data()), 0);
        QCOMPARE(dest, hex("cafebabe"));
    }

    // A refusal by the PLC is a well-formed answer: the connection goes on.
    void plcRefusalKeepsTheConnection()
    {
        Scripted peer;
        QVERIFY(peer.open());
        // Replies 2 to 4 answer the read, the write and the second read in that order; the first
        // two report PLC errors.
        peer.say(confirm + dataFrame(setupReply(1, 240)) +
                 dataFrame(ack(2, hex("0401"), hex("0a000000"))) + dataFrame(writeReply(3, 0x05)) +
                 dataFrame(readReply(4, hex("cafe"))));
        QCOMPARE(daveConnectPLC(peer.dc), 0);
        Bytes dest(2, guard);
        // A refused read leaves the buffer alone but keeps the connection, so the calls after it
        // still reach the peer.
        QCOMPARE(daveReadBytes(peer.dc, daveFlags, 0, 0, 2, dest.data()), int(daveResObjectMissing));
        QCOMPARE(dest, Bytes(2, guard));
        QCOMPARE(daveWriteBytes(peer.dc, daveInputs, 0, 0, 2, dest.data()), int(daveResAddressOutOfRange));
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 2, dest.data()), 0);
        QCOMPARE(dest, hex("cafe"));
    }

    // Connecting: refusals and silence.
    void connectFailures_data()
    {
        QTest::addColumn<Bytes>("script");
        QTest::addColumn<int>("result");
        // Each row stops connecting at a different step; the last two arrive after a valid
        // confirm.
        QTest::newRow("ISO connection refused") << tpkt(hex("06800001000100")) << int(daveErrRefused);
        QTest::newRow("no confirm") << Bytes() << int(daveErrTimeout);
        QTest::newRow("confirm, then no setup reply") << confirm << int(daveErrTimeout);
        QTest::newRow("setup refused") << confirm + dataFrame(ack(1, Bytes(), Bytes(), 0x81, 0x04, 2)) << 0x8104;
        // 20 is below the smallest size the setup check accepts, 64.
        QTest::newRow("PDU too small") << confirm + dataFrame(setupReply(1, 20)) << int(daveErrBadReply);
    }
    void connectFailures()
    {
        QFETCH(Bytes, script);
        QFETCH(int, result);
        Scripted peer;
        QVERIFY(peer.open());
        // A single timeout shared by the whole connect; the elapsed-time check below requires that
        // the steps do not each wait in turn.
        daveSetTimeout(peer.dc->iface, 1000000);
        peer.say(script);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(daveConnectPLC(peer.dc), result);
        QVERIFY(clock.elapsed() < 2 * 1000); // one time-out for the whole connect, not one a step
        // A failed connect leaves the connection unusable: reads and a second connect return
        // daveErrNotConnected.
        QVERIFY(!peer.dc->connected);
        Bytes dest(2, guard);
        QCOMPARE(daveReadBytes(peer.dc, daveOutputs, 0, 0, 2, dest.data()), int(daveErrNotConnected));
        QCOMPARE(daveConnectPLC(peer.dc), int(daveErrNotConnected));
    }

private:
    // A peer that answers with bytes queued before the call (the layer blocks the thread,
    // so the answers must already wait in the socket) and keeps what it was sent.
    struct Scripted {
        // Listens on loopback; `side` is the accepted end that plays the PLC.
        QTcpServer server;
        QTcpSocket *side = nullptr;
        // The layer's own socket handle, shared with the interface for reading and writing, and
        // closed in the destructor.
        int handle = 0;
        daveInterface *di = nullptr;
        daveConnection *dc = nullptr;

        // The default slot 2 with rack 0 gives the remote TSAP 0x0102 from the tsaps table.
        bool open(int mpi = 0, int rack = 0, int slot = 2)
        {
            // Port 0 lets the system pick a free port, read back through serverPort.
            if (!server.listen(QHostAddress::LocalHost, 0))
                return false;
            handle = openSocket(server.serverPort(), "127.0.0.1");
            // Accepting the connection has to wait, because openSocket connects from outside the
            // Qt event loop.
            if (handle <= 0 || !server.waitForNewConnection(5000))
                return false;
            side = server.nextPendingConnection();
            daveOSserialType fds;
            fds.rfd = fds.wfd = handle;
            // The interface reads and writes through the same socket handle and uses ISO over TCP
            // framing.
            di = daveNewInterface(fds, "IF1", 0, daveProtoISOTCP, daveSpeed187k);
            dc = daveNewConnection(di, mpi, rack, slot);
            return side && dc;
        }
        void say(const Bytes &bytes)
        {
            // Blocks until every byte has left, so the answers are already in the layer's socket
            // when the next call starts; a failed wait ends the loop early.
            side->write(bytes);
            while (side->bytesToWrite() > 0 && side->waitForBytesWritten(5000)) {
            }
        }
        // Closing the accepted side makes the layer's next read see the peer hang up after any
        // bytes queued earlier.
        void hangUp() { side->disconnectFromHost(); }
        // The frames received so far, split at their TPKT lengths.
        QList<Bytes> heard()
        {
            Bytes all;
            // Keeps reading until 100 ms pass with nothing new, so everything the layer sent has
            // arrived.
            while (side->waitForReadyRead(100))
                all += side->readAll();
            all += side->readAll();
            QList<Bytes> frames;
            while (all.size() >= 4) {
                // The TPKT length in bytes 2 and 3 marks where each frame ends.
                const int n = (uchar(all[2]) << 8) | uchar(all[3]);
                // A length below 4 or a frame not yet complete stops the split; the bytes left
                // over are dropped.
                if (n < 4 || n > all.size())
                    break;
                frames << all.left(n);
                all.remove(0, n);
            }
            return frames;
        }
        ~Scripted()
        {
            // The connection was made from the interface, so it is freed first, then the
            // interface, then the socket they both used.
            daveFreeConnection(dc);
            daveFreeInterface(di);
            closeSocket(handle);
        }
    };
};

QBOX_TEST(tst_s7wire)
#include "tst_s7wire.moc"
