// Drives a FINS/UDP server with the omron-fins client and prints one JSON line with what
// each request gave back. Usage: node check.js <port> [host]
//
// Requests, in this order:
//   write W100 = [0x1234, 0xBEEF, 7]  then read W100 x3
//   write CIO200 = [0x00FF, 0xA55A]   then read CIO200 x2
//   read CIO10 x2                     (values the caller put there beforehand)
//   read D0 x1                        (an area the server does not have: an error end code)
//   cpuUnitDataRead
'use strict';
const fins = require('omron-fins');

const port = Number(process.argv[2]);
const host = process.argv[3] || '127.0.0.1';
if (!Number.isInteger(port) || port <= 0 || port > 65535) {
    console.error('usage: node check.js <port> [host]');
    process.exit(2);
}

const client = fins.FinsClient(port, host, { protocol: 'udp', timeout: 2000, SA1: 1, DA1: 0 });
const results = {};

function summary(err, msg) {
    if (err)
        return { failed: String(err && err.message ? err.message : err) };
    const r = msg.response || {};
    return {
        timeout: !!msg.timeout,
        error: !!msg.error,
        endCode: r.endCode,
        values: Array.isArray(r.values) ? r.values.map((v) => v & 0xffff) : r.values,
        model: r.result ? r.result.CPUUnitModel : undefined,
    };
}

function request(name, call) {
    return new Promise((resolve) => {
        call((err, msg) => {
            results[name] = summary(err, msg);
            resolve();
        });
    });
}

async function main() {
    await request('writeW', (cb) => client.write('W100', [0x1234, 0xBEEF, 7], cb));
    await request('readW', (cb) => client.read('W100', 3, cb));
    await request('writeCIO', (cb) => client.write('CIO200', [0x00FF, 0xA55A], cb));
    await request('readCIO', (cb) => client.read('CIO200', 2, cb));
    await request('readPreset', (cb) => client.read('CIO10', 2, cb));
    await request('readD', (cb) => client.read('D0', 1, cb));
    await request('cpu', (cb) => client.cpuUnitDataRead(cb));
    console.log(JSON.stringify(results));
    client.disconnect();
    process.exit(0);
}

client.on('error', (e) => {
    console.error('client error:', e && e.message ? e.message : e);
});
client.on('open', () => {
    // The client counts itself connected only after it has announced 'open'.
    setImmediate(() => main().catch((e) => {
        console.error(e);
        process.exit(1);
    }));
});
setTimeout(() => {
    console.error('no answer in time; so far:', JSON.stringify(results));
    process.exit(1);
}, 20000).unref();
