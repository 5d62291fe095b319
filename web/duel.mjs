// The browser build in an online room with the desktop build, for the browser test: a real
// relay on a free loopback port, the desktop game hosting (the computer playing blue), the page
// joining by the room's code in its address (the computer playing red) and a second page
// watching. The player's page stays hidden behind the spectator's for the whole round. All three
// must end the round alike; the replay the player's page offers is downloaded and checked by the
// desktop build, and the host's replay by the browser build's checker.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from './browser.mjs';

const roundLine = /round won by (blue|red) at tick (\d+), state hash ([0-9a-f]{16})/;

// A child process whose standard output is kept, and a wait for a pattern in it.
function startProcess(program, args, options) {
  const child = spawn(program, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
  child.output = '';
  child.stdout.on('data', (data) => { child.output += data; });
  child.stderr.on('data', (data) => { child.output += data; });
  child.waitFor = (pattern, ms) => new Promise((resolve, reject) => {
    const started = Date.now();
    const look = () => {
      const found = pattern.exec(child.output);
      if (found) return resolve(found);
      if (child.exitCode !== null || Date.now() - started > ms)
        return reject(new Error(`${path.basename(program)} never printed ${pattern}: ${child.output.slice(-400)}`));
      setTimeout(look, 100);
    };
    look();
  });
  return child;
}

// A page whose console lines are kept, with a wait for a pattern among them.
async function openPage(browser, url) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.waitForLine = async (pattern, ms) => {
    const started = Date.now();
    for (;;) {
      const line = page.lines.find((text) => pattern.test(text));
      if (line) return pattern.exec(line);
      if (Date.now() - started > ms) throw new Error(`the page never printed ${pattern}: ${page.lines.slice(-5).join(' | ')}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
  await page.goto(url);
  return page;
}

// What `zapra --replay FILE --check` prints, from the desktop build or the browser build's checker.
function checkLines(command, args) {
  try {
    return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], cwd: '/' });
  } catch (error) {
    return `exit ${error.status}: ${error.stdout}`;
  }
}

// The check's last three lines as the round's end line reads.
function checkedEnd(lines) {
  const found = /winner: (\w+)\nticks: (\d+)\nstate hash: ([0-9a-f]{16})\n$/.exec(lines);
  return found ? `round won by ${found[1]} at tick ${found[2]}, state hash ${found[3]}` : lines;
}

async function downloadReplay(browser, page, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.bringToFront();
  await waitFor(page, () => document.querySelector('#replay a') !== null, 60000);
  const name = await page.$eval('#replay a', (a) => a.download);
  await page.click('#replay a');
  const file = path.join(folder, name);
  for (const started = Date.now(); !fs.existsSync(file) && Date.now() - started < 30000;)
    await new Promise((resolve) => setTimeout(resolve, 100));
  return file;
}

export async function playRoomDuel({ browser, serverUrl, desktopZapra, repoRoot, webDir, outDir, check }) {
  const relay = startProcess(path.join(path.dirname(desktopZapra), 'zapra-relay'), ['--listen', '127.0.0.1:0'], {});
  const hostDir = fs.mkdtempSync(path.join(outDir, 'host-'));
  const pages = [];
  let host = null;
  try {
    const port = (await relay.waitFor(/listening on ws:\/\/127\.0\.0\.1:(\d+)/, 30000))[1];
    const relayUrl = `ws://127.0.0.1:${port}`;
    fs.writeFileSync(path.join(hostDir, 'config.ini'),
                     `scrw = 400\nscrh = 300\nrelay = ${relayUrl}\nonline = host\ncpu_players = 1\n` +
                     'cpu_skill = 3\nstart_health = 0\nrecord_replays = 1\n');
    fs.symlinkSync(path.join(repoRoot, 'data'), path.join(hostDir, 'data'));
    host = startProcess(desktopZapra, [], { cwd: hostDir, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    const code = (await host.waitFor(/online room: (\w{6})/, 60000))[1];

    const room = `${serverUrl}/?relay=${relayUrl}&room=${code}&scrw=400&scrh=300`;
    const player = await openPage(browser, `${room}&cpu_players=1&cpu_skill=3&record_replays=1`);
    pages.push(player);
    await host.waitFor(/network: duel started/, 120000);
    await player.waitForLine(/network: duel started, this machine plays red/, 60000);
    const spectator = await openPage(browser, `${room}&watch=1`);
    pages.push(spectator);
    await spectator.bringToFront();
    await spectator.waitForLine(/network: duel started, this machine watches/, 120000);
    // Hidden, the page gets no animation frames (zapraFrames counts them): only the timer's
    // passes can play its side.
    const [hidden, framesBefore] = await player.evaluate(() => [document.visibilityState, window.zapraFrames]);

    // Blue's menu starts a bomb round; nobody touches the player's page.
    const hostWindow = execFileSync('xdotool', ['search', '--sync', '--pid', String(host.pid)]).toString().split('\n')[0];
    execFileSync('xdotool', ['windowfocus', '--sync', hostWindow, 'key', 'Return']);
    const hostEnd = (await host.waitFor(roundLine, 120000))[0];
    const playerEnd = (await player.waitForLine(roundLine, 60000))[0];
    const [stillHidden, framesAfter] = await player.evaluate(() => [document.visibilityState, window.zapraFrames]);
    check('the page joins the desktop game\'s room by its code and ends the round alike', playerEnd === hostEnd,
          `host: ${hostEnd}; page: ${playerEnd}`);
    check('a hidden player\'s page keeps the duel going',
          hidden === 'hidden' && stillHidden === 'hidden' && framesAfter - framesBefore < 3,
          `the player's page was ${hidden} when the round started and ${stillHidden} when it ended, ` +
          `${framesAfter - framesBefore} animation frames in between`);
    const watchedEnd = (await spectator.waitForLine(roundLine, 60000))[0];
    check('a watching page ends the round alike', watchedEnd === hostEnd, `spectator: ${watchedEnd}`);

    const downloaded = await downloadReplay(browser, player, outDir);
    const nativeCheck = checkLines(desktopZapra, ['--replay', downloaded, '--check']);
    check('the replay saved from the page checks natively to the same end', checkedEnd(nativeCheck) === hostEnd,
          `${path.basename(downloaded)}: ${checkedEnd(nativeCheck)}`);
    const hostReplay = (await host.waitFor(/Replay: (\S+)/, 30000))[1];
    const checker = path.join(webDir, '..', 'check', 'zapra-check.js');
    const browserCheck = checkLines('node', [checker, path.join(hostDir, hostReplay)]);
    const desktopCheck = checkLines(desktopZapra, ['--replay', path.join(hostDir, hostReplay), '--check']);
    check('the desktop game\'s replay checks in the browser build alike',
          browserCheck === desktopCheck && checkedEnd(browserCheck) === hostEnd, checkedEnd(browserCheck));

    // A page that hosts shows the link that joins its room; a room the relay does not know and
    // an address that is no relay (this page server's) are one line each.
    const noRelay = serverUrl.replace('http:', 'ws:');
    const failures = [[player, `${serverUrl}/?relay=${relayUrl}&room=ACDEFG`, /^online: the relay knows no room ACDEFG$/],
                      [await openPage(browser, `${serverUrl}/?relay=${noRelay}&online=host`), null,
                       /^online: the relay at \S+ cannot be reached \(the connection failed or was cut\)$/]];
    pages.push(failures[1][0]);
    await Promise.all([spectator.goto(`${serverUrl}/?relay=${relayUrl}&online=host`), player.goto(failures[0][1])]);
    const hosted = (await spectator.waitForLine(/^online room: (\w{6})$/, 60000))[1];
    await waitFor(spectator, () => document.querySelector('#room a') !== null, 30000);
    const shared = await spectator.$eval('#room a', (a) => a.href);
    check('a hosting page shows the link to its room', shared === `${serverUrl}/?relay=${relayUrl}&room=${hosted}`,
          shared);
    for (const [page, , line] of failures) {
      const said = await page.waitForLine(line, 60000).then((found) => found[0], (error) => error.message);
      check('a room the page cannot have is one line', line.test(said), said);
    }
  } finally {
    for (const page of pages) await page.close();
    if (host) host.kill('SIGTERM');
    relay.kill('SIGTERM');
    fs.rmSync(hostDir, { recursive: true, force: true });
  }
}
