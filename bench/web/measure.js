#!/usr/bin/env node
// Figures of the browser build: what a first visit downloads (gzipped), the time from
// navigation start to the first drawn menu frame, and frames per second of level 20, in
// headless Chromium (SwiftShader) on an emulated phone. Usage: bench/web/run
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { root, phone, sleep, serve, launch, GamePage } = require('../../tests/web/browser');

const build = process.env.TOSSFALL_WEB_BUILD || path.join(root, 'build', 'web', 'app');
const shots = path.join(root, 'build', 'web', 'shots');
const FirstVisit = ['index.html', 'page.css', 'page.js', 'manifest.webmanifest', 'icon-192.png',
  'service-worker.js', 'tossfall.js', 'tossfall.wasm', 'tossfall.data'];
const BudgetBytes = 2.5 * 1000 * 1000;
// The menu's Play button on the game's 720 × 1280 reference layout.
const PlayButton = { x: 360, y: 968 };

function downloadSizes() {
  let plain = 0;
  let gzipped = 0;
  const rows = [];
  for (const file of FirstVisit) {
    const bytes = fs.readFileSync(path.join(build, file));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    plain += bytes.length;
    gzipped += packed;
    rows.push(`  ${file.padEnd(22)} ${(bytes.length / 1000).toFixed(0).padStart(6)} kB, ` +
      `gzipped ${(packed / 1000).toFixed(0).padStart(5)} kB`);
  }
  return { plain, gzipped, rows };
}

async function phonePage(browser, deviceScaleFactor = phone.viewport.deviceScaleFactor) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ ...phone, viewport: { ...phone.viewport, deviceScaleFactor } });
  return page;
}

// Milliseconds from navigation start to the end of the first animation frame after the
// game entered its menu (the trace's state line), on a first visit.
async function timeToMenu(browser, url) {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(() => {
    const log = console.log.bind(console);
    console.log = (text, ...rest) => {
      if (typeof text === 'string' && text.includes('"cur":"MAINMENU"') && !window.menuDrawnAt) {
        requestAnimationFrame(() => requestAnimationFrame(() => {
          window.menuDrawnAt = performance.now();
        }));
      }
      log(text, ...rest);
    };
  });
  await page.goto(`${url}?trace=console`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.menuDrawnAt, { timeout: 300000, polling: 50 });
  const ms = await page.evaluate(() => window.menuDrawnAt);
  await page.browserContext().close();
  return ms;
}

// Frames per second of the game's own loop over `seconds` of a run of `level`, reached as a
// player would: the saves say the level before it was completed, a reload, a tap on Play.
async function levelFps(browser, url, level, deviceScaleFactor, seconds) {
  const device = { ...phone, viewport: { ...phone.viewport, deviceScaleFactor } };
  const game = await GamePage.open(browser, `${url}?trace=console`, device);
  await game.waitForState('MAINMENU', 300);
  await game.page.evaluate((completed) => new Promise((resolve, reject) => {
    window.Module.FS.writeFile('/saves/data.save', JSON.stringify({ lastCompletedLevel: completed }));
    window.Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
  }), Number(level.replace('Level', '')) - 1);
  await game.page.evaluateOnNewDocument(() => {
    window.frameEnds = [];
    const hook = () => {
      if (window.Module && !window.Module.postMainLoop) {
        window.Module.postMainLoop = () => window.frameEnds.push(performance.now());
      }
      requestAnimationFrame(hook);
    };
    requestAnimationFrame(hook);
  });
  await game.goto(`${url}?trace=console`);
  await game.waitForState('MAINMENU', 300);
  const menu = await game.probe();
  if (menu.level !== level) {
    throw new Error(`the menu offers ${menu.level}, not ${level}`);
  }
  await sleep(8000);
  let running = null;
  for (let attempt = 0; attempt < 5 && !running; ++attempt) {
    const from = game.trace.length;
    await game.tap(PlayButton.x, PlayButton.y);
    running = await game.waitForState('RUNGAME', 60, from).catch(() => null);
  }
  if (!running) {
    throw new Error(`a tap on Play did not start ${level}`);
  }
  await sleep(3000);
  const start = await game.page.evaluate(() => window.frameEnds.length);
  await sleep(seconds * 1000);
  const frames = await game.page.evaluate((from) => {
    const ends = window.frameEnds.slice(from);
    return { count: ends.length - 1, span: ends[ends.length - 1] - ends[0] };
  }, start);
  fs.mkdirSync(shots, { recursive: true });
  await game.page.screenshot({ path: path.join(shots, `${level}-dpr${deviceScaleFactor}.png`) });
  await game.page.browserContext().close();
  return (frames.count * 1000) / frames.span;
}

async function main() {
  if (!fs.existsSync(path.join(build, 'tossfall.wasm'))) {
    console.error(`bench/web: no browser build in ${build} (cmake --build --preset web)`);
    process.exit(2);
  }
  const sizes = downloadSizes();
  console.log(`First visit: ${(sizes.plain / 1e6).toFixed(2)} MB, gzipped ` +
    `${(sizes.gzipped / 1e6).toFixed(2)} MB (budget 2.5 MB: ` +
    `${sizes.gzipped <= BudgetBytes ? 'within' : 'OVER'})`);
  sizes.rows.forEach((row) => console.log(row));

  const server = await serve(build);
  const browser = await launch();
  try {
    const runs = [];
    for (let run = 0; run < 3; ++run) {
      runs.push(await timeToMenu(browser, server.url));
    }
    runs.sort((a, b) => a - b);
    console.log(`Navigation start to the first drawn menu frame: median ${runs[1].toFixed(0)} ms ` +
      `(${runs.map((ms) => ms.toFixed(0)).join(', ')})`);
    for (const scale of [3, 1]) {
      const fps = await levelFps(browser, server.url, 'Level20', scale, 15);
      const size = `${phone.viewport.width * scale} × ${phone.viewport.height * scale}`;
      console.log(`Level20, ${size} (device pixel ratio ${scale}): ${fps.toFixed(1)} fps ` +
        `(${(1000 / fps).toFixed(0)} ms a frame)`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
