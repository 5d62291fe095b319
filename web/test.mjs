// The browser build played for real: the page is served from the build folder, loaded in the
// system's headless Chromium (software WebGL), compared with the desktop build's menu, and
// played with real key events: Return starts a bomb round, space held and released fires, F12
// logs no GL error; a window size given in the address reaches the game; the canvas shows whole
// in a window of its size and scales down into smaller ones; the served folder holds only the
// page's files. Then the page plays in an online room with the desktop build (duel.mjs).
//
//   node web/test.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [OUT_DIR]
//
// Needs a running X display (DISPLAY) for the desktop build, the relay (zapra-relay) beside
// DESKTOP_ZAPRA, the replay checker the browser build has beside BUILD_WEB_DIR (../check/), and
// ImageMagick's `import` and `convert`. Prints "N passed, N failed" and exits non-zero on any failure; the screenshots it
// compared stay in OUT_DIR (default: a fresh folder under /tmp).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveFolder, launchBrowser, sleep, waitFor } from './browser.mjs';
import { playRoomDuel } from './duel.mjs';

const width = 800, height = 600;
const [webArg, desktopArg, outArg] = process.argv.slice(2);
if (!webArg || !desktopArg) {
  console.error('usage: node web/test.mjs BUILD_WEB_DIR DESKTOP_ZAPRA [OUT_DIR]');
  process.exit(2);
}
const webDir = path.resolve(webArg), desktopZapra = path.resolve(desktopArg);
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const outDir = outArg || fs.mkdtempSync(path.join(os.tmpdir(), 'zapra-web-test-'));
fs.mkdirSync(outDir, { recursive: true });

// Raw RGB bytes of a PNG file (or of the X root window's top left corner), width x height.
function rgbOfPng(file) {
  return execFileSync('convert', [file, '-crop', `${width}x${height}+0+0`, '-depth', '8', 'rgb:-'],
                      { maxBuffer: 1 << 24 });
}

// Mean absolute channel difference of two pictures over a grid of 40 x 40 pixel cells: a
// moved or missing element shows as a cell far off, small colour shifts stay small.
function cellDifferences(a, b) {
  const cell = 40, cells = [];
  for (let cy = 0; cy < height; cy += cell)
    for (let cx = 0; cx < width; cx += cell) {
      let sum = 0;
      for (let y = cy; y < cy + cell; ++y)
        for (let x = cx; x < cx + cell; ++x)
          for (let c = 0; c < 3; ++c) {
            const i = (y * width + x) * 3 + c;
            sum += Math.abs(a[i] - b[i]);
          }
      cells.push(sum / (cell * cell * 3));
    }
  return cells;
}

// Pixels of a pure player colour (blue or red, the other channels dark) within the field,
// left or right of its middle: the HUD corners and the message bar are left out.
function playerPixels(rgb, channel, side) {
  let count = 0;
  const x0 = side === 'left' ? 0 : width / 2, x1 = side === 'left' ? width / 2 : width;
  for (let y = 30; y < 520; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * width + x) * 3;
      const strong = rgb[i + channel], others = rgb[i] + rgb[i + 1] + rgb[i + 2] - strong;
      if (strong > 110 && others < 70) ++count;
    }
  return count;
}

// Pixels that differ clearly between two pictures of the sky, above the hills, the players and
// their speech lines.
function changedPixels(a, b) {
  let count = 0;
  for (let y = 30; y < 400; ++y)
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 3;
      if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 90) ++count;
    }
  return count;
}

// The desktop build's menu once it has drawn a second of frames (its caption then shows the
// frame rate), captured from the X display it opened on.
async function desktopMenu() {
  const game = spawn(desktopZapra, [], { cwd: repoRoot, stdio: 'ignore',
                                         env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  try {
    execFileSync('timeout', ['120', 'xdotool', 'search', '--sync', '--name', '^FPS: ']);
    const file = path.join(outDir, 'desktop-menu.png');
    execFileSync('import', ['-window', 'root', '-crop', `${width}x${height}+0+0`, file]);
    return rgbOfPng(file);
  } finally {
    game.kill('SIGTERM');
  }
}

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

// The folder a web host gets: the page and what it loads, nothing of the build.
const served = fs.readdirSync(webDir).sort();
const pageFiles = ['index.html', 'zapra.data', 'zapra.js', 'zapra.wasm'];
check('the served folder holds only the page', served.join() === pageFiles.join(), served.join(' '));

// Where the canvas lies in a window of this size: its box, and how far the page scrolls.
async function canvasIn(page, viewWidth, viewHeight) {
  await page.setViewport({ width: viewWidth, height: viewHeight });
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const root = document.documentElement;
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
             height: box.height, scrollX: root.scrollWidth - innerWidth, scrollY: root.scrollHeight - innerHeight };
  });
}

const server = await serveFolder(webDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height: height + 60 });
  const errors = [], consoleLines = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  page.on('console', (message) => consoleLines.push(message.text()));
  // Waits at least `ms` and at least `frames` of the game's frames (the page counts them), so a
  // slow machine still sees the game move.
  const pause = async (ms, frames) => {
    const start = await page.evaluate(() => window.zapraFrames);
    await sleep(ms);
    await waitFor(page, (n) => window.zapraFrames >= n, 60000, start + frames);
  };
  await page.goto(`${server.url}/`);
  await waitFor(page, () => window.zapraStarted === true, 120000);
  await waitFor(page, () => /FPS/.test(document.title), 60000); // a second of frames drawn
  const canvasBox = await (await page.$('#canvas')).boundingBox();
  const clip = { x: canvasBox.x, y: canvasBox.y, width, height };
  const snap = async (name) => {
    const file = path.join(outDir, `${name}.png`);
    await page.screenshot({ path: file, clip });
    return rgbOfPng(file);
  };

  // Takes a picture after every new frame until `test` holds for it (returns that picture) or
  // `ms` milliseconds have passed (returns null): a slow machine only takes longer.
  const pollSnaps = async (name, test, ms) => {
    const start = Date.now();
    do {
      await pause(0, 1);
      const picture = await snap(name);
      if (test(picture)) return picture;
    } while (Date.now() - start < ms);
    return null;
  };

  // The logo pulses: of the page's frames over a whole period of the pulse (2 pi seconds, and
  // at least 40 frames), the one at the desktop frame's moment of the pulse is compared.
  const deskMenu = await desktopMenu();
  let best = null;
  const menuStart = Date.now(), menuFrame = await page.evaluate(() => window.zapraFrames);
  while (Date.now() - menuStart < 7000 || (await page.evaluate(() => window.zapraFrames)) < menuFrame + 40) {
    const cells = cellDifferences(await snap('web-menu-candidate'), deskMenu);
    const worst = Math.max(...cells), mean = cells.reduce((s, d) => s + d, 0) / cells.length;
    if (!best || worst < best.worst) {
      best = { worst, mean };
      fs.renameSync(path.join(outDir, 'web-menu-candidate.png'), path.join(outDir, 'web-menu.png'));
    }
    await pause(100, 1);
  }
  check('the menu matches the desktop build', best.worst < 40 && best.mean < 6,
        `worst 40x40 cell differs by ${best.worst.toFixed(1)}/255, mean ${best.mean.toFixed(2)}/255`);
  check('the canvas is the window size', canvasBox.width === width && canvasBox.height === height,
        `${canvasBox.width}x${canvasBox.height}`);

  const scrolled = await page.evaluate(() => window.scrollY);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  check('arrows do not scroll the page', (await page.evaluate(() => window.scrollY)) === scrolled,
        `scrollY ${scrolled}`);

  // Both players hop in from the field's edges after Return.
  await page.keyboard.press('Enter');
  const bothPlayers = (p) => playerPixels(p, 2, 'left') > 40 && playerPixels(p, 0, 'right') > 40;
  const field = await pollSnaps('web-round', bothPlayers, 60000) || await snap('web-round');
  check('both players stand on the field', bothPlayers(field),
        `${playerPixels(field, 2, 'left')} blue pixels left, ${playerPixels(field, 0, 'right')} red right`);
  // Every sample (seven WAV files and the Ogg Vorbis music) decoded by the browser's audio,
  // which plays since the first key press.
  await waitFor(page, () => SDL.audios.filter((a) => a && a.webAudio && a.webAudio.decodedBuffer).length === 8,
                60000).catch(() => {});
  const sound = await page.evaluate(() => ({
    decoded: SDL.audios.filter((a) => a && a.webAudio && a.webAudio.decodedBuffer).length,
    state: SDL.audioContext && SDL.audioContext.state,
  }));
  check('the sounds are decoded and play after the first key', sound.decoded === 8 && sound.state === 'running',
        `${sound.decoded} of 8 samples decoded, audio ${sound.state}`);

  // Blue aims higher and charges to full power (a second of play), then lets go. The sky
  // stands still until then; a flying bomb shows as a change against the sky before the shot,
  // and a flight as two such pictures that differ from each other as well.
  await pause(300, 5); // the players have landed
  const before = await snap('web-before-shot');
  await pause(300, 5);
  const quiet = changedPixels(before, await snap('web-still'));
  const bombThere = (p) => changedPixels(before, p) > 3 * quiet + 40;
  let seen = null;
  for (let shot = 1; shot <= 3 && !seen; ++shot) { // a very slow machine may miss a flight
    await page.keyboard.down('KeyW'); // higher arcs fly longer, so slow machines see them
    await pause(300, 3);
    await page.keyboard.up('KeyW');
    await page.keyboard.down('Space');
    await pause(1500, 10);
    await page.keyboard.up('Space');
    const first = await pollSnaps(`web-shot${shot}-a`, bombThere, 20000);
    const second = first && await pollSnaps(`web-shot${shot}-b`, (p) => bombThere(p) && changedPixels(first, p) > 40, 20000);
    if (second) seen = { shot, first: changedPixels(before, first), moved: changedPixels(first, second) };
    else await pause(3000, 10); // the cooldown, and the bomb lands
  }
  check('a shot flies after space is held and released', seen !== null,
        seen ? `shot ${seen.shot}: ${seen.first} sky pixels changed, then ${seen.moved} more as it flew; ` +
               `${quiet} while standing`
             : 'no shot seen in the sky in three tries');
  // F12 saves nothing in the browser, and must not ask WebGL for what it cannot give.
  const linesBefore = consoleLines.length;
  await page.keyboard.press('F12');
  await pause(500, 10);
  const afterF12 = consoleLines.slice(linesBefore);
  const glErrors = afterF12.filter((line) => /GL[_ ]?ERROR|INVALID_|readPixels/i.test(line));
  check('F12 logs no GL error', glErrors.length === 0, afterF12.join(' | ') || 'nothing logged');
  check('no script errors', errors.length === 0, errors.join(' | ') || 'none');
  // The browser's GL emulation counts the vertex arrays enabled beside flagging each one: a
  // count behind its flags sends a later draw to WebGL with no program (WebGL then says so).
  const arrays = await page.evaluate(() => ({
    flagged: GLImmediate.enabledClientAttributes.filter((on) => on === true).length,
    counted: GLImmediate.totalEnabledClientAttributes,
  }));
  const programless = consoleLines.filter((line) => /no valid shader program/.test(line));
  check('every draw reaches WebGL with a program', programless.length === 0 && arrays.flagged === arrays.counted,
        `${programless.length} refused; ${arrays.flagged} arrays flagged, ${arrays.counted} counted`);
  const refusals = consoleLines.filter((line) => /WebGL: INVALID_/.test(line));
  check('WebGL refuses no call of the game', refusals.length === 0, refusals.join(' | ') || 'none');

  // The canvas in a window of its own size shows whole and unscaled, with nothing to scroll;
  // smaller windows show it whole, scaled down with its proportions (4:3) kept.
  const exact = await canvasIn(page, width, height);
  check('the canvas shows whole in a window of its size',
        exact.left === 0 && exact.top === 0 && exact.width === width && exact.height === height &&
          exact.scrollX <= 0 && exact.scrollY <= 0, JSON.stringify(exact));
  for (const [viewWidth, viewHeight] of [[640, 400], [400, 600], [300, 200]]) {
    const box = await canvasIn(page, viewWidth, viewHeight);
    const inside = box.left >= 0 && box.top >= 0 && box.right <= viewWidth + 0.5 && box.bottom <= viewHeight + 0.5;
    const kept = Math.abs(box.width / box.height - width / height) < 0.01;
    const fills = Math.abs(box.width - viewWidth) < 1 || Math.abs(box.height - viewHeight) < 1;
    check(`the canvas scales into a ${viewWidth}x${viewHeight} window`,
          inside && kept && fills && box.scrollX <= 0 && box.scrollY <= 0, JSON.stringify(box));
  }

  // Settings in the page's address reach the game: the window size, here.
  const sized = await browser.newPage();
  await sized.goto(`${server.url}/?scrw=640&scrh=480&specials=1&cheat=1`);
  await waitFor(sized, () => window.zapraFrames >= 1, 120000);
  const size = await sized.$eval('#canvas', (c) => `${c.width}x${c.height}`);
  check('the address sets the window size', size === '640x480', `?scrw=640&scrh=480 gives ${size}`);
  const notes = await sized.$eval('#notes', (e) => e.textContent);
  check('what the address cannot set is said on the page', /"cheat=1" ignored \(not a setting\)/.test(notes), notes);
  check('a setting of play is taken from the address', !/specials/.test(notes), notes);
  await sized.close();

  // A browser without WebGL gets a message instead of a broken game, in the game's language.
  for (const [query, expected] of [['', /WebGL yok/], ['?language=en', /has no WebGL/]]) {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => { HTMLCanvasElement.prototype.getContext = () => null; });
    await bare.goto(`${server.url}/${query}`);
    const message = await bare.$eval('#status', (e) => e.textContent);
    check(`without WebGL the page says so${query ? ` (${query})` : ''}`, expected.test(message), message);
    await bare.close();
  }

  await playRoomDuel({ browser, serverUrl: server.url, desktopZapra, repoRoot, webDir, outDir, check });
} catch (error) {
  check('the page plays through', false, String(error && error.message || error).split('\n')[0]);
} finally {
  await browser.close();
  server.close();
}

const failed = results.filter((ok) => !ok).length;
console.log(`screenshots in ${outDir}`);
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
