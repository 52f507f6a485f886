// What the browser test and the browser benchmark share: the bundle served on 127.0.0.1 by
// Python's http.server, Debian's Chromium started headless with a profile of its own, and a
// small client of the DevTools protocol. Both processes are stopped by their own pids.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import WebSocket from 'ws';

const ChromiumBinary = process.env.SIGNRUNNER_CHROMIUM || '/usr/lib/chromium/chromium';

// Waits for a line of `stream` that matches `pattern`; resolves with the match.
function lineMatching(child, stream, pattern, what, timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what}: no sign of life in ${timeoutMs} ms:\n${seen}`)), timeoutMs);
    stream.on('data', (chunk) => {
      seen += chunk.toString();
      const match = seen.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited (${code}) before it was ready:\n${seen}`));
    });
  });
}

// Stops `child` by its pid and resolves once its output pipes are closed: the helper
// processes a browser starts hold them too, so by then they are gone as well.
function stopProcess(child) {
  return new Promise((resolve) => {
    const force = setTimeout(() => child.kill('SIGKILL'), 5000);
    const done = () => {
      clearTimeout(force);
      resolve();
    };
    if (child.stdout?.closed !== false && child.stderr?.closed !== false && child.exitCode !== null) return done();
    child.on('close', done);
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
  });
}

// Serves `folder` on 127.0.0.1 at a free port. Returns { url, stop() }.
export async function serve(folder) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stderr.resume();
  const [, port] = await lineMatching(child, child.stdout, /port (\d+)/, 'python3 -m http.server');
  return { url: `http://127.0.0.1:${port}/`, stop: () => stopProcess(child) };
}

// A DevTools session on one page target.
class Session {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();
    socket.on('message', (data) => {
      const message = JSON.parse(data.toString());
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
        return;
      }
      for (const listener of this.listeners.get(message.method) || []) listener(message.params);
    });
  }
  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  on(method, listener) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(listener);
  }
  // The value of `expression` in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`evaluate ${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }
  close() { this.socket.close(); }
}

function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url, { perMessageDeflate: false });
    socket.on('open', () => resolve(new Session(socket)));
    socket.on('error', reject);
  });
}

// Starts headless Chromium on a temporary profile. Returns { newPage(), stop() }; newPage()
// opens a tab and returns its Session.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'signrunner-chromium-'));
  const flags = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--disable-extensions', '--mute-audio',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
  ];
  // The sandbox cannot start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
  const child = spawn(ChromiumBinary, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  let browserSession = null;
  const stop = async () => {
    if (browserSession) {
      await Promise.race([browserSession.send('Browser.close').catch(() => {}), new Promise((r) => setTimeout(r, 3000))]);
      browserSession.close();
    }
    await stopProcess(child);
    // Its helper processes may still be writing the profile for a moment after it exits.
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  try {
    const [, browserUrl] = await lineMatching(child, child.stderr, /DevTools listening on (ws:\/\/\S+)/, 'chromium');
    browserSession = await connect(browserUrl);
    const origin = new URL(browserUrl).host;
    return {
      stop,
      async newPage() {
        const { targetId } = await browserSession.send('Target.createTarget', { url: 'about:blank' });
        return connect(`ws://${origin}/devtools/page/${targetId}`).then((s) => Object.assign(s, { targetId }));
      },
      browser: browserSession,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` until it returns something truthy; fails after `timeoutMs` saying `what`.
export async function waitFor(probe, what, timeoutMs = 20000, everyMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(everyMs);
  }
}
