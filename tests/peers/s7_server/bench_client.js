'use strict';
// node-snap7's own client doing one exchange tick of the S7-1200/1500 family against the
// server on the given port, `ticks` times: read 2 output bytes, write 2 input bytes, read
// 2 analog output bytes, write 4 analog input bytes. Prints "median <us> p90 <us>".
// Usage: node bench_client.js <port> <ticks> <dirSaidas> <dirEntradas> <dirSaidasAna> <dirEntradasAna>
const snap7 = require('node-snap7');

const [port, ticks, dirSaidas, dirEntradas, dirSaidasAna, dirEntradasAna] =
  process.argv.slice(2).map(Number);
const client = new snap7.S7Client();
client.SetParam(client.RemotePort, port);
if (!client.ConnectTo('127.0.0.1', 0, 0)) {
  console.error('connect failed: ' + client.ErrorText(client.LastError()));
  process.exit(1);
}
const inputs = Buffer.from([0x12, 0x34]);
const analogInputs = Buffer.from([0x01, 0x02, 0x03, 0x04]);

function tick() {
  const ok = client.ReadArea(client.S7AreaPA, 0, dirSaidas, 2, client.S7WLByte) !== false &&
    client.WriteArea(client.S7AreaPE, 0, dirEntradas, 2, client.S7WLByte, inputs) &&
    client.ReadArea(client.S7AreaPA, 0, dirSaidasAna, 2, client.S7WLByte) !== false &&
    client.WriteArea(client.S7AreaPE, 0, dirEntradasAna, 4, client.S7WLByte, analogInputs);
  if (!ok) {
    console.error('request failed: ' + client.ErrorText(client.LastError()));
    process.exit(1);
  }
}

for (let i = 0; i < Math.min(200, ticks); ++i) tick();
const times = [];
for (let i = 0; i < ticks; ++i) {
  const t0 = process.hrtime.bigint();
  tick();
  times.push(Number(process.hrtime.bigint() - t0) / 1000);
}
times.sort((a, b) => a - b);
client.Disconnect();
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
process.stdout.write('median ' + at(0.5).toFixed(1) + ' p90 ' + at(0.9).toFixed(1) + '\n');
