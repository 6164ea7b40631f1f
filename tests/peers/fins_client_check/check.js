// Drives a FINS/UDP server with the omron-fins client and prints one JSON line with what
// each request gave back.
//
//   node check.js <port> <W words> <CIO words> <preset count>
//
// Word lists are hex, comma separated. Requests, in this order:
//   writeW      write the W words from W100          readW       read them back
//   writeCIO    write the CIO words from CIO200      readCIO     read them back
//   readPreset  read <preset count> words from CIO10 (what the caller put there beforehand)
//   readD       read D0 (an area the server does not have: an error end code)
//   cpu         CPU unit data read
'use strict';
const fins = require('omron-fins');

const [portText, wText, cioText, presetText] = process.argv.slice(2);
const port = Number(portText);
const words = (t) => (t || '').split(',').filter((s) => s.length).map((s) => parseInt(s, 16));
const wWords = words(wText);
const cioWords = words(cioText);
const presetCount = Number(presetText);
if (!Number.isInteger(port) || port <= 0 || port > 65535 || !wWords.length || !cioWords.length ||
    !Number.isInteger(presetCount) || presetCount <= 0) {
    console.error('usage: node check.js <port> <W words> <CIO words> <preset count>');
    process.exit(2);
}

const client = fins.FinsClient(port, '127.0.0.1', { protocol: 'udp', timeout: 2000, SA1: 1, DA1: 0 });
const results = {};

function summary(err, msg) {
    if (err)
        return { failed: String(err && err.message ? err.message : err) };
    const r = msg.response || {};
    return {
        timeout: !!msg.timeout,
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
    await request('writeW', (cb) => client.write('W100', wWords, cb));
    await request('readW', (cb) => client.read('W100', wWords.length, cb));
    await request('writeCIO', (cb) => client.write('CIO200', cioWords, cb));
    await request('readCIO', (cb) => client.read('CIO200', cioWords.length, cb));
    await request('readPreset', (cb) => client.read('CIO10', presetCount, cb));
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
