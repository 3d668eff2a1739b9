// Runs a WebAssembly program built for WASI under Node's WASI, with the
// file system visible from / and the program's arguments and environment;
// exits with the program's status.
//   node --experimental-wasi-unstable-preview1 --no-warnings run-under-node-wasi.mjs \
//       program.wasm [arguments...]
import { readFileSync } from 'node:fs';
import { argv, env, exit } from 'node:process';
import { WASI } from 'node:wasi';

const wasi = new WASI({ version: 'preview1', args: argv.slice(2), env, preopens: { '/': '/' } });
const module = await WebAssembly.compile(readFileSync(argv[2]));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
