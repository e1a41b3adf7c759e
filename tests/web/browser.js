// What the browser tests share: the served build, headless Chromium in phone emulation,
// the game's trace read from the console, touches through the DevTools protocol, and a
// look at screenshots.
'use strict';

const { spawn } = require('child_process');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');

// A phone: portrait 390 × 844 CSS pixels at a device pixel ratio of 3, touch, mobile UA.
const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0.0.0 Mobile Safari/537.36',
};

// The game lays its UI out on a 720 × 1280 portrait reference, fitted inside the screen.
const reference = { width: 720, height: 1280 };

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// tools/serve-web on a free port; resolves to its address.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, 'tools', 'serve-web'), ['--port', '0', '--bind',
      '127.0.0.1', '--folder', folder], { env: { ...process.env, TOSSFALL_SERVE_QUIET: '1' } });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /http:\/\/localhost:(\d+)\//.exec(output);
      if (found) {
        resolve({ url: `http://127.0.0.1:${found[1]}/`, stop: () => server.kill() });
      }
    });
    server.stderr.on('data', (chunk) => process.stderr.write(chunk));
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${output}`)));
  });
}

async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required', ...extraArgs],
  });
}

// One page of the game with everything it writes to the console kept, trace lines parsed.
class GamePage {
  constructor(page) {
    this.page = page;
    this.trace = [];
    this.console = [];
    this.errors = [];
    page.on('console', (message) => {
      const text = message.text();
      this.console.push(text);
      if (text.startsWith('{')) {
        try {
          this.trace.push(JSON.parse(text));
        } catch (error) {
          // A log line that only looks like JSON.
        }
      }
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  // `device` is the phone unless given (the benchmark also draws at a pixel ratio of 1).
  static async open(browser, url, device = phone) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(device);
    const game = new GamePage(page);
    await game.goto(url);
    return game;
  }

  async goto(url) {
    this.trace = [];
    await this.page.goto(url, { waitUntil: 'load' });
  }

  async reload() {
    this.trace = [];
    await this.page.reload({ waitUntil: 'load' });
  }

  // The first trace line from `from` on that `matches`; fails after `seconds`.
  async waitFor(what, matches, seconds, from = 0) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const found = this.trace.slice(from).find(matches);
      if (found) {
        return found;
      }
      if (this.errors.length > 0) {
        throw new Error(`page error while waiting for ${what}: ${this.errors.join('; ')}`);
      }
      if (Date.now() > deadline) {
        const last = this.trace.slice(-5).map((line) => JSON.stringify(line)).join('\n  ');
        throw new Error(`no ${what} within ${seconds} s; the trace ended with:\n  ${last}`);
      }
      await sleep(100);
    }
  }

  waitForState(state, seconds, from = 0) {
    return this.waitFor(`state ${state}`, (line) => line.ev === 'state' && line.cur === state,
      seconds, from);
  }

  // Asks the game for a probe line and returns it.
  async probe(seconds = 30) {
    const from = this.trace.length;
    await this.page.evaluate(() => window.Module.probe());
    return this.waitFor('a probe', (line) => line.ev === 'probe', seconds, from);
  }

  // CSS pixels of a point on the game's reference layout.
  toPage(x, y) {
    const { width, height } = phone.viewport;
    const scale = Math.min(width / reference.width, height / reference.height);
    return {
      x: (width - reference.width * scale) / 2 + x * scale,
      y: (height - reference.height * scale) / 2 + y * scale,
    };
  }

  // A finger held for `holdMs` and lifted: long enough for the slow software renderer to
  // see it down for a frame or more.
  async tap(x, y, holdMs = 400) {
    const at = this.toPage(x, y);
    const session = await this.page.createCDPSession();
    const point = [{ x: at.x, y: at.y, id: 1 }];
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(holdMs);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
  }

  // A finger put down at `from`, dragged to `to` in `steps` over `ms`, then held and lifted.
  async swipe(from, to, ms, steps = 12) {
    const session = await this.page.createCDPSession();
    const start = this.toPage(from.x, from.y);
    const end = this.toPage(to.x, to.y);
    await session.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [{ x: start.x, y: start.y, id: 1 }],
    });
    for (let step = 1; step <= steps; ++step) {
      await sleep(ms / steps);
      const x = start.x + (end.x - start.x) * step / steps;
      const y = start.y + (end.y - start.y) * step / steps;
      await session.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: [{ x, y, id: 1 }],
      });
    }
    await sleep(ms / 2);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
  }

  // Resolves once no write to the browser's storage is under way.
  async savesWritten(seconds = 30) {
    const deadline = Date.now() + seconds * 1000;
    while (await this.page.evaluate(() => !!(window.Module && window.Module.savesWriting))) {
      if (Date.now() > deadline) {
        throw new Error(`the saves were still being written after ${seconds} s`);
      }
      await sleep(100);
    }
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
    return decodePng(require('fs').readFileSync(file));
  }
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing (what Chromium writes).
function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error('decodePng: only 8-bit RGB(A) without interlacing');
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) {
        predicted = left;
      } else if (filter === 2) {
        predicted = up;
      } else if (filter === 3) {
        predicted = (left + up) >> 1;
      } else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours (to 4 bits a channel) a picture has: a blank or single-colour
// page has one or two, a drawn game frame hundreds.
function colourCount(image) {
  const seen = new Set();
  const { width, height, channels, pixels } = image;
  for (let y = 0; y < height; y += 4) {
    for (let x = 0; x < width; x += 4) {
      const i = (y * width + x) * channels;
      seen.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
    }
  }
  return seen.size;
}

module.exports = { root, phone, reference, sleep, serve, launch, GamePage, colourCount };
