'use strict';
// S7 server peer for the tests and the benchmark: node-snap7's server on a free loopback
// port (or the port given as its argument), with process inputs, process outputs and two
// data blocks registered (DB1 is the LOGO!'s V memory). It prints "port <n>" once it
// listens, then answers one line per command read from stdin:
//   get <area> <start> <length>   -> "ok <hex bytes>"
//   set <area> <start> <hex>      -> "ok"
//   lock <area> | unlock <area>   -> "ok" (a locked area keeps the server's worker waiting)
//   clients                       -> "ok <connected clients>"
//   stop                          -> "ok" (stops the server, drops every client)
//   start                         -> "ok" (listens again on the same port, memory kept)
//   quit                          -> exits
// <area> is PE, PA or DB<n>. Anything wrong gives "err <reason>".
const net = require('net');
const readline = require('readline');
const snap7 = require('node-snap7');

const server = new snap7.S7Server();
const sizes = { PE: 1024, PA: 1024, DB1: 1472, DB2: 1024 };

// node-snap7 takes the DB number only for the data-block area.
function args(a, ...rest) {
  return a.code === server.srvAreaDB ? [a.code, a.index, ...rest] : [a.code, ...rest];
}

function areaOf(name) {
  if (name === 'PE') return { code: server.srvAreaPE, index: 0 };
  if (name === 'PA') return { code: server.srvAreaPA, index: 0 };
  const m = /^DB([0-9]+)$/.exec(name || '');
  if (m && sizes[name] !== undefined) return { code: server.srvAreaDB, index: Number(m[1]) };
  return null;
}

for (const name of Object.keys(sizes)) {
  const a = areaOf(name);
  if (!server.RegisterArea(...args(a, Buffer.alloc(sizes[name])))) {
    console.error('cannot register ' + name);
    process.exit(2);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// A port given on the command line (a peer started again where its predecessor was), else a
// free one.
async function start() {
  const fixed = Number(process.argv[2]) || 0;
  if (fixed > 0) {
    server.SetParam(server.LocalPort, fixed);
    for (let attempt = 0; attempt < 50; ++attempt) {
      if (server.StartTo('127.0.0.1') !== false) return fixed;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error('port ' + fixed + ' is taken');
  }
  for (let attempt = 0; attempt < 20; ++attempt) {
    const port = await freePort();
    server.SetParam(server.LocalPort, port);
    if (server.StartTo('127.0.0.1') !== false) return port;
  }
  throw new Error('no free port');
}

function handle(line) {
  const w = line.trim().split(/\s+/);
  const cmd = w[0];
  if (cmd === 'quit') { server.Stop(); process.exit(0); }
  if (cmd === 'stop') { server.Stop(); return 'ok'; }
  if (cmd === 'start') return server.StartTo('127.0.0.1') !== false ? 'ok' : 'err cannot listen';
  if (cmd === 'clients') return 'ok ' + server.ClientsCount();
  const a = areaOf(w[1]);
  if (!a) return 'err unknown area';
  if (cmd === 'lock') { server.LockArea(...args(a)); return 'ok'; }
  if (cmd === 'unlock') { server.UnlockArea(...args(a)); return 'ok'; }
  const start = Number(w[2]);
  const size = sizes[w[1]];
  if (!Number.isInteger(start) || start < 0) return 'err bad start';
  if (cmd === 'get') {
    const len = Number(w[3]);
    if (!Number.isInteger(len) || len < 0 || start + len > size) return 'err bad length';
    return 'ok ' + server.GetArea(...args(a)).subarray(start, start + len).toString('hex');
  }
  if (cmd === 'set') {
    const hex = w[3] || '';
    if (!/^([0-9a-fA-F]{2})*$/.test(hex)) return 'err bad hex';
    const bytes = Buffer.from(hex, 'hex');
    if (start + bytes.length > size) return 'err bad length';
    const all = Buffer.from(server.GetArea(...args(a)));
    bytes.copy(all, start);
    server.SetArea(...args(a, all));
    return 'ok';
  }
  return 'err unknown command';
}

start().then((port) => {
  process.stdout.write('port ' + port + '\n');
  const rl = readline.createInterface({ input: process.stdin });
  rl.on('line', (line) => {
    let answer;
    try { answer = handle(line); } catch (e) { answer = 'err ' + e.message; }
    process.stdout.write(answer + '\n');
  });
  rl.on('close', () => { server.Stop(); process.exit(0); });
}).catch((e) => { console.error(e.message); process.exit(1); });
