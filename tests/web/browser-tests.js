#!/usr/bin/env node
// The browser build in headless Chromium on an emulated phone, driven through the DevTools
// protocol with real touch events. Usage: tests/web/run [NAME-FILTER]
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { root, sleep, serve, launch, GamePage, colourCount } = require('./browser');

const build = process.env.TOSSFALL_WEB_BUILD || path.join(root, 'build', 'web', 'app');
const shots = process.env.TOSSFALL_WEB_SHOTS || path.join(root, 'build', 'web', 'shots');

// The software renderer draws a phone-sized frame in a few hundred milliseconds on a busy
// machine: waits are long, and a step is given a generous share of them.
const Boot = 180;
const Level = 600;

// Where the menu's Play button sits on the 720 × 1280 reference layout.
const PlayButton = { x: 360, y: 968 };
const Middle = { x: 360, y: 800 };

const tests = [];
function test(name, body) {
  tests.push({ name, body });
}

test('boots to the menu, a tap on Play starts level 1, a swipe moves the player', async (ctx) => {
  const game = await GamePage.open(ctx.browser, `${ctx.url}?trace=console&seed=7`);
  await game.waitForState('MAINMENU', Boot);
  // The loading overlay of the game fades before the menu takes touches.
  await game.waitFor('the menu music', (line) => line.ev === 'sound' && line.clip === 'MenuMusic',
    Boot);
  await sleep(8000);
  const menu = await game.screenshot(path.join(shots, 'menu.png'));
  assert.ok(colourCount(menu) > 50, `the menu screenshot looks blank (${colourCount(menu)} colours)`);

  let running = null;
  for (let attempt = 0; attempt < 5 && !running; ++attempt) {
    const from = game.trace.length;
    await game.tap(PlayButton.x, PlayButton.y);
    running = await game.waitForState('RUNGAME', 30, from).catch(() => null);
  }
  assert.ok(running, 'a tap on Play did not start the level');
  const level = await game.probe();
  assert.strictEqual(level.level, 'Level1');

  await sleep(3000);
  const run = await game.screenshot(path.join(shots, 'run.png'));
  assert.ok(colourCount(run) > 50, `the run screenshot looks blank (${colourCount(run)} colours)`);

  // A short push forwards: far enough to show, not so far that he runs off the level.
  const before = await game.probe();
  await game.swipe(Middle, { x: Middle.x, y: Middle.y - 160 }, 1500);
  const after = await game.probe();
  const moved = Math.hypot(after.player.pos[0] - before.player.pos[0],
    after.player.pos[2] - before.player.pos[2]);
  assert.ok(moved > 0.5, `the swipe moved the player by ${moved.toFixed(2)} m only`);
});

test('autoplay=win completes the first three levels', async (ctx) => {
  const game = await GamePage.open(ctx.browser, `${ctx.url}?trace=console&autoplay=win&seed=3`);
  for (const name of ['Level1', 'Level2', 'Level3']) {
    await game.waitFor(`${name} completed`, (line) => line.ev === 'analytics' &&
      line.status === 'complete' && String(line.progression).includes(name.replace('Level', '')),
    Level);
  }
});

test('progress survives a reload: the next level on the menu, the same coins', async (ctx) => {
  const game = await GamePage.open(ctx.browser,
    `${ctx.url}?trace=console&autoplay=win&stop-after-levels=1&seed=5`);
  // The run ends after level 1, as the command line's would: nothing changes after `end`.
  const end = await game.waitFor('the end of the run', (line) => line.ev === 'end', Level);
  assert.ok(end.coins > 0, 'level 1 paid coins');
  assert.ok(game.trace.some((line) => line.ev === 'save'), 'the run saved its progress');
  await game.savesWritten();

  await game.goto(`${ctx.url}?trace=console`);
  await game.waitForState('MAINMENU', Boot);
  const reloaded = await game.probe();
  assert.strictEqual(reloaded.level, 'Level2', 'the menu offers the next level after a reload');
  assert.strictEqual(reloaded.coins, end.coins, 'the coins are kept');
});

test('a second visit starts without the network', async (ctx) => {
  const game = await GamePage.open(ctx.browser, `${ctx.url}?trace=console`);
  await game.waitForState('MAINMENU', Boot);
  // The service worker has kept every file of the build once it is active.
  await game.page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    const cache = await caches.open('tossfall-v1');
    return !!registration.active && !!(await cache.match('tossfall.data'));
  }, { timeout: Boot * 1000, polling: 500 });
  await game.page.setOfflineMode(true);
  try {
    await game.reload();
    await game.waitForState('MAINMENU', Boot);
  } finally {
    await game.page.setOfflineMode(false);
  }
});

test('without browser storage the game plays and says once that progress is not kept',
  async (ctx) => {
    const context = await ctx.browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(require('./browser').phone);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    const game = new GamePage(page);
    await game.goto(`${ctx.url}?trace=console`);
    await game.waitForState('MAINMENU', Boot);
    const warnings = game.console.filter((line) => /progress will not be kept/.test(line));
    assert.strictEqual(warnings.length, 1, game.console.join('\n'));
    assert.match(await page.$eval('#message', (element) => element.textContent),
      /progress will not be kept/);
  });

test('a bad URL value gets one clear message instead of the game', async (ctx) => {
  const game = await GamePage.open(ctx.browser, `${ctx.url}?autoplay=fly`);
  await game.page.waitForFunction(() => !document.getElementById('message').hidden,
    { timeout: Boot * 1000 });
  const text = await game.page.$eval('#message', (element) => element.textContent);
  assert.match(text, /autoplay/);
  assert.match(text, /fly/);
});

test('a browser without WebGL2 shows the message, not a blank page', async (ctx) => {
  const browser = await launch(['--disable-webgl2']);
  try {
    const game = await GamePage.open(browser, ctx.url);
    await game.page.waitForFunction(() => !document.getElementById('message').hidden,
      { timeout: 30000 });
    const text = await game.page.$eval('#message', (element) => element.textContent);
    assert.match(text, /WebGL 2/);
    const shot = await game.screenshot(path.join(shots, 'no-webgl2.png'));
    assert.ok(colourCount(shot) > 2, 'the page without WebGL2 looks blank');
  } finally {
    await browser.close();
  }
});

async function main() {
  const filter = process.argv[2] || '';
  if (!fs.existsSync(path.join(build, 'tossfall.wasm'))) {
    console.error(`browser tests: no browser build in ${build} (cmake --build --preset web)`);
    process.exit(2);
  }
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(build);
  const browser = await launch();
  let failed = 0;
  try {
    for (const { name, body } of tests.filter((t) => t.name.includes(filter))) {
      const started = Date.now();
      try {
        await body({ browser, url: server.url });
        console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL ${name}\n     ${String(error.stack || error).split('\n').join('\n     ')}`);
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
